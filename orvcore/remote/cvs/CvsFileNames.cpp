// The operations of the CVS back-end that make a name come or go: deleting, restoring and renaming.

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsFileActions.h"
#include "orvcore/remote/cvs/CvsOutput.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/cvs/Entries.h"

namespace orvane {

using enum OperationReturnState;

// "cvs remove" only schedules the removal, and the check-in then commits it under the given
// message. The work file must be gone by then: Delete sets it aside and Rename moves it before
// they come here. On failure the caller puts it back.
OperationReturnState CvsFileActions::RemoveAndCommit(std::string_view message) {
    if (!Succeeded(RunCvs({"remove", LineOption(), GetWorkFileName()}))) return Failure;
    return CheckIn({.message = message}, false);
}

// The content must already lie under the work file's name, as Restore checks it out and Rename
// moves it there first.
OperationReturnState CvsFileActions::AddAndCommit(std::string_view message) {
    if (!Succeeded(CreateArchive(Owner().IsBinary(), false))) return Failure;
    return CheckIn({.message = message}, false);
}

OperationReturnState CvsFileActions::SoftDelete(bool deleted, std::string_view message) {
    const OperationReturnState result = deleted ? Delete(message) : Restore(message);
    // The status is read anew after a failure too, since a removal may have been scheduled before
    // its commit failed.
    Owner().InvalidateStatus();
    Owner().UpdateStatus(false);
    return result;
}

// The user's file outlives the deletion: it waits under a temporary name and returns whether or
// not the commit succeeded. A file that was missing already is no obstacle.
OperationReturnState CvsFileActions::Delete(std::string_view message) {
    // CVS removes only what is gone from the work folder.
    const bool present = files::Exists(GetWorkName());
    const std::string aside = RCSFile::GetTempName("cvs", {});
    if (present && !MoveFileOver(GetWorkName(), aside)) return Failure;
    const OperationReturnState result = RemoveAndCommit(message);
    if (present) Verify(MoveFileOver(aside, GetWorkName()));
    return result;
}

OperationReturnState CvsFileActions::Restore(std::string_view message) {
    if (Owner().GetHeadRevisionState() != RCSFile::SoftDeleteState) return Failure;
    // The head is the dead revision itself, so the content comes from the one before: a dead 1.5
    // brings back 1.4.
    std::string last = GetPrevRev(Owner().GetHeadRevNum());
    // A branch of CVS has no anchor: before its first revision comes the branch point.
    if (IsBranchAnchor(last)) last = GetBaseOfAnchor(last);
    if (!Succeeded(CheckOut({.revision = last, .outFile = GetWorkName()}))) return Failure;
    return AddAndCommit(message);
}

// A failed log means a free name only if CVS knows nothing of the file. Any other failure counts
// as taken, so that Rename stops before it moves anything.
bool CvsFileActions::IsFreeInRepository(std::string_view work) {
    const auto [folder, name] = SplitPath(work);
    const Scratch output = Scratch::NewFile("cvsout", ".txt");
    if (!Succeeded(GetCvsUtils().GetLogCommand(folder, {.name = name, .revision = GetBranch()}, output.Path()))) {
        return Contains(CvsUtils::GetLastError(), "nothing known");
    }
    const auto data = CvsLogReader(output.Path()).GetLogData(GetBranch(), 0, {});
    return !data || data->head.revision.empty() || data->head.state == RCSFile::SoftDeleteState;
}

OperationReturnState CvsFileActions::MoveArchive(std::string_view newWork) {
    if (!CheckAdminAllowed(true) || !IsLocal()) return Failure;
    if (!MoveArchiveAndWork(newWork, RCSFile::GetRCSName(newWork))) return Failure;

    // Without its entry the file could not be committed under the new name.
    cvs::Entries old(WorkFolder());
    // The old folder's record is saved before the new folder's is opened. In a rename within one
    // folder both are the same record, and a copy read earlier would bring the old name back.
    if (const auto moved = old.byName.extract(GetNameOfPath(GetWorkName())); moved && Verify(old.Save())) {
        cvs::Entries entries(GetFolderOfPath(newWork));
        entries.byName[GetNameOfPath(newWork)] = moved.mapped();
        Verify(entries.Save());
    }
    return Success;
}

OperationReturnState CvsFileActions::Rename(std::string_view newWork, bool move) {
    if (move) return MoveArchive(newWork);

    const std::string oldWork = GetWorkName();
    if (!files::Exists(oldWork) || !IsFreeInRepository(newWork) || !MoveFileOver(oldWork, newWork)) return Failure;
    // Named as every workstation knows them: the work folders' own paths differ.
    const std::string root = GetProjectData().WorkstationWorkRoot();
    // With the root "C:\work", "C:\work\docs\a.txt" is named "docs/a.txt"; a path outside the root
    // is kept whole.
    const auto named = [&root](std::string_view note, std::string_view work) {
        const std::string_view relative = PathStartsWith(work, root) ? TrimLeft(work.substr(root.size()), "\\") : work;
        return ReplaceAll(note, "%1", ToSlashes(relative));
    };
    if (!Succeeded(RemoveAndCommit(named(RenamedToNote, newWork)))) {
        Verify(MoveFileOver(newWork, oldWork));
        return Failure;
    }
    // The removal had to be committed under the old name. AddAndCommit works on the owner's names,
    // so both change before it runs.
    Owner().setWorkFileName(newWork);
    Owner().SetRcsFileName(RCSFile::GetRCSName(newWork));
    return AddAndCommit(named(RenamedFromNote, oldWork));
}

}  // namespace orvane
