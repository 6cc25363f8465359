#include "programs/orvane/Workspace.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "programs/orvane/Cvs.h"
#include "programs/orvane/Interruption.h"
#include "programs/orvane/Terminal.h"
#include "runners/rcs/Runner.h"

namespace orvane::cli {
namespace {

/// How many files a look-ahead sees at once: enough to share a wait for the disk, few enough to hold in memory.
constexpr std::size_t LookAheadFiles = 128;

bool BelongsToProject(const Target& target) {
    const ProjectData::WorkRootMatch owner = ProjectData::LookupByWorkRoot(target.work);
    if (owner.length < 0) return Fail(target.shown + ": not in a work folder of any project; " + NoProjectAdvice());
    return !owner.project.prm.IsCvsRepository() || EnsureCheckedOut(target.work);
}

/// The repository ignores letter case and this file system does not, so two work files can lead to one archive.
bool OwnsItsArchive(const Document& document) {
    const RCSFile& file = document.file;
    if (file.Status() == RCSStatus::NotInArchive || !file.GetPrm().IsRawRcsRepository()) return true;
    const std::string archive = Resolve(file.RcsFileName());
    if (GetNameOfPath(archive) == GetNameOfPath(file.RcsFileName())) return true;

    const std::string owner =
        GetNameOfPath(Resolve(JoinPath(file.WorkFilePath(), GetNameOfPath(RCSFile::GetWorkName(archive)))));
    return owner == file.TitleName() || !files::Exists(file.WorkFileName()) ||
           document.Fail(Concat("differs from ", owner, " only in letter case"));
}

std::string Unreadable() {
    std::string listed;
    for (const std::string& definition : SetupContext::Get().UnreadableDefinitions()) {
        listed += Concat(listed.empty() ? "" : ", ", DisplayPath(definition));
    }
    return listed;
}

}  // namespace

std::string NoProjectAdvice() {
    if (SetupContext::Get().UnreadableDefinitions().empty()) return "see 'orvane init'";
    return Concat("its project may be the one that ", Unreadable(),
                  " defines, which cannot be read, nor its backup: put back a good copy from your own backup");
}

bool MayDefineAnew(std::string_view project) {
    if (SetupContext::Get().UnreadableDefinitions().empty()) return true;
    return Fail(Concat("will not create the project ", project, ": ", Unreadable(),
                       " cannot be read, nor its backup, and may define it already, with archives and rights that a "
                       "new definition would pass over. Put back a good copy from your own backup; if it defines no "
                       "project that is still wanted, move it out of ",
                       DisplayPath(ProjectData::RepositoryBase()), " first"));
}

bool IsInProject(const std::string& path) {
    return ProjectData::LookupByWorkRoot(path).length >= 0;
}

bool Workspace::ForEachFile(const std::vector<std::string>& typed, const Action& action) {
    bool allFiles = true;
    std::vector<Target> targets;
    for (const std::string& path : typed) {
        Target target{Resolve(path), path};
        if (!CanBeStored(path)) {
            allFiles = false;
        } else if (files::IsFolder(target.work)) {
            allFiles = Fail(path + ": is a folder");
        } else {
            targets.push_back(std::move(target));
        }
    }
    return ForEach(targets, action) && allFiles;
}

bool Workspace::ForEachBelow(const std::vector<std::string>& typed, const Action& action, const LookAhead& lookAhead) {
    bool allListed = true;
    std::vector<Target> targets;
    for (const std::string& path : typed) {
        Target target{Resolve(path), path};
        if (!CanBeStored(path)) {
            allListed = false;
        } else if (IsWorkFolder(target.work)) {
            allListed &= BelongsToProject(target) && ListFolder(target, targets);
        } else {
            targets.push_back(std::move(target));
        }
    }
    return ForEach(targets, action, lookAhead) && allListed;
}

bool Workspace::ForEach(const std::vector<Target>& targets, const Action& action, const LookAhead& lookAhead) {
    bool allDone = true;
    std::vector<std::string> notReached;
    std::deque<Opened> ahead;
    std::deque<Opened> upcoming;
    RunSteps("Orvane", "Files", targets.size(), [&](std::size_t index) {
        if (Interruption::Requested()) {
            if (targets[index].named) notReached.push_back(targets[index].shown);
        } else if (!lookAhead) {
            allDone &= With(targets[index], action);
        } else {
            if (ahead.empty()) {
                ahead = upcoming.empty() ? OpenAhead(targets, index, lookAhead) : std::move(upcoming);
                upcoming.clear();
                // The look-ahead sees the next files while the action is at these.
                const std::size_t next = index + ahead.size();
                if (next < targets.size()) upcoming = OpenAhead(targets, next, lookAhead);
            }
            const Opened opened = std::move(ahead.front());
            ahead.pop_front();
            allDone &= Finish(opened, action);
        }
    });
    if (!Interruption::Requested()) return allDone;
    if (!notReached.empty()) Fail("interrupted; not reached: " + Join(notReached, ", "));
    return false;
}

bool Workspace::With(const Target& target, const Action& action) {
    return Finish(Open(target), action);
}

Workspace::Opened Workspace::Open(const Target& target) {
    Opened opened;
    if (!InProject(target)) {
        opened.refused = true;
        return opened;
    }
    opened.file = RecordsOf(target.work).Restore(target.work);
    if (!opened.file) opened.file = RCSFile::CreateRCSFile(target.work);
    RCSFile& file = *opened.file;
    opened.document.emplace(Document{file, target, announcements_});
    opened.validName = file.IsFileNameValid(false);
    if (!opened.validName) return opened;
    // For one file, asking it is quicker than listing its folder.
    // A listing of CVS does not show that a lock has come or gone.
    const bool hasUnlistedLock = file.IsCvsRepository() && file.GetWorkingMode() != WorkingMode::ConcurrentChanges;
    file.UpdateStatus(!target.named && !hasUnlistedLock);
    return opened;
}

bool Workspace::Finish(const Opened& opened, const Action& action) {
    if (opened.refused) return false;
    RCSFile& file = *opened.file;
    const Document& document = *opened.document;
    if (!opened.validName) {
        file.IsFileNameValid(true);
        return document.Fail("its path is too long");
    }
    if (!document.Permits(Right::Read) || (document.target.named && !OwnsItsArchive(document))) return false;
    rcs::TakeLastFailure();  // Another file's.
    const bool done = action(document);

    const bool everArchived = !file.GetHeadRevNum().empty();
    if (everArchived) RecordsOf(file.WorkFileName()).Keep(file);
    return done;
}

std::deque<Workspace::Opened> Workspace::OpenAhead(const std::vector<Target>& targets, std::size_t first,
                                                   const LookAhead& lookAhead) {
    const std::string_view folder = SplitPathView(targets[first].work).folder;
    std::deque<Opened> opened;
    std::vector<const Document*> coming;
    for (std::size_t next = first; next < targets.size() && opened.size() < LookAheadFiles; ++next) {
        if (next > first && SplitPathView(targets[next].work).folder != folder) break;
        const Opened& each = opened.emplace_back(Open(targets[next]));
        if (!each.refused && each.validName) coming.push_back(&*each.document);
    }
    lookAhead(coming);
    return opened;
}

bool Workspace::InProject(const Target& target) {
    const std::string_view folder = SplitPathView(target.work).folder;
    if (!folder.empty() && folder == folderInProject_) return true;
    if (!BelongsToProject(target)) return false;
    folderInProject_ = folder;
    return true;
}

FolderRecords& Workspace::RecordsOf(const std::string& work) {
    const std::string_view folder = SplitPathView(work).folder;
    if (!lastFolder_ || lastFolder_->first != folder) {
        // The files of a folder come one after another, so the records of the folder before are not needed again.
        if (lastFolder_) lastFolder_->second.Release();
        lastFolder_ = &*folders_.try_emplace(std::string(folder), folder).first;
    }
    return lastFolder_->second;
}

void Workspace::SaveRecordOf(RCSFile& file) {
    FolderRecords& records = RecordsOf(file.WorkFileName());
    records.Keep(file);
    records.Save();
}

bool Workspace::SaveRecords() {
    bool allSaved = true;
    for (auto& [folder, records] : folders_) {
        if (!records.Save()) allSaved = Fail("cannot save what is known about the files in " + DisplayPath(folder));
    }
    RCSFile::saveInfoToDisk = false;
    return allSaved;
}

}  // namespace orvane::cli
