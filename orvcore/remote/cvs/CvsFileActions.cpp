#include "orvcore/remote/cvs/CvsFileActions.h"

#include <utility>

#include "orvcore/core/backend/ReplyReader.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsOutput.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/ReplySlot.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/cvs/AddOn.h"
#include "runners/cvs/Entries.h"

namespace orvane {
namespace {

using enum OperationReturnState;

constexpr std::string_view Absent = "*";
/// What CVS writes in an entry for a file that it must read to know whether it changed; never a time.
constexpr std::string_view NotATime = "Result of merge";

/// A time as CVS keeps it in an entry.
std::string EntryTime(std::time_t time) {
    return FormatTime(time, "%a %b %e %H:%M:%S %Y", Zone::Utc);
}

bool IsInAdminFolder(std::string_view work) {
    return Contains(ToSlashes(work), "/CVS/") || EndsWithNoCase(GetFolderOfPath(work), "\\CVS");
}

}  // namespace

CvsFileActions::CvsFileActions(RCSFile& owner) : GnuRcsFileActions(owner) {
    SetUserName(GetCvsUtils().CvsUserName());
}

CvsUtils& CvsFileActions::GetCvsUtils() const {
    return GetProjectData().prm.cvs;
}

bool CvsFileActions::IsLocal() const {
    return GetCvsUtils().GetMode() == CvsUtils::ServerMode::Local;
}

bool CvsFileActions::ReachesArchiveFolder() const {
    return IsLocal() && files::IsFolder(GetFolderOfPath(GetArchiveName()));
}

std::string CvsFileActions::WorkFolder() const {
    return GetFolderOfPath(GetWorkName());
}

std::string CvsFileActions::GetWorkFileName() const {
    return CvsUtils::NameArgument(GetNameOfPath(GetWorkName()));
}

std::string CvsFileActions::LocalArchive() const {
    const auto [folder, name] = SplitPath(GetArchiveName());
    const std::string inAttic = Concat(folder, "\\Attic\\", name);
    return !files::Exists(GetArchiveName()) && files::Exists(inAttic) ? inAttic : GetArchiveName();
}

std::string CvsFileActions::LineOption() const {
    return GetBranch().empty() ? "-A" : "-r" + GetBranch();
}

bool CvsFileActions::IsCheckedOutOnAnotherLine() const {
    const cvs::Entries entries(WorkFolder());
    const cvs::Entry* const entry = entries.Find(GetNameOfPath(GetWorkName()));
    return entry != nullptr && entry->sticky != (GetBranch().empty() ? "" : "T" + GetBranch());
}

bool CvsFileActions::CheckAdminAllowed(bool show) const {
    if (GetCvsUtils().AdminSupported()) return true;
    if (show) ShowError(Text::CvsAdminNotAllowed, GetUserName(), GetWorkName());
    return false;
}

void CvsFileActions::ShowEditsToCvs() {
    const auto [folder, name] = SplitPath(GetWorkName());
    cvs::Entries entries(folder);
    const auto entry = entries.byName.find(name);
    if (entry == entries.byName.end() || entry->second.IsAdded() || entry->second.IsRemoved()) return;
    const std::optional<files::Info> work = files::Examine(GetWorkName());
    // Any other time makes CVS compare the bytes itself.
    if (!work || entry->second.timestamp != EntryTime(work->modified)) return;
    if (!Owner().WorkFileHasEdits()) return;
    entry->second.timestamp = NotATime;
    Verify(entries.Save());
}

OperationReturnState CvsFileActions::RunCvs(std::vector<std::string> arguments) {
    const std::string folder = WorkFolder();
    return GetCvsUtils().CallCvs(
        {.arguments = std::move(arguments), .folder = folder, .launch = CvsUtils::Launch::Program});
}

OperationReturnState CvsFileActions::CreateArchive(bool binary, bool) {
    const auto [folder, name] = SplitPath(GetWorkName());
    CvsUtils& connection = GetCvsUtils();
    connection.PrepareFolder(folder);
    // A copy of a revision that another workstation has removed since is still entered as that revision, which "cvs
    // add" refuses; forgotten, it is added anew after the dead one.
    cvs::Entries entries(folder);
    const cvs::Entry* entry = entries.Find(name);
    if (entry && !entry->IsAdded() && !entry->IsRemoved() &&
        Owner().ReadHeadRevisionInfo({}).value_or(HeadInfo{}).state == RCSFile::SoftDeleteState &&
        entries.byName.erase(name) == 1) {
        Verify(entries.Save());
    }
    return CvsUtils::AddRcsFile(folder, name, connection.CvsRoot(), binary, LineOption());
}

std::time_t CvsFileActions::GetArchiveTime() {
    std::time_t time = 0;
    if (IsLocal()) {
        const std::optional<files::Info> archive = files::Examine(LocalArchive());
        seenStamp_ = archive ? std::optional(files::Stamp(*archive)) : std::nullopt;
        time = archive ? archive->modified : 0;
    } else {
        const auto [folder, name] = SplitPath(ToBackslashes(GetWorkName()));
        if (GetFileCache().Lookup(folder, name) == LsFileCache::AskTheFile) {
            // An archive that was there is there still; only a listing can tell that of any other.
            if (!Owner().GetHeadRevNum().empty()) return ArchiveTime::MustBeRead;
            GetFileCache().InvalidateDir(folder);
        }
        time = GetFileCache().LookupEx(folder, name);
    }
    return time == LsFileCache::AskTheFile || (time > 0 && headMayHaveChanged_) ? ArchiveTime::MustBeRead : time;
}

void CvsFileActions::InvalidateFile(bool removed) {
    headMayHaveChanged_ = true;
    GetFileCache().InvalidateFile(GetWorkName(), removed);
}

OperationReturnState CvsFileActions::Rlog(std::string_view outFile) {
    return RunCvs({"rlog", GetWorkFileName(), std::string(outFile)});
}

OperationReturnState CvsFileActions::Admin(std::string_view option1, std::string_view option2) {
    if (!CheckAdminAllowed(true)) return Failure;
    std::vector<std::string> arguments{"admin", GetWorkFileName()};
    for (const std::string_view option : {option1, option2}) {
        if (!option.empty()) arguments.emplace_back(option);
    }
    return RunCvs(std::move(arguments));
}

OperationReturnState CvsFileActions::SetLock(bool lock) {
    CvsUtils& connection = GetCvsUtils();
    const bool breaking = !lock && Owner().IsBlocked();
    if (connection.DoLock(GetWorkName(), lock) && (!breaking || connection.GetLocker(GetWorkName()).empty()))
        return Success;
    Owner().InvalidateStatus();
    Owner().UpdateStatus(false);
    return Failure;
}

OperationReturnState CvsFileActions::CheckOut(const CheckOutRequest& request) {
    const std::string_view named = request.revision.empty() ? GetBranch() : request.revision;
    const std::string revision =
        named.empty() ? std::string(Absent) : Concat(named.starts_with('-') ? "" : "-r", named);
    const bool toWorkFile = request.outFile.empty();
    const bool endsEdit = toWorkFile && Owner().IsLocked() && !files::Exists(GetWorkName());
    // CVS merges what it finds changed, and writes the revision over what it does not.
    if (toWorkFile) ShowEditsToCvs();
    const OperationReturnState result =
        RunCvs({"update", GetWorkFileName(), revision, std::string(toWorkFile ? Absent : request.outFile),
                Owner().IsBinary() ? "Y" : "N"});
    // CVS takes a file that it checks out afresh for one that nobody is editing.
    if (endsEdit && Succeeded(result)) Verify(GetCvsUtils().DoLock(GetWorkName(), true));
    return result;
}

OperationReturnState CvsFileActions::CheckIn(const CheckInRequest& request, bool newArchive) {
    const auto [folder, name] = SplitPath(GetWorkName());
    const bool namesRevision = !request.revision.empty() && !newArchive;
    // A file with edits does not follow a change of branch, and CVS would commit it to the line that it came from.
    if (!namesRevision && IsCheckedOutOnAnotherLine()) {
        ShowError(Text::CvsFileOnAnotherLine, GetWorkName());
        return Failure;
    }

    // What CVS takes for unchanged, it does not commit, and reports no failure.
    ShowEditsToCvs();
    CvsUtils::Call commit{{"commit"}, folder};
    if (namesRevision) commit.arguments.insert(commit.arguments.end(), {"-r", std::string(request.revision)});
    const std::string_view message = request.message.empty() ? RCSFile::EmptyDescrMark : request.message;
    commit.arguments.insert(commit.arguments.end(), {"-m", std::string(message), GetWorkFileName()});
    const OperationReturnState result = GetCvsUtils().CallCvs(commit);

    if (newArchive) GetFileCache().InvalidateDir(folder);
    if (Succeeded(result)) {
        // A commit ends the edit.
        if (request.lock) SetLock(true);
    } else if (cvs::Entries entries(folder); entries.Unschedule(name)) {
        Verify(entries.Save());
    }
    return result;
}

std::optional<HeadInfo> CvsFileActions::GetHeadInfo(ArchiveFacts& facts) {
    if (IsInAdminFolder(GetWorkName())) return std::nullopt;
    const auto [folder, name] = SplitPath(GetWorkName());
    CvsUtils& connection = GetCvsUtils();
    const Scratch output = Scratch::NewFile("cvsout", ".txt");
    if (!Succeeded(connection.GetLogCommand(folder, {.name = name, .revision = GetBranch()}, output.Path()))) {
        return std::nullopt;
    }
    // That may have been the first command, with a login under another name.
    SetUserName(connection.CvsUserName());

    const std::time_t branchTime = GetBranch().empty() ? 0 : GetProjectData().GetMilestoneTime(GetBranch(), true);
    std::optional<CvsLogReader::LogData> data = CvsLogReader(output.Path()).GetLogData(GetBranch(), branchTime, {});
    if (!data || data->head.revision.empty()) return std::nullopt;
    facts = {data->binary, data->description.substr(0, data->description.find('\n'))};
    if (GetProjectData().GetWorkingMode(data->binary) != WorkingMode::ConcurrentChanges) {
        data->head.locker = connection.GetLocker(GetWorkName());
    }
    headMayHaveChanged_ = false;
    return data->head;
}

std::optional<BranchHeads> CvsFileActions::GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) {
    const ReplySlot slot(StatusMailslotName(GetArchiveName()));
    if (!Succeeded(
            RunCvs({"brstatus", GetWorkFileName(), slot.Name(), std::string(branch), std::to_string(lastMergeTime)}))) {
        return std::nullopt;
    }
    try {
        BranchHeads heads = ReplyReader(slot.Reply()).ReadBranchStatus();
        if (heads.mergeBase.empty()) heads.mergeBase = heads.branchHead.revision;
        return heads;
    } catch (const MalformedReply& error) {
        TraceAssertion(error.what());
        return std::nullopt;
    }
}

OperationReturnState CvsFileActions::CreateRevisionInfoFile(std::string_view outFile, bool detailed) {
    const OperationReturnState result = RunCvs({"log", GetWorkFileName(), std::string(outFile), detailed ? "Y" : "N"});
    if (Succeeded(result)) {
        ForceDeleteFile(cvs::LogComplaintFile);
        ForceDeleteFile(cvs::LogAnswerFile);
    } else {
        ShowError(Text::CvsLogUnreadable, cvs::LogComplaintFile, cvs::LogAnswerFile);
    }
    return result;
}

OperationReturnState CvsFileActions::RequestStatus(std::string_view mailslot) {
    if (WorkFolder().empty() || IsInAdminFolder(GetWorkName())) return Failure;
    return RunCvs({"status", GetWorkFileName(), std::string(mailslot), GetBranch()});
}

bool CvsFileActions::DeleteArchive() {
    return !IsLocal() || ForceDeleteFile(LocalArchive());
}

std::string CvsFileActions::GetRecordedRevision() {
    const cvs::Entries entries(WorkFolder());
    const cvs::Entry* const entry = entries.Find(GetNameOfPath(GetWorkName()));
    return entry == nullptr || entry->IsAdded() || entry->IsRemoved() ? "" : entry->revision;
}

bool CvsFileActions::SetMerged() {
    const auto [folder, name] = SplitPath(GetWorkName());
    const std::string& head = Owner().GetHeadRevNum();
    if (head.empty() || !files::IsFolder(Concat(folder, "\\CVS"))) return false;
    cvs::Entries entries(folder);
    auto entry = entries.byName.find(name);
    if (entry == entries.byName.end()) {
        // A file that was never checked out here, stored over the document on purpose, is entered as a copy of it,
        // held to the folder's branch as the folder's other files are.
        const std::string tag = cvs::ReadAdminFile(folder, "Tag");
        const cvs::Entry fresh{.options = Owner().IsBinary() ? "-kb" : "",
                               .sticky = tag.empty() ? "" : "T" + tag.substr(1)};
        entry = entries.byName.emplace(name, fresh).first;
    }
    if (entry->second.IsAdded() || entry->second.IsRemoved()) return false;
    // What CVS records of a merge of its own: a changed copy of the head, whose bytes it compares before a commit.
    // The work file is left alone, so that nothing but it holds the merged text at any moment.
    entry->second.revision = head;
    entry->second.timestamp = NotATime;
    return entries.Save();
}

}  // namespace orvane
