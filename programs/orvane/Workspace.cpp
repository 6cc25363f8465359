#include "programs/orvane/Workspace.h"

#include <algorithm>
#include <deque>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/DamagedHives.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Progress.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "programs/orvane/Cvs.h"
#include "programs/orvane/Interruption.h"
#include "programs/orvane/LeftRepositories.h"
#include "programs/orvane/RemoteRepository.h"
#include "programs/orvane/Terminal.h"
#include "runners/rcs/Runner.h"

namespace orvane::cli {
namespace {

/// How many files a look-ahead sees at once: enough to share a wait for the disk, few enough to hold in memory.
constexpr std::size_t LookAheadFiles = 128;

bool BelongsToProject(const Target& target) {
    const ProjectData::WorkRootMatch owner = ProjectData::LookupByWorkRoot(target.work);
    if (owner.length < 0) {
        // A work folder of a repository that this workstation has left.
        if (const std::string left = LeftFolderOf(target.work); !left.empty()) {
            return Fail(Concat(target.shown, ": not in a work folder of any project of this repository; ", left));
        }
        return Fail(target.shown + ": not in a work folder of any project; " + NoProjectAdvice());
    }
    return !owner.project.prm.IsCvsRepository() || EnsureCheckedOut(target.work);
}

/// This file system tells names apart that the repository takes for one, so two work files can lead to one archive:
/// a work file is the document whose name it has, byte for byte, and any other is a file of its own.
bool OwnsItsArchive(const Document& document, FolderRecords& records) {
    const RCSFile& file = document.file;
    // A name typed without a file of its own is the document's: it was given the stored spelling.
    if (!files::Exists(file.WorkFileName())) return true;
    const std::string stored = StoredName(file.WorkFileName());
    if (stored.empty() || stored == file.TitleName()) return true;
    const std::string why = DiffersOnlyIn(file.TitleName(), stored);
    const std::string_view typed = document.target.shown;
    if (typed.substr(typed.find_last_of('/') + 1) == file.TitleName()) {
        // The copy that this workstation kept of the document before it was renamed so.
        if (records.WasKeptAs(file.WorkFileName())) {
            return document.Fail(
                Concat("renamed to ", stored, "; 'orvane checkout .' in its folder gives the copy ", "here that name"));
        }
        return document.Fail(why);
    }
    // Typed in another spelling, which found this file.
    return document.Fail(Concat("the file here is ", file.TitleName(), ", which ", why));
}

std::string Unreadable() {
    std::string listed;
    for (const std::string& definition : SetupContext::Get().UnreadableDefinitions()) {
        listed += Concat(listed.empty() ? "" : ", ", DisplayPath(definition));
    }
    return listed;
}

/// The work folders that the user's hive named before it was found damaged and set aside are no work folders here, run
/// after run, until they are joined again; empty when there are none.
std::string LostWithTheHive() {
    const std::string hive = HiveFilePath(Hive::User);
    std::vector<std::string> kept;
    std::vector<std::string> lost;
    for (int number = 1;; ++number) {
        const std::string aside = Concat(hive, ".damaged", number == 1 ? "" : "." + std::to_string(number));
        if (!files::Exists(FromHostPath(aside))) break;
        kept.push_back(aside);
        for (std::string& project : ProjectsThatLostTheirWorkFolder(aside)) {
            if (std::ranges::find(lost, project) == lost.end()) lost.push_back(std::move(project));
        }
    }
    // Where nothing of the damaged bytes names a project, this workstation knows no work folder until one is joined.
    const RegKey product = ProductKey(Hive::User);
    const std::vector<std::string> projects = product.SubKeyNames();
    const bool knowsNone = std::ranges::none_of(
        projects, [&](const std::string& name) { return product.SubKey(name).FindString("WorkFolder").has_value(); });
    if (kept.empty() || (lost.empty() && !knowsNone)) return {};
    const std::string rejoin = Concat(RejoinCommandHere(lost), " in it joins its project again");
    // This run has said so already.
    if (!DamagedHives().empty()) return "if it is a work folder that the damaged registry named, " + rejoin;
    const std::string damaged =
        Concat("this workstation's registry ", hive, " was found damaged and is kept as ", Join(kept, ", "));
    if (lost.empty()) return Concat(damaged, ", and no work folder is known here now. If this was one, ", rejoin);
    return Concat(damaged, ", and this workstation no longer knows the work folders that it named of ",
                  lost.size() == 1 ? "the project " : "the projects ", Join(lost, ", "), ". If this is one of them, ",
                  rejoin);
}

/// Whether the file was the copy that a rename cut short left of a document which has ended otherwise since, removed
/// or renamed to another name: the look removes it, as no document.
bool IsLeftOfEndedRename(RCSFile& file) {
    GnuRcsFileActions* actions = file.GetActions();
    if (file.Status() != RCSStatus::New || !file.GetPrm().IsRawRcsRepository() || !actions) return false;
    // Where the listing holds the rename's note, the look at it removes such a copy.
    if (actions->RenamedFrom() || files::Exists(file.RcsFileName())) return false;
    actions->InvalidateFile(true);
    return true;
}

}  // namespace

std::string NoProjectAdvice() {
    if (!SetupContext::Get().UnreadableDefinitions().empty()) {
        return Concat("its project may be the one that ", Unreadable(),
                      " defines, which cannot be read, nor its backup: put back a good copy from your own backup");
    }
    const std::string lost = LostWithTheHive();
    return lost.empty() ? "see 'orvane init'" : lost;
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

/// Acts on targets as they come, with one display of the progress for all of them.
class Workspace::Steps {
public:
    Steps(Workspace& workspace, const Action& action, std::size_t count, const LookAhead& lookAhead = {})
        : workspace_(workspace), action_(action), lookAhead_(lookAhead), progress_("Orvane", "Files", count) {}

    /// False once the user has interrupted the verb or cancelled it: the rest is not reached.
    bool Take(std::span<const Target> targets) {
        if (lookAhead_) return TakeAhead(targets);
        for (const Target& target : targets) {
            if (!Stopped()) {
                allDone_ &= workspace_.With(target, action_);
                progress_.Step();
            } else {
                notReached_.push_back(target.shown);
            }
        }
        return !Stopped();
    }

    /// Folders that a walk left once the user had interrupted it: everything in them is not reached.
    void NotWalked(const std::vector<Target>& folders) {
        for (const Target& folder : folders) {
            notReached_.push_back(Concat("all in ", folder.shown, folder.shown.ends_with('/') ? "" : "/"));
        }
    }

    /// Whether every target was reached and acted on without a failure.
    bool AllDone() {
        FinishPending();
        if (!Stopped()) return allDone_;
        if (!notReached_.empty() && Interruption::ByUser())
            Fail("interrupted; not reached: " + Join(notReached_, ", "));
        return false;
    }

private:
    /// Each batch is opened and shown to the look-ahead before the action is at the batch before, which may have come
    /// with an earlier call; so the targets are kept until they are acted on.
    bool TakeAhead(std::span<const Target> targets) {
        std::size_t first = 0;
        for (; first < targets.size() && !Stopped(); first += LookAheadFiles) {
            const std::span<const Target> batch =
                targets.subspan(first, std::min(LookAheadFiles, targets.size() - first));
            const std::vector<Target>& kept = kept_.emplace_back(batch.begin(), batch.end());
            std::vector<Opened> opened;
            opened.reserve(kept.size());  // The look-ahead is shown where they are.
            std::vector<const Document*> coming;
            for (const Target& target : kept) {
                const Opened& each = opened.emplace_back(workspace_.Open(target));
                if (!each.refused && each.validName) coming.push_back(&*each.document);
            }
            lookAhead_(coming);
            FinishPending();
            pending_ = std::move(opened);
            while (kept_.size() > 1) kept_.pop_front();
        }
        if (!Stopped()) return true;
        // Those kept come before the rest.
        FinishPending();
        for (const Target& target : targets.subspan(std::min(first, targets.size()))) {
            notReached_.push_back(target.shown);
        }
        return false;
    }

    void FinishPending() {
        for (const Opened& opened : pending_) {
            if (!Stopped()) {
                allDone_ &= workspace_.Finish(opened, action_);
                progress_.Step();
            } else {
                notReached_.push_back(opened.target->shown);
            }
        }
        pending_.clear();
    }

    bool Stopped() const { return Interruption::Requested() || progress_.Cancelled(); }

    Workspace& workspace_;
    const Action& action_;
    LookAhead lookAhead_;
    std::deque<std::vector<Target>> kept_;
    std::vector<Opened> pending_;
    Progress progress_;
    bool allDone_ = true;
    std::vector<std::string> notReached_;
};

bool Workspace::ForEachFile(const std::vector<std::string>& typed, const Action& action) {
    bool allFiles = true;
    std::vector<Target> targets;
    for (const std::string& path : typed) {
        Target target = TypedTarget(path);
        if (!CanBeStored(path)) {
            allFiles = false;
        } else if (files::IsFolder(target.work)) {
            allFiles = Fail(path + ": is a folder");
        } else {
            targets.push_back(std::move(target));
        }
    }
    Steps steps(*this, action, targets.size());
    steps.Take(targets);
    return steps.AllDone() && allFiles;
}

bool Workspace::ForEachBelow(const std::vector<std::string>& typed, const Action& action, const LookAhead& lookAhead,
                             const FoldersComing& foldersComing) {
    bool allListed = true;
    // How many files a folder holds is known only once it is listed, and each folder is acted on as soon as it is.
    Steps steps(*this, action, 0, lookAhead);
    const auto take = [&steps](std::span<const Target> files) { return steps.Take(files); };
    const auto coming = [&](const std::vector<std::string>& folders) {
        recordsAhead_.Ask(folders);
        if (foldersComing) foldersComing(folders);
    };
    for (const std::string& path : typed) {
        Target target = TypedTarget(path);
        if (!CanBeStored(path)) {
            allListed = false;
        } else if (IsWorkFolder(target.work)) {
            std::vector<Target> notWalked;
            allListed &= BelongsToProject(target) && ForEachFileBelow(target, take, coming, &notWalked);
            steps.NotWalked(notWalked);
        } else {
            steps.Take({&target, 1});
        }
    }
    return steps.AllDone() && allListed;
}

bool Workspace::With(const Target& target, const Action& action) {
    return Finish(Open(target), action);
}

Workspace::Opened Workspace::Open(const Target& target) {
    Opened opened{.target = &target};
    const std::string_view folder = SplitPathView(target.work).folder;
    if (!InProject(target, folder)) {
        opened.refused = true;
        return opened;
    }
    // A folder of its own holds files of its own, whatever their names. Nothing of them is asked of the repository,
    // which for CVS would make the folder there.
    if (target.named) {
        if (const std::string why = FolderDiffersFromStored(target.work); !why.empty()) {
            Fail(Concat(target.shown, ": ", why));
            opened.refused = true;
            return opened;
        }
    }
    FolderRecords& records = RecordsOfFolder(folder);
    if (lastFolder_->first == folder) opened.folder = lastFolder_;
    opened.file = records.Restore(target.work);
    if (!opened.file) opened.file = RCSFile::CreateRCSFile(target.work);
    RCSFile& file = *opened.file;
    opened.document.emplace(Document{file, target, announcements_});
    opened.validName = file.IsFileNameValid(false);
    if (!opened.validName) return opened;
    // For one file, asking it is quicker than listing its folder.
    // A listing of CVS does not show that a lock has come or gone.
    const bool hasUnlistedLock = file.IsCvsRepository() && file.GetWorkingMode() != WorkingMode::ConcurrentChanges;
    // Restored or made, it was bound to its project just now.
    file.UpdateStatusOfBound(!target.named && !hasUnlistedLock);
    if (IsLeftOfEndedRename(file)) file.UpdateStatusOfBound(false);
    // A copy put back from a backup holds an older revision, which no verb may take for an edit of the head.
    file.TakeAsOldCopy();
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
    if (!document.Permits(Right::Read) ||
        (document.target.named && !OwnsItsArchive(document, RecordsOf(file.WorkFileName()))))
        return false;
    rcs::TakeLastFailure();  // Another file's.
    const bool done = action(document);
    // This file's, where no failure of it said it.
    SayUnsaidRefusal();

    const bool everArchived = !file.GetHeadRevNum().empty();
    if (!everArchived) return done;
    // A copy under its document's old spelling keeps the record that says it is the document's, until it moves.
    const Target& target = *opened.target;
    if (!target.oldSpelling.empty() &&
        files::ExistsAsSpelled(JoinPath(GetFolderOfPath(target.work), target.oldSpelling)))
        return done;
    // Where it was restored from, unless the action has renamed it or another folder's files have been opened since.
    const bool restoredHere =
        opened.folder && opened.folder == lastFolder_ && file.WorkFileName() == opened.target->work;
    (restoredHere ? lastFolder_->second : RecordsOf(file.WorkFileName())).Keep(file);
    return done;
}

bool Workspace::InProject(const Target& target, std::string_view folder) {
    if (!folder.empty() && folder == folderInProject_) return true;
    if (!BelongsToProject(target)) return false;
    folderInProject_ = folder;
    return true;
}

FolderRecords& Workspace::RecordsOf(const std::string& work) {
    return RecordsOfFolder(SplitPathView(work).folder);
}

FolderRecords& Workspace::RecordsOfFolder(std::string_view folder) {
    if (!lastFolder_ || lastFolder_->first != folder) {
        // The files of a folder come one after another, so the records of the folder before are not needed again.
        if (lastFolder_) lastFolder_->second.Release();
        const auto [entry, isNew] = folders_.try_emplace(std::string(folder), folder);
        lastFolder_ = &*entry;
        // Records that this process has saved may be newer than those read ahead.
        std::optional<records::Snapshot> readAhead = recordsAhead_.Take(folder);
        if (readAhead && isNew) lastFolder_->second.Take(std::move(*readAhead));
    }
    return lastFolder_->second;
}

void Workspace::SaveRecordOf(RCSFile& file) {
    FolderRecords& records = RecordsOf(file.WorkFileName());
    records.Keep(file);
    records.Save();
}

std::string RejoinCommandHere(const std::vector<std::string>& projects) {
    // A project on a server is joined by the server's address; this workstation's own repository only lists it.
    std::optional<std::string> where;
    for (const std::string& name : projects.empty() ? ProjectData::GetProjectNames() : projects) {
        const ProjectData& project = ProjectData::GetProject(name, false, false);
        if (project.IsNull()) continue;
        const std::string address = project.prm.IsRawRcsRepository() ? std::string() : RepositoryAddress(project.prm);
        if (where && *where != address) return RejoinCommand(projects);
        where = address;
    }
    return RejoinCommand(projects, where.value_or(""));
}

bool Workspace::SaveRecords() {
    bool allSaved = true;
    for (auto& [folder, records] : folders_) {
        if (records.Save()) continue;
        // They are kept in the Orvane home, whose disk need not be the work folder's.
        const std::string why =
            files::LastError() == files::Error::DiskFull
                ? Concat("the disk that holds '", DisplayPath(Concat(RCSSetup::GetLocalDataPath(), "Records")),
                         "' is full; make room there")
                : Concat(DisplayPath(FolderRecords::PathOf(folder)), ": ", files::LastErrorText());
        allSaved = Fail(Concat("cannot save what is known about the files in ", DisplayPath(folder), ": ", why));
    }
    RCSFile::saveInfoToDisk = false;
    return allSaved;
}

}  // namespace orvane::cli
