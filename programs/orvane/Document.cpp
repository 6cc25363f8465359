#include "programs/orvane/Document.h"

#include <algorithm>
#include <memory>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/projects/GroupFlagTables.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/cvs/CvsLsFileCache.h"
#include "orvcore/remote/ftp/OrvaneFileActions.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "programs/orvane/Ftp.h"
#include "programs/orvane/Renames.h"
#include "programs/orvane/Terminal.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/Runner.h"

namespace orvane::cli {
namespace {

/// What the archive's reader says of it, read whole; empty where another kind of repository keeps it, or it reads.
std::string WhyUnreadable(const RCSFile& file) {
    if (!file.GetProjectData().prm.IsRawRcsRepository() || !files::Exists(file.RcsFileName())) return {};
    try {
        rcs::Archive::Read(file.RcsFileName(), rcs::Extent::Texts);
    } catch (const runners::CommandError& error) {
        return std::string(Trim(error.what()));
    }
    return {};
}

/// The archive as its server knows it: a host path where this computer reaches it as a file, else its path on the
/// server, named beside.
std::string ShownArchive(const RCSFile& file) {
    const ProjectData& project = file.GetProjectData();
    const ProjectPrm& prm = project.prm;
    const std::string& archive = file.RcsFileName();
    if (prm.IsFtpRepository()) {
        const std::string root = project.WorkstationWorkRoot();
        const std::string_view work = file.WorkFileName();
        if (!PathStartsWith(work, root)) return archive;
        return Concat("/", Trim(ToSlashes(prm.remote.Module), "/"), "/",
                      ToSlashes(TrimLeft(work.substr(root.size()), "\\")), OrvaneFileActions::RemoteSuffix,
                      " on the FTP server ", prm.remote.Host);
    }
    if (prm.IsCvsRepository() && prm.cvs.GetMode() != CvsUtils::ServerMode::Local) {
        const std::string host = prm.cvs.GetHost() + ":";
        if (!archive.starts_with(host)) return archive;
        return Concat(ToSlashes(std::string_view(archive).substr(host.size())), " on the CVS server ",
                      prm.cvs.GetHost());
    }
    return DisplayPath(archive);
}

}  // namespace

bool RefuseWithout(const ProjectData& project, Right right) {
    // The rights of a project whose server is out of reach are unknown, not missing.
    if (SayUnreachable()) return false;
    // Without the right to read, the project is closed to the user, and the library's words say just that.
    if (right == Right::Read) return cli::Fail(project.GetProjectAccessError());
    const auto row = std::ranges::find(PermissionTable, right, &PermissionRow::permission);
    return cli::Fail(Concat(project.prm.CurrentUserName(), " lacks the right \"", Format(row->label),
                            "\" in the project ", project.ProjectName(),
                            "; an administrator of the project can grant it on the Security page of its properties "
                            "(vhprop)"));
}

bool Document::Tell(std::string_view text) const {
    Print(Concat(target.shown, ": ", text));
    return true;
}

bool Document::CannotBe(std::string_view done) const {
    // The runner's refusal says the same as one that was not put as a question, if both came.
    const std::string refusal = TakeUnsaidRefusal();
    std::string cause = rcs::TakeLastFailure();
    if (cause.empty()) cause = refusal;
    // A failure that the archive's damage caused names the archive.
    if (!IsReadable()) return false;
    return Fail(Concat("cannot be ", done, cause.empty() ? "" : ": ", cause));
}

bool Document::Fail(std::string_view reason) const {
    return cli::Fail(Concat(target.shown, ": ", reason));
}

bool Document::SaysWhereRevisionIsMissing(std::string_view revision) const {
    if (revision.empty()) return false;
    const bool isNumber = TrimLeft(revision, "0123456789.").empty();
    // A branch's number stands for its newest revision, where the branch holds one.
    if (isNumber && AnalyzeRev(revision).isBranch) {
        if (!file.CheckOutRevisionNumber(revision).empty()) return false;
        const std::string& head = file.GetHeadRevNum();
        Fail(Concat(revision, " names a branch, and ", target.shown, " has no revision on it; give a revision that ",
                    "'orvane log ", target.shown, "' lists", head.empty() ? "" : ", such as its head, ", head));
        return true;
    }
    if (isNumber && file.GetRevisionByNum(revision)) return false;
    if (!isNumber && !file.GetRevNum(revision).empty()) return false;
    Fail(Concat("has no revision ", isNumber ? "" : "named ", revision, "; 'orvane log ", target.shown,
                "' lists the revisions it has"));
    return true;
}

bool Document::Permits(Right right) const {
    ProjectData& project = file.GetProjectData();
    return project.HasPermission(right) || RefuseWithout(project, right);
}

bool Document::CannotReadArchive() const {
    std::string why = WhyUnreadable(file);
    if (const auto* cvs = dynamic_cast<const CvsLsFileCache*>(&file.GetProjectData().GetFileCache());
        cvs && why.empty())
        why = cvs->WhyUnreadable(file.WorkFileName()).value_or("");
    if (why.empty()) why = rcs::TakeLastFailure();
    // The archive reads whole, or its server keeps it, but its head did not come.
    if (why.empty()) why = "its head revision cannot be read from it";
    return CannotReadArchive(why);
}

bool Document::CannotReadArchive(std::string_view why) const {
    return Fail(Concat("its archive ", ShownArchive(file), " cannot be read", why.empty() ? "" : ": ", why));
}

bool Document::IsReadable() const {
    const std::string why = WhyUnreadable(file);
    return why.empty() || CannotReadArchive(why);
}

bool Document::IsHeldElsewhere() const {
    const RCSStatus status = file.Status();
    // An archive whose lock was taken after it was listed is listed, and cannot be read.
    const bool held = status == RCSStatus::NotInArchive ? FtpArchiveIsListedHeld(file)
                      : status == RCSStatus::Unknown && file.GetPrm().IsFtpRepository()
                          ? FtpArchiveAtWork(file.WorkFileName()) == FtpArchiveWork::Held
                          : false;
    if (!held || !PutBackAbandonedFtpArchive(file)) return held;
    file.UpdateStatus(false);
    return false;
}

bool Document::InUseElsewhere() const {
    return Fail(Concat("its archive ", ShownArchive(file),
                       " is in use: another workstation is changing it just now; try again in a moment"));
}

bool Document::IsArchived() const {
    if (IsHeldElsewhere()) return InUseElsewhere();
    if (file.Status() == RCSStatus::Unknown || IsUnreadableOnBranch()) return CannotReadArchive();
    if (file.Status() != RCSStatus::NotInArchive) return true;
    return Fail(files::Exists(file.WorkFileName()) ? file.GetStatus() + "; see 'orvane add'" : "no such file");
}

bool Document::IsUnreadableOnBranch() const {
    if (file.Status() != RCSStatus::NotInArchive || file.IsTrunk()) return false;
    return file.GetArchiveTime() != ArchiveTime::NoArchive && !file.ReadHeadRevisionInfo({});
}

bool Document::IsGone() const {
    return file.Status() == RCSStatus::Deleted && !file.IsAddedOnBranch();
}

bool Document::HoldsHiddenEdits() const {
    if (file.Status() != RCSStatus::Updated && !IsGone()) return false;
    return files::Exists(file.WorkFileName()) && !IsJustItsRevision();
}

std::optional<std::string> Document::UnfinishedRenameFrom() const {
    // The copy has no work file: no verb brings one while the rename has not ended.
    GnuRcsFileActions* actions = file.GetActions();
    if (file.Status() != RCSStatus::New || !actions) return std::nullopt;
    const std::optional<std::string> from = actions->RenamedFrom();
    const std::unique_ptr<RCSFile> old = from ? RCSFile::CreateRCSFile(*from) : nullptr;
    if (!old) return std::nullopt;
    old->UpdateStatusOfBound(false);
    // Once the old document has ended, the copy is the document; a kill just after left the note. An old archive
    // that an FTP server holds under its lock's name is being ended, or was left so by a rename cut short there.
    if (old->Status() == RCSStatus::Deleted) actions->EndRenamedFrom();
    const bool gone = old->Status() == RCSStatus::NotInArchive && !FtpArchiveIsListedHeld(*old);
    if (old->Status() == RCSStatus::Deleted || gone) return std::nullopt;
    return from;
}

bool Document::RefuseUnfinishedRename(const std::string& from) const {
    const std::string shown = ShownBeside(target, from);
    return Fail(Concat("is the new name that a rename of ", shown, " is giving it, which has not finished; ",
                       "if it was cut short, 'orvane rename ", shown, " ", target.shown, "' finishes it"));
}

bool Document::IsAlive(bool overWorkFile) const {
    if (!IsArchived()) return false;
    if (const std::optional<std::string> from = UnfinishedRenameFrom()) return RefuseUnfinishedRename(*from);
    if (file.Status() != RCSStatus::Deleted) {
        if (overWorkFile) return true;
        if (IsInTheWay()) return RefuseInTheWay();
        // Stored, the edits would go into another document than the one that they were made to.
        return !HoldsEditsOfRenamed() || Fail(Fate());
    }
    // Restored, a renamed one would be a second document beside the one that it became.
    if (RenamedTo(file)) return Fail(Fate());
    return Fail(file.GetStatus() + "; 'orvane add' restores it");
}

bool Document::IsInTheWay() const {
    const RCSStatus status = file.Status();
    if (status != RCSStatus::ModifiedUnlocked && status != RCSStatus::Updated) return false;
    // A record lost with the Orvane home takes an edited copy for such a file too: it is kept, and not checked in.
    return file.CheckedOutRevision().empty() && !file.IsLocked() && files::Exists(file.WorkFileName()) &&
           !IsJustItsRevision();
}

bool Document::RefuseInTheWay(std::string_view storeAnyway) const {
    return Fail(Concat("is in the way of the document of this name: it was never checked out here, so it is not taken "
                       "for a copy of it; move it aside, and 'orvane checkout ",
                       target.shown, "' brings the document", storeAnyway.empty() ? "" : ", or ", storeAnyway));
}

bool Document::IsNewUnderOldName() const {
    const std::string& base = file.CheckedOutRevision();
    return IsGone() && (base.empty() || base == file.GetHeadRevNum()) && files::Exists(file.WorkFileName()) &&
           RenamedTo(file) && !IsJustItsRevision();
}

bool Document::HoldsEditsOfRenamed() const {
    return !IsGone() && HoldsHiddenEdits() && CopyRenamedTo(file);
}

std::string Document::Fate() const {
    const bool gone = IsGone();
    const std::optional<std::string> renamed = gone ? RenamedTo(file) : CopyRenamedTo(file);
    const std::string shown = renamed ? ShownBeside(target, *renamed) : std::string();
    const std::string brings = Concat("'orvane checkout ", shown, "' brings it");
    // Till the user says what becomes of the copy, every verb that meets it says this, so it says how to end it too.
    if (!gone && renamed && HoldsHiddenEdits()) {
        return Concat("renamed to ", shown,
                      ", and a new document took its name; the changes here are not checked in; "
                      "they stay here: make them in ",
                      shown, " (", brings, ") and check that in; then 'orvane checkout -f ", target.shown,
                      "' brings the new document in their place");
    }
    if (IsNewUnderOldName()) {
        return Concat("renamed to ", shown, "; the file here is a new one, not a copy of it: 'orvane add ",
                      target.shown, "' makes it a new document");
    }
    if (!HoldsHiddenEdits()) return renamed ? Concat("renamed to ", shown, "; ", brings) : "removed";
    const std::string discard = Concat("'orvane remove -f ", target.shown, "'");
    if (!renamed) {
        return Concat("removed, and the changes here are not checked in; they stay here: 'orvane add ", target.shown,
                      "' restores it with them, and ", discard, " discards them");
    }
    return Concat("renamed to ", shown, ", and the changes here are not checked in; they stay here: make them in ",
                  shown, " (", brings, ") and check that in; then ", discard, " deletes this copy");
}

bool Document::IsNotBlocked() const {
    return !file.IsBlocked() || Fail("Blocked by " + file.GetLocker());
}

bool Document::IsNotEditedElsewhere() const {
    // With concurrent changes a lock on CVS is a "cvs edit", which no status shows; the editors are asked only here.
    if (TracksLocks()) return true;
    CvsUtils& connection = file.GetProjectData().prm.cvs;
    const std::string editors = connection.GetLocker(file.WorkFileName());
    return editors.empty() || editors == connection.CvsUserName() || Fail("Blocked by " + editors);
}

bool Document::HasEdits() const {
    return file.WorkFileHasEdits() && !file.DiffersOnlyInKeywordValues();
}

RCSStatus Document::Status() const {
    const RCSStatus status = file.Status();
    const bool modified = status == RCSStatus::Modified || status == RCSStatus::ModifiedUnlocked;
    // An older revision's copy differs from the head in more than its keywords' values, whatever it holds.
    if (!modified || !file.HasKeywords() || !ComesFromHead() || HasEdits()) return status;
    switch (file.LockState()) {
    case RCSLockState::LockedByUser: return RCSStatus::Locked;
    case RCSLockState::LockedByOther: return RCSStatus::Blocked;
    case RCSLockState::NotLocked: break;
    }
    return RCSStatus::Archived;
}

bool Document::IsJustItsRevision() const {
    return file.WorkFileIsItsRevision();
}

bool Document::MayDiscardWorkFile(bool force) const {
    return force || IsJustItsRevision() || Fail("has changes that are not checked in; -f discards them");
}

bool Document::ComesFromHead() const {
    // Without a record of where the work file came from, its mode and its time are all that can tell.
    if (!file.CheckedOutRevision().empty()) return file.CheckedOutRevision() == file.GetHeadRevNum();
    return !files::IsReadOnly(file.WorkFileName()) && files::ModifiedTime(file.WorkFileName()) >= file.GetHeadRevTime();
}

bool Document::CountAsMadeFromHead() const {
    // CVS has no record of a file in the way, whatever its time says: it has to be told that it is a copy now.
    if (ComesFromHead() && !(file.IsCvsRepository() && IsInTheWay())) return true;
    if (!file.IsCvsRepository()) {
        file.SetWorkingOnHead();
        return true;
    }
    // CVS keeps in its own records which revision a work file came from. Moved on to the head, they take the file for
    // a changed copy of it, which a commit stores; the file itself is not touched.
    if (!file.SetMerged()) {
        return Fail(Concat("cannot be recorded as a changed copy of revision ", file.GetHeadRevNum(),
                           " in the work folder's CVS/Entries: ", files::LastErrorText()));
    }
    file.SetWorkingOnHead();
    return true;
}

bool Document::CanCatchUp(bool force, std::string_view storeAnyway) const {
    return force || ComesFromHead() || IsJustItsRevision() || RefuseOlder(storeAnyway);
}

bool Document::IsUntouchedOldRevision() const {
    return !ComesFromHead() && files::Exists(file.WorkFileName()) && IsJustItsRevision();
}

bool Document::RefuseOlder(std::string_view storeAnyway) const {
    const std::string& head = file.GetHeadRevNum();
    const std::string older = Concat("has changes, but revision ", head, " is newer than what they were made to; ");
    if (file.IsBinary()) {
        return Fail(Concat(older, MergeByHand(head, head),
                           " and store the result with 'checkin -f', or discard them with "
                           "'checkout -f'"));
    }
    const std::string merge = Concat("merge them into it with 'orvane merge ", target.shown, "'");
    if (storeAnyway.empty()) return Fail(Concat(older, merge, ", or discard them with 'checkout -f'"));
    return Fail(Concat(older, merge, ", discard them with 'checkout -f', or ", storeAnyway));
}

std::string Document::MergeByHand(std::string_view changes, std::string_view revision) const {
    const std::string look =
        Concat(" by hand ('orvane checkout -r ", revision, " -o OUT ", target.shown, "' takes ", revision, " out)");
    if (file.IsBinary()) return Concat("Orvane merges only text, so make the changes of ", changes, " here", look);
    return Concat("Orvane cannot merge ", changes, " into it, so make its changes here", look);
}

bool Document::CanStore(std::string_view done) const {
    GnuRcsFileActions* actions = file.GetActions();
    const std::string why = actions ? actions->WhyNothingCanBeStored() : std::string();
    return why.empty() || Fail(Concat("cannot be ", done, ": its head ", why));
}

bool Document::Lock(bool force, std::string_view storeAnyway, bool storedAsItIs) const {
    if (!Permits(Right::Modify) || !IsAlive(storedAsItIs) || !IsNotBlocked()) return false;
    const auto needsHead = [&] { return !ComesFromHead() || !files::Exists(file.WorkFileName()); };

    const bool held = file.IsLocked();
    if (!held) {
        // Nor is a lock taken for edits that could not be checked in.
        if (!CanStore("locked") || !CanCatchUp(force, storeAnyway)) return false;
        // CVS locks only what is checked out.
        if (file.IsCvsRepository() && needsHead() && !RetrieveHead()) return false;
        const bool locked = Succeeded(file.SetLock(true, false));
        file.UpdateStatus(false);
        if (!locked) return IsNotBlocked() && IsNotEditedElsewhere() && CannotBe("locked");
    }
    // A lock that was held before stays held: the refusal changes nothing.
    const auto giveBack = [&] {
        if (!held) file.SetLock(false, true);
        return false;
    };
    // Only now can the head no longer move.
    if (!IsAlive(storedAsItIs) || !CanCatchUp(force, storeAnyway)) return giveBack();
    // Nor is a lock kept whose head cannot be brought: it would let the copy here be checked in over the head.
    if (needsHead()) return (RetrieveHead() || giveBack()) && IsNotBlocked();
    file.SetWorkFileRwMode(false, false);
    return true;
}

bool Document::LockForEditing(bool force) const {
    const bool held = file.IsLocked();
    if (!Lock(force)) return false;
    if (!held) Announce(Event::Lock);
    return true;
}

bool Document::IsResolved() const {
    if (file.Status() != RCSStatus::ModifiedMerge) return true;
    return Fail("still holds the conflicts that a merge marked in it, between lines that begin with <<<<<<< and "
                ">>>>>>>; resolve them and delete the marks, then try again");
}

bool Document::TracksLocks() const {
    return !file.IsCvsRepository() || file.GetWorkingMode() != WorkingMode::ConcurrentChanges;
}

bool Document::Replace(std::string_view revision) const {
    // CVS would merge what is there, so that has to go first; but not for a revision that cannot be had.
    if (file.IsCvsRepository() && file.WorkfileIsDiff()) {
        const Scratch trial = Scratch::NewFile("rev");
        if (!Succeeded(file.RetrieveRevision(revision, trial.Path())) || !ForceDeleteFile(file.WorkFileName()))
            return false;
    }
    return Succeeded(file.CheckOut({.revision = revision}));
}

bool Document::RetrieveHead() const {
    // A project that keeps no work files would take a checked-out one away again.
    const bool retrieved = Replace({}) && Succeeded(file.EnsureRetrieveHeadRevision());
    return retrieved || CannotBe("retrieved");
}

}  // namespace orvane::cli
