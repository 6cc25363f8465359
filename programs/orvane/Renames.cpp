#include "programs/orvane/Renames.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsFileActions.h"
#include "orvcore/remote/ftp/OrvaneFileActions.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"

namespace orvane::cli {
namespace {

/// What a message made from `pattern` gives for its one insert; nothing when the message is not made from it.
std::optional<std::string> InsertOf(std::string_view pattern, std::string_view message) {
    const std::size_t at = pattern.find("%1");
    const std::string_view before = pattern.substr(0, at);
    const std::string_view after = pattern.substr(at + 2);
    message = Trim(message);
    if (message.size() < before.size() + after.size() || !message.starts_with(before) || !message.ends_with(after))
        return std::nullopt;
    return std::string(message.substr(before.size(), message.size() - before.size() - after.size()));
}

/// The name that the revision which ended the document gives it, where that is a rename.
std::optional<std::string> NextName(RCSFile& file) {
    if (file.Status() != RCSStatus::Deleted || file.IsAddedOnBranch()) return std::nullopt;
    const std::string head = file.GetHeadRevNum();
    std::optional<std::string> renamed;
    file.GetRevisionInfo([&](const RevisionInfo& revision) {
        if (revision.revision == head) renamed = RenameNamed(file, revision.description);
    });
    return renamed;
}

bool IsAbsolute(std::string_view path) {
    return NamesVolume(path) || path.starts_with("\\\\");
}

std::optional<std::string> NonEmpty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

/// The work path here of an archive that another workstation may have named by another path to the repository: the
/// longest tail of that path which is an archive below the repository here, or below the project's archive root.
std::optional<std::string> WorkOfArchiveNamed(const RCSFile& file, std::string_view archive) {
    const auto workOf = [](const std::string& here) {
        return files::Exists(here) ? NonEmpty(RCSFile::GetWorkName(here)) : std::nullopt;
    };
    if (std::optional<std::string> work = workOf(std::string(archive))) return work;
    const std::vector<std::string_view> parts = Tokens(archive, "\\/");
    for (const std::string& base : {RCSSetup::TheSetup().repositoryRoot, file.GetProjectData().RepositoryRoot()}) {
        for (std::size_t first = 1; !base.empty() && first < parts.size(); ++first) {
            const std::vector<std::string> tail(parts.begin() + static_cast<std::ptrdiff_t>(first), parts.end());
            if (std::optional<std::string> work = workOf(JoinPath(base, Join(tail, "\\")))) return work;
        }
    }
    return std::nullopt;
}

/// Where a document that `file` named was renamed to `renamed` lives now: renamed again since, under the last name;
/// removed since, nowhere.
std::optional<std::string> LastName(RCSFile& file, std::optional<std::string> renamed, std::string* by) {
    std::vector<std::string> passed{file.WorkFileName()};
    while (renamed) {
        const std::unique_ptr<RCSFile> next = RCSFile::CreateRCSFile(*renamed);
        if (!next) break;
        next->UpdateStatusOfBound(false);
        if (next->Status() != RCSStatus::Deleted || next->IsAddedOnBranch()) break;
        std::optional<std::string> further = NextName(*next);
        // A chain that comes back to a name it has passed ends there.
        if (further && std::ranges::any_of(passed, [&](const std::string& each) { return IsSamePath(each, *further); }))
            break;
        passed.push_back(*renamed);
        if (by && further) *by = HeadAuthor(*next);
        renamed = std::move(further);
    }
    return renamed;
}

/// The line of development that a revision lies on.
std::string_view LineOf(std::string_view revision) {
    return revision.substr(0, revision.rfind('.'));
}

}  // namespace

std::optional<std::string> RenameNamed(const RCSFile& file, std::string_view message) {
    const ProjectPrm& prm = file.GetPrm();
    const std::string root = file.GetProjectData().WorkstationWorkRoot();
    if (prm.IsCvsRepository()) {
        std::optional<std::string> named = InsertOf(CvsFileActions::RenamedToNote, message);
        if (!named || named->empty()) return std::nullopt;
        if (!IsAbsolute(*named)) return JoinPath(root, ToBackslashes(*named));
        // Older check-ins named the work file as it was at the workstation that renamed it; only this one's tells.
        if (PathStartsWith(*named, root)) return named;
        return std::nullopt;
    }
    const std::optional<std::string> named = InsertOf(Text::RenamedTo.text, message);
    if (!named || named->empty()) return std::nullopt;
    if (prm.IsFtpRepository()) {
        if (!EndsWithNoCase(*named, OrvaneFileActions::RemoteSuffix)) return std::nullopt;
        return JoinPath(root,
                        std::string_view(*named).substr(0, named->size() - OrvaneFileActions::RemoteSuffix.size()));
    }
    // The new document as seen from the old one's folder; earlier builds named its archive.
    if (!IsAbsolute(*named)) return NonEmpty(FollowRelativePath(GetFolderOfPath(file.WorkFileName()), *named));
    return WorkOfArchiveNamed(file, *named);
}

std::string HeadAuthor(RCSFile& file) {
    const std::string head = file.GetHeadRevNum();
    std::string author;
    file.GetRevisionInfo([&](const RevisionInfo& revision) {
        if (revision.revision == head) author = revision.author;
    });
    return author;
}

std::optional<std::string> RenamedTo(RCSFile& file, std::string* by) {
    std::optional<std::string> renamed = NextName(file);
    if (by) *by = renamed ? HeadAuthor(file) : std::string();
    return LastName(file, std::move(renamed), by);
}

std::optional<std::string> CopyRenamedTo(RCSFile& file) {
    const std::string& base = file.CheckedOutRevision();
    const std::string head = file.GetHeadRevNum();
    if (file.Status() == RCSStatus::Deleted || base.empty() || head.empty() || base == head) return std::nullopt;
    if (LineOf(base) != LineOf(head) || CompareRevNum(base, head) > 0) return std::nullopt;
    // The first rename after the copy's revision ended the document that it is a copy of.
    std::string ended;
    std::optional<std::string> renamed;
    file.GetRevisionInfo([&](const RevisionInfo& revision) {
        const std::string& number = revision.revision;
        if (revision.state != RCSFile::SoftDeleteState || LineOf(number) != LineOf(head)) return;
        if (CompareRevNum(number, base) <= 0 || CompareRevNum(number, head) >= 0) return;
        if (!ended.empty() && CompareRevNum(number, ended) > 0) return;
        if (std::optional<std::string> named = RenameNamed(file, revision.description)) {
            ended = number;
            renamed = std::move(named);
        }
    });
    return LastName(file, std::move(renamed), nullptr);
}

std::string ShownBeside(const Target& target, const std::string& work) {
    const std::optional<std::string> from = ToHostPath(GetFolderOfPath(target.work));
    const std::optional<std::string> to = ToHostPath(work);
    if (!from || !to) return DisplayPath(work);
    const std::filesystem::path relative = std::filesystem::path(*to).lexically_relative(*from);
    if (relative.empty()) return DisplayPath(work);
    const std::filesystem::path typedFolder = std::filesystem::path(target.shown).parent_path();
    return (typedFolder / relative).lexically_normal().generic_string();
}

std::string InUsersTerms(const RCSFile& file, const Target& target, const RevisionInfo& revision) {
    const std::string_view message = TrimRight(revision.description);
    const bool cvs = file.GetPrm().IsCvsRepository();
    if (revision.state == RCSFile::SoftDeleteState) {
        if (const std::optional<std::string> work = RenameNamed(file, message)) {
            return ReplaceAll(cvs ? CvsFileActions::RenamedToNote : Text::RenamedTo.text, "%1",
                              ShownBeside(target, *work));
        }
    }
    if (!cvs) return std::string(message);
    // Another workstation's work path, as older check-ins named it, is at least shown as a path here is.
    for (const std::string_view note : {CvsFileActions::RenamedToNote, CvsFileActions::RenamedFromNote}) {
        const std::optional<std::string> named = InsertOf(note, message);
        if (named && IsAbsolute(*named)) return ReplaceAll(note, "%1", DisplayPath(*named));
    }
    return std::string(message);
}

}  // namespace orvane::cli
