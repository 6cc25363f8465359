#include "programs/orvane/Document.h"

#include "orvcore/projects/ProjectData.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "programs/orvane/Terminal.h"

namespace orvane::cli {
namespace {

/// Without a record of where the work file came from, its mode and its time are all that can tell.
bool ComesFromHead(const RCSFile& file) {
    if (!file.CheckedOutRevision().empty()) return file.CheckedOutRevision() == file.GetHeadRevNum();
    return !files::IsReadOnly(file.WorkFileName()) && files::ModifiedTime(file.WorkFileName()) >= file.GetHeadRevTime();
}

}  // namespace

bool Document::Tell(std::string_view text) const {
    Print(Concat(target.shown, ": ", text));
    return true;
}

bool Document::Fail(std::string_view reason) const {
    return cli::Fail(Concat(target.shown, ": ", reason));
}

bool Document::Permits(Right right) const {
    ProjectData& project = file.GetProjectData();
    return project.HasPermission(right) || Fail(project.GetProjectAccessError());
}

bool Document::IsArchived() const {
    if (file.Status() == RCSStatus::Unknown) return Fail("its archive cannot be read");
    if (file.Status() != RCSStatus::NotInArchive) return true;
    return Fail(files::Exists(file.WorkFileName()) ? file.GetStatus() + "; see 'orvane add'" : "no such file");
}

bool Document::IsAlive() const {
    return IsArchived() &&
           (file.Status() != RCSStatus::Deleted || Fail(file.GetStatus() + "; 'orvane add' restores it"));
}

bool Document::IsNotBlocked() const {
    return !file.IsBlocked() || Fail("Blocked by " + file.GetLocker());
}

bool Document::MayDiscardWorkFile(bool force) const {
    return force || !file.WorkFileHasEdits() || Fail("has changes that are not checked in; -f discards them");
}

bool Document::Lock(bool force) const {
    if (!Permits(Right::Modify) || !IsAlive() || !IsNotBlocked()) return false;
    const auto canCatchUp = [&] {
        if (force || ComesFromHead(file) || !file.WorkFileHasEdits()) return true;
        return Fail(Concat("has changes, but revision ", file.GetHeadRevNum(),
                           " is newer than what they were made to; merge them, or discard them with 'checkout -f'"));
    };

    if (!file.IsLocked()) {
        if (!canCatchUp()) return false;
        const bool locked = Succeeded(file.SetLock(true, false));
        file.UpdateStatus(false);
        if (!locked) return IsNotBlocked() && Fail("cannot be locked");
    }
    // Only now can the head no longer move.
    if (!IsAlive() || !canCatchUp()) {
        file.SetLock(false, true);
        return false;
    }
    if (!ComesFromHead(file) || !files::Exists(file.WorkFileName())) return RetrieveHead();
    file.SetWorkFileRwMode(false, false);
    return true;
}

bool Document::RetrieveHead() const {
    // A project that keeps no work files would take a checked-out one away again.
    const bool retrieved = Succeeded(file.CheckOut()) && Succeeded(file.EnsureRetrieveHeadRevision());
    return retrieved || Fail("cannot be retrieved");
}

}  // namespace orvane::cli
