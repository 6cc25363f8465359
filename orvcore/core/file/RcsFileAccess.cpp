// A work file shows by its mode whether the user may edit it, or gives way to a link to its reference copy.

#include "orvcore/core/file/NtfsHelper.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/util/PathUtils.h"
#include "platform/DesktopEntry.h"
#include "platform/Files.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr std::string_view Everyone = "Everyone";

// The helper reports success as 0. Any other status is traced and turned into false, but the
// callers here go on regardless.
bool HelperSucceeded(int status) {
    TraceEvent("Status", std::to_string(status));
    return Verify(status == 0);
}

bool CNTFS_SetFullAccessForUserOnly(std::string_view path, std::string_view user) {
    const TraceFunction trace("CNTFS_SetFullAccessForUserOnly");
    TraceEvent("Path", path);
    TraceEvent("UserName", user);
    return HelperSucceeded(Installed<NtfsHelper>().SetFullAccessForUserOnly(path, user));
}

bool CNTFS_SetReadOnlyForEveryone(std::string_view path) {
    const TraceFunction trace("CNTFS_SetReadOnlyForEveryone");
    TraceEvent("Path", path);
    return HelperSucceeded(Installed<NtfsHelper>().SetReadOnlyForEveryone(path));
}

// Returns false when there is no reference path or a step fails, so a caller can hold back from
// deleting the work file.
bool CreateShadowLink(std::string_view work, const std::string& reference) {
    const std::string link = RCSFile::ShadowLinkOf(work);
    return Verify(!reference.empty() && CreateFolderOfFile(link) &&
                  CreateLinkToFile(link, reference, "Orvane Shadow Link"));
}

}  // namespace

// The suffix is added after the full name, so main.c gives main.c.lnk and main.h gives main.h.lnk,
// and the two never share a link.
std::string RCSFile::ShadowLinkOf(std::string_view work) {
    return Concat(work, ".lnk");
}

void RCSFile::RemoveLinkToReference() {
    ForceDeleteFile(ShadowLinkOf(workFile_));
}

bool RCSFile::HasReferenceFolder() const {
    return !GetPrm().refFolder.RefFolder.empty();
}

// Either condition is enough: a lock, or a working mode in which changes are made without one.
bool RCSFile::UserMayEdit() {
    return IsLocked() || GetWorkingMode() == WorkingMode::ConcurrentChanges;
}

void RCSFile::SetWorkFileRwAccess(bool writable, bool openForEveryone) {
    const bool byPermissions = GetPrm().sharedWorkFolderMode == SharedWorkFolderMode::NtfsPermissions;
    if (openForEveryone && Verify(!byPermissions)) CNTFS_SetFullAccessForUserOnly(workFile_, Everyone);

    const bool blocked = status_ == RCSStatus::Blocked;
    // Permissions are widened before the read-only flag is set and narrowed only after it. A
    // locked file outside ConcurrentChanges goes to netUsername alone. A blocked file that is not
    // writable is opened to Everyone, still gets the read-only flag, and skips the narrowing at
    // the end.
    if (byPermissions && (writable || blocked)) {
        const bool forUserOnly = writable && GetWorkingMode() != WorkingMode::ConcurrentChanges;
        CNTFS_SetFullAccessForUserOnly(workFile_, forUserOnly ? GetPrm().netUsername : Everyone);
    }
    std::optional<files::ModeChange> change;
    Verify(files::SetReadOnly(workFile_, !writable, change));
    if (change) CarryProofOverModeChange(*change);
    if (byPermissions && !writable && !blocked) CNTFS_SetReadOnlyForEveryone(workFile_);
}

void RCSFile::CarryProofOverModeChange(const files::ModeChange& change) {
    // What proved the file just before its mode changed proves it just after, with its new stamp.
    const WorkLook before = WorkLook::Of(change.before);
    const WorkLook after = WorkLook::Of(change.after);
    // A different time means more than the mode changed, so the earlier proof must not be carried
    // over.
    if (after.time != before.time) return;
    if (workTime_.Proves(before.time, before.stamp)) workTime_.Note(after.time, after.stamp, after.changed);
    // Time and stamp must both match the look before the change. Otherwise the remembered state
    // was already out of date, and a new stamp would make it seem current.
    if (sameTime_ == before.time && sameStamp_ == before.stamp) sameStamp_ = after.stamp;
}

void RCSFile::SetWorkFileRwMode(bool touch, bool forceReferenceCopy) {
    if (standIn_) return;
    const std::string reference = HasReferenceFolder() ? Work2Reference(!forceReferenceCopy) : std::string();
    const WorkFileHandling method = GetPrm().WorkFileMethod;
    const bool editable = UserMayEdit();

    if (editable && method == WorkFileHandling::ShadowLink) RemoveLinkToReference();
    // A work file with edits is never deleted here, whatever the method; it stays and becomes
    // read-only.
    if (!editable && method != WorkFileHandling::ReadOnlyCopy && !WorkFileHasEdits()) {
        // For ShadowLink the file goes only once its link exists. If the link fails, control falls
        // through and the file stays as a read-only copy.
        if (method == WorkFileHandling::Removed || CreateShadowLink(workFile_, reference)) {
            ForceDeleteFile(workFile_);
            return;
        }
    }
    // Touching comes before the mode change, so the looks before and after that change share the
    // new time and the proof can be carried over.
    if (touch) Verify(files::Touch(workFile_));
    SetWorkFileRwAccess(editable, false);
}

void RCSFile::CleanUpAfterFailure(bool workFileTouched) {
    RemoveLockFile();
    // A file that never reached an archive is the user's own, and keeps its mode.
    if (workFileTouched && !standIn_ && status_ != RCSStatus::NotInArchive) SetWorkFileRwAccess(UserMayEdit(), false);
}

void RCSFile::SetWorkfileMode() {
    RemoveLinkToReference();
    // Unlike in SetWorkFileRwMode, edits alone are enough to leave the file writable here.
    if (WorkfileIsDiff() || UserMayEdit() || WorkFileHasEdits()) {
        files::SetReadOnly(workFile_, false);
        return;
    }
    switch (GetPrm().WorkFileMethod) {
    case WorkFileHandling::ReadOnlyCopy: Verify(Succeeded(RetrieveHeadRevision())); break;
    case WorkFileHandling::Removed: Verify(ForceDeleteFile(workFile_) && CreateFolderOfFile(workFile_)); break;
    case WorkFileHandling::ShadowLink:
        CreateShadowLink(workFile_, HasReferenceFolder() ? Work2Reference(true) : std::string());
        break;
    }
}

OperationReturnState RCSFile::SetWorkFile(std::string_view source, bool move) {
    const auto place = move ? files::Move : files::Copy;
    // An earlier work file may have been left read-only by SetWorkFileRwAccess, so the replacement
    // has to be allowed to overwrite one.
    if (!InitDirectory(WorkFilePath()) || !place(source, workFile_, files::Existing::ReplaceReadOnly)) {
        return OperationReturnState::Failure;
    }
    // The time must be final before the file is marked as same. The later call passes false for
    // touch so that it does not move again.
    if (GetPrm().coTimeMode == TimeMode::CurrentTime) Verify(files::Touch(workFile_));
    MarkWorkfileSame();
    // This may delete the file just placed, or swap it for a link, when the user may not edit it.
    // The result is still Success.
    SetWorkFileRwMode(false, false);
    return OperationReturnState::Success;
}

}  // namespace orvane
