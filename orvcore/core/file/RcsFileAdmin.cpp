// Changes to what an archive says about its revisions, and to the archive as a whole.

#include <utility>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/setup/RcsSetup.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {

// Turns changes to descriptions, names and states into RCS options, which doAdmin hands to the
// back-end. Each such change either keeps the cached status or drops it, and where it is kept,
// changes to the head's state are copied into head_ by hand. MarkHeadRevision turns to a check-in
// where options on the present head are not enough. Locks, deletion and the log reach actions_ by
// other ways.
OperationReturnState RCSFile::SetLock(std::string_view branch, bool lock, bool updateStatus) {
    if (branch.empty()) return DoSetLock(lock, updateStatus, true);

    // The status is updated only once the file has its own branch back. It would take the other for a switch.
    const std::string own = std::exchange(branch_, std::string(branch));
    // With the state check off, the request goes to the back-end even if the file counts as
    // locked, so a lock already held does not end in AlreadyDone here.
    const OperationReturnState result = DoSetLock(lock, false, false, false);
    branch_ = own;
    if (updateStatus && Succeeded(result)) {
        UpdateStatus(false);
        SetWorkFileRwMode(false, false);
    }
    return result;
}

OperationReturnState RCSFile::doAdmin(std::string_view option1, std::string_view option2, bool keepStatus) {
    if (!actions_) return OperationReturnState::Failure;
    const OperationReturnState result = actions_->Admin(option1, option2);
    if (keepStatus) {
        ValidateStatus();
    } else {
        InvalidateStatus();
    }
    return result;
}

OperationReturnState RCSFile::SetDescription(std::string_view text) {
    return doAdmin("-t-" + ReplaceAll(text, "\r", ""), {}, false);
}

OperationReturnState RCSFile::SetRevDescription(std::string_view revision, std::string_view text) {
    // A text of nothing but line breaks gets the mark as well. For revision 1.2, "\r\nfix" gives
    // -m1.2:fix.
    const std::string_view message = TrimLeft(text, "\r\n");
    return doAdmin(Concat("-m", revision, ":", message.empty() ? EmptyDescrMark : message), {}, true);
}

OperationReturnState RCSFile::SetRevSymName(std::string_view revision, std::string_view name, bool move) {
    if (!Verify(!name.empty())) return OperationReturnState::Failure;
    // To RCS, -n with a bare name deletes that name, so an empty revision removes it whatever
    // `move` says. With a revision, -n refuses a name already in use, while -N moves it.
    if (revision.empty()) return doAdmin(Concat("-n", name), {}, true);
    return doAdmin(Concat(move ? "-N" : "-n", name, ":", revision), {}, true);
}

OperationReturnState RCSFile::SetRevState(std::string_view revision, std::string_view state) {
    const OperationReturnState result = doAdmin(Concat("-s", state, ":", revision), {}, true);
    if (Succeeded(result) && revision == head_.revision) head_.state = state;
    return result;
}

OperationReturnState RCSFile::MarkHeadRevision(std::string_view symbolicName, std::string_view state,
                                               std::string_view message, std::string_view revision) {
    if (revision.empty() && status_ != RCSStatus::Modified) {
        // RCS needs the dot to take the latest revision of a branch for a name, but not for a
        // state. On branch dev, name R1 and state Rel give -NR1:dev. and -sRel:dev; on the trunk
        // they give -NR1: and -sRel.
        const std::string head = IsTrunk() ? std::string() : branch_ + '.';
        const std::string line = IsTrunk() ? std::string() : ':' + branch_;
        const OperationReturnState result = doAdmin(symbolicName.empty() ? "" : Concat("-N", symbolicName, ":", head),
                                                    state.empty() ? "" : Concat("-s", state, line), true);
        if (Succeeded(result) && !state.empty()) head_.state = state;
        return result;
    }

    // A lock held beforehand is kept through the check-in; one taken only for it is given up with
    // it.
    const bool held = IsLocked();
    if (!held && !Succeeded(SetLock(true, false))) return OperationReturnState::Failure;
    return CheckIn(
        {.lock = held, .message = message, .symbolicName = symbolicName, .revision = revision, .state = state});
}

bool RCSFile::MarkAllRevisionsDead() {
    const bool read = GetRevisionInfo(
        [this](const RevisionInfo& info) { Verify(Succeeded(SetRevState(info.revision, SoftDeleteState))); },
        [this](std::string_view name, std::string_view) { Verify(Succeeded(SetRevSymName({}, name, false))); });
    // The two setters above keep the status, so it has to be dropped once they are through.
    InvalidateStatus();
    return read;
}

bool RCSFile::DeleteRcsFile() {
    const bool deleted = actions_ && actions_->DeleteArchive();
    InvalidateStatus();
    if (deleted) actions_->InvalidateFile(true);
    return deleted;
}

bool RCSFile::RemoveLockFile() {
    return actions_ && actions_->RemoveLockFile();
}

bool RCSFile::DisplayRlog(std::string_view outFile) {
    return actions_ && Succeeded(actions_->Rlog(outFile));
}

void RCSFile::DisplayHistory() {
    const std::string report = GetTempName("rlg");
    Verify(DisplayRlog(report));
    RCSSetup::TheSetup().LaunchUtility("RevisionHistory", {report, TitleName()});
}

}  // namespace orvane
