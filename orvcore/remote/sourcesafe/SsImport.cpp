// Copies the files of a SourceSafe project, version by version, into the archives of another project.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/file/SetAside.h"
#include "orvcore/core/history/FileRevisionInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/sourcesafe/SsFileActions.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/SetupTexts.h"
#include "orvcore/util/text/SourceSafeTexts.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// Gives a variable another value for as long as it lives.
template <class Value>
class Override {
public:
    Override(Value& variable, Value value) : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
    ~Override() { variable_ = std::move(saved_); }
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

private:
    Value& variable_;
    Value saved_;
};

std::string LogMessage(std::string_view comment) {
    constexpr std::size_t Limit = 1024, Kept = 1005;
    const std::string message = ReplaceAll(comment, "\r", "");
    return message.size() < Limit ? message : message.substr(0, Kept) + "\n<Truncated...>";
}

std::string AuthorOf(const RevisionInfo& record) {
    std::string author = record.author;
    RCSSetup::ConvertUserName(author, true);
    return author.empty() ? RCSSetup::TheSetup().currentUser : author;
}

/// Builds one archive from the records of a history, oldest first.
class Replay {
public:
    Replay(SSFileActions& source, std::string_view work) : source_(source), work_(work) {}

    /// False when the record's version or label did not arrive.
    bool Add(const RevisionInfo& record) {
        const std::string revision = "1." + record.revision;
        // A version comes once for each of its labels.
        if (revision != lastRevision_ && !AddVersion(record, revision)) return false;
        return record.symbolicNames.empty() || AddLabel(record.symbolicNames);
    }

private:
    bool AddVersion(const RevisionInfo& record, const std::string& revision) {
        const CheckOutRequest get{.revision = record.revision, .outFile = work_, .timeMode = TimeMode::ArchiveTime};
        if (!Succeeded(source_.CheckOut(get))) return false;

        // RCS refuses a revision that is older than the one before it. The message then keeps the true date.
        std::string message = LogMessage(record.description);
        if (record.time < lastTime_) {
            message += Concat(message.empty() ? "" : "\n", "<Dated ", DisplayDate(record.time), " in SourceSafe>");
            files::SetModifiedTime(work_, lastTime_);
        }

        const Override author(RCSSetup::TheSetup().currentUser, AuthorOf(record));
        if (!CheckIn(revision, message)) return false;
        lastRevision_ = revision;
        lastTime_ = std::max(lastTime_, record.time);
        return true;
    }

    bool CheckIn(std::string_view revision, std::string_view message) {
        // A back-end locks in the name of the user for whom it was made, so each author needs a file of their own.
        RCSFile file(work_);
        file.UpdateStatus(false);
        if (lastRevision_.empty()) {
            return Succeeded(file.Create({.message = message, .revision = revision, .useFileTime = true}));
        }
        if (file.SetLock(true, false) == OperationReturnState::Failure) return false;
        if (Succeeded(file.CheckIn({.message = message, .revision = revision, .useFileTime = true}))) return true;
        file.SetLock(false, false);
        return false;
    }

    /// Labels that differ may come to one symbolic name. The newest keeps it, and the other counts as lost.
    bool AddLabel(const std::string& name) {
        const std::string previous = std::exchange(labelled_[name], lastRevision_);
        return Succeeded(RCSFile(work_).SetRevSymName(lastRevision_, name, true)) &&
               (previous.empty() || previous == lastRevision_);
    }

    SSFileActions& source_;
    std::string work_;
    std::string lastRevision_;  ///< Empty until the archive exists.
    std::time_t lastTime_ = 0;
    CStrMap<std::string> labelled_;
};

/// The path of an item below its project; nothing for one that would lead out of the folder it is joined to.
std::optional<std::string> PathBelow(std::string_view project, std::string_view itemPath) {
    constexpr std::string_view Slashes = "/\\";
    const std::vector<std::string_view> names = Tokens(itemPath, Slashes);
    std::string path;
    for (std::size_t i = Tokens(project, Slashes).size(); i < names.size(); ++i) path = JoinPath(path, names[i]);
    return !path.empty() && StaysInsideFolder(path) ? std::optional(path) : std::nullopt;
}

bool SSImportFile(std::string_view itemPath, const ProjectData& source, const ProjectData& target) {
    const std::optional<std::string> path = PathBelow(source.prm.remote.Module, itemPath);
    // The back-end would take a folder named "$" for the root, and read another file.
    if (!path || Contains(itemPath, "/$/")) return false;

    const RCSFile file(JoinPath(source.WorkRoot(true), ToBackslashes(itemPath)));
    auto* const actions = dynamic_cast<SSFileActions*>(file.GetActions());
    return actions && actions->ImportHistory(JoinPath(target.WorkRoot(true), *path));
}

void ReportIncomplete(std::vector<std::string> itemPaths) {
    constexpr std::size_t MostShown = 30;
    for (const std::string& itemPath : itemPaths) TraceAssertEvent("Import incomplete", itemPath);
    if (const std::size_t count = itemPaths.size(); count > MostShown) {
        itemPaths.resize(MostShown);
        itemPaths.push_back(Format(Text::AndMoreItems, count - MostShown));
    }
    if (!itemPaths.empty()) ShowError(Text::ImportIncomplete, Join(itemPaths, "\n"));
}

}  // namespace

bool SSFileActions::ImportProject(std::string_view sourceName, std::string_view targetName, bool writeRevisionTags) {
    const ProjectData& source = ProjectData::GetProject(sourceName);
    ProjectData& target = ProjectData::GetProject(targetName);
    if (source.IsNull() || target.IsNull()) return false;

    ProjectPrm& prm = target.prm;
    std::vector<std::string> itemPaths;
    std::vector<std::string> incomplete;
    const SSWalk collect{.recurse = prm.includeSubFolders,
                         .onFile = [&](std::string_view itemPath) { itemPaths.emplace_back(itemPath); },
                         .onUnreadable = [&](std::string_view itemPath) { incomplete.emplace_back(itemPath); }};
    const std::shared_ptr<IVSSDatabase> database = SSOpenDatabase(source.prm.remote);
    if (!database || !SSWalkProject(*database, source.prm.remote.Module, collect)) return false;

    const Override mode(prm.workingMode, WorkingMode::ExclusiveLocks);
    const Override wordTags(prm.expandMsWordKeywords, writeRevisionTags && prm.expandMsWordKeywords);
    const Override writerTags(prm.expandOOWriterKeywords, writeRevisionTags && prm.expandOOWriterKeywords);
    const auto step = [&](std::size_t index) {
        if (!SSImportFile(itemPaths[index], source, target)) incomplete.push_back(itemPaths[index]);
    };
    const bool finished =
        RunSteps(Text::ProductName.text, Format(Text::ImportingFiles, itemPaths.size()), itemPaths.size(), step);
    ReportIncomplete(std::move(incomplete));
    return finished;
}

bool SSFileActions::ImportHistory(std::string_view targetWorkPath) {
    CFileRevisionInfo history;
    history.SetAvoidDuplicate(false);
    history.SetDisplayAnchor(true);
    if (!history.InitRevisionInfo(Owner(), false)) return false;
    // A copy: any other load replaces the list's revisions.
    const std::vector<RevisionInfo> records = history.Revisions();

    RCSFile target(targetWorkPath);
    target.UpdateStatus(false);
    if (records.empty() || target.Status() != RCSStatus::NotInArchive) return false;

    // The new project may take over the folder in which the user has been editing these very files.
    std::optional<SetAside> own;
    if (files::Exists(targetWorkPath) && !own.emplace(std::string(targetWorkPath)).Cleared()) return false;

    Replay replay(*this, targetWorkPath);
    bool complete = true;
    for (auto record = records.rbegin(); record != records.rend(); ++record) complete &= replay.Add(*record);

    const bool restored = !own || own->Restore();
    return complete && restored;
}

}  // namespace orvane
