// Each driver calls the back-end and does the rest: line ends, the work file's mode, the cached head and the status.

#include <algorithm>

#include "orvcore/core/backend/ArchiveNameClaim.h"
#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/LineEnds.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Names.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/rcs/RevisionText.h"

namespace orvane {
namespace {

using enum OperationReturnState;

std::string LogMessage(std::string_view given, bool newArchive) {
    constexpr std::size_t UsualLimit = 1024;
    // As given, CRs too: stock tools keep them, and the message is the user's.
    std::string message(given);
    Verify(message.size() <= UsualLimit);
    if (!message.empty()) return message;
    return std::string(newArchive ? RCSFile::GetInitialRevisionDscr() : RCSFile::EmptyDescrMark);
}

/// An empty file at `path` for as long as the result lives.
Scratch MakePlaceholder(const std::string& path) {
    return CreateFolderOfFile(path) && files::Write(path, {}) ? Scratch(path) : Scratch();
}

/// Holds a flag up for as long as it lives.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

/// Whether an editor may have saved the work file during its check-in, so that it is not what was stored. False where
/// the check-in itself gives the file another time, and, where it gives the keywords other values, their text was the
/// same before.
bool MayHaveBeenSavedSince(RCSFile& file, const files::Info& before, const std::optional<std::string>& textBefore,
                           bool newArchive) {
    const std::optional<files::Info> now = files::Examine(file.WorkFileName());
    if (!now || (now->modified == before.modified && now->size == before.size)) return false;
    if (!file.GetPrm().IsRawRcsRepository() || file.GetPrm().coTimeMode == TimeMode::ArchiveTime) return false;
    if (file.IsBinary()) return true;
    if (newArchive) return false;
    if (!textBefore) return true;
    const std::optional<std::string> text = files::Read(file.WorkFileName());
    return text && !rcs::SameButForKeywordValues(*text, *textBefore);
}

/// Keeps other creators away from names alike to the archive's, once none is there: else nothing, and the user, where
/// asked, chose not to wait.
std::optional<ArchiveNameClaim> ClaimArchiveName(const std::string& archive) {
    for (;;) {
        ClaimHolder holder;
        std::optional<ArchiveNameClaim> claim = ArchiveNameClaim::Take(archive, &holder);
        if (claim) {
            const std::string alike = claim->NamedAlike();
            if (alike.empty()) return claim;
            TraceEvent("An archive of a name alike is there", alike);
            return std::nullopt;
        }
        // The claim is the creator's, who is named with the archive that it makes.
        const bool retry = files::LastError() == files::Error::AlreadyExists
                               ? Ask(Text::ArchiveInUseBy, archive, Claim::Describe(holder, GetNameOfPath(archive)))
                               : Ask(Text::CannotCreateLockFile, archive);
        if (!retry || RCSSetup::IsExternalUser()) return std::nullopt;
    }
}

}  // namespace

OperationReturnState RCSFile::DoCreate(const CreateRequest& request) {
    if (!actions_ || !actions_->CreateArchiveDir()) return Failure;
    // Held until the first revision has given the archive its name.
    std::optional<ArchiveNameClaim> claim;
    if (GetPrm().IsRawRcsRepository() || actions_->ReachesArchiveFolder()) {
        claim = ClaimArchiveName(archive_);
        if (!claim) return Failure;
    }
    if (!actions_->BeginCreate()) return Failure;
    struct Ending {
        GnuRcsFileActions& actions;
        ~Ending() { actions.EndCreate(); }
    } const ending{*actions_};

    InvalidateStatus();
    const std::time_t time = GetArchiveTime();
    const std::optional<HeadInfo> trunk = time == ArchiveTime::NoArchive ? std::nullopt : ReadHeadRevisionInfo({});
    const bool existed = trunk || (time != ArchiveTime::NoArchive && time != ArchiveTime::MustBeRead);
    const bool leftEmpty = trunk && trunk->revision.empty();
    // CVS brings a removed file back by adding it again, and refuses a live one itself.
    if (existed && !leftEmpty && !IsCvsRepository()) return Failure;

    status_ = archiveStatus_ = RCSStatus::NotInArchive;
    const bool resuming = leftEmpty && !IsCvsRepository();
    const OperationReturnState created = resuming ? AlreadyDone : actions_->CreateArchive(IsBinary(), false);
    if (created == Failure) {
        RemoveLockFile();
        return Failure;
    }

    const std::string revision = request.revision.empty() ? project_->InitialRevNum() : std::string(request.revision);
    if (!Succeeded(CheckInFirstRevision(request, revision))) {
        // Another user may have been quicker to fill the archive that this call made: only a fresh look can tell.
        InvalidateStatus();
        const bool ours =
            Succeeded(created) && !existed && ReadHeadRevisionInfo({}).value_or(HeadInfo{}).revision.empty();
        if (ours && IsTrunk()) DeleteRcsFile();
        return Failure;
    }
    if (!request.description.empty()) Verify(Succeeded(SetDescription(request.description)));

    const bool serverBranches = IsCvsRepository() || GetPrm().IsIisRepository();
    return IsTrunk() || serverBranches ? Success : GrowOwnBranch(request, revision);
}

void RCSFile::StageCreate(const CreateRequest& request) {
    // A first revision on the trunk, of text, is the common case; the rest waits for the disk as it goes.
    const bool filtered = FilterIsActive(FilterTypes::Create) || FilterIsActive(FilterTypes::CheckIn);
    if (!actions_ || filtered || status_ != RCSStatus::NotInArchive || standIn_ || !IsTrunk() || IsBinary()) return;
    if (!actions_->CreateArchiveDir()) return;
    const std::string revision = request.revision.empty() ? project_->InitialRevNum() : std::string(request.revision);
    std::string message;
    std::string state;
    actions_->StageFirstRevision(Completed(FirstRevisionRequest(request, revision), true, message, state));
}

CheckInRequest RCSFile::FirstRevisionRequest(const CreateRequest& request, std::string_view revision) const {
    return {.lock = request.lock,
            .message = request.message,
            .symbolicName = request.symbolicName,
            .revision = revision,
            .state = IsTrunk() ? std::string_view() : SoftDeleteState,
            .useFileTime = request.useFileTime};
}

OperationReturnState RCSFile::CheckInFirstRevision(const CreateRequest& request, std::string_view revision) {
    return CheckIn(FirstRevisionRequest(request, revision));
}

CheckInRequest RCSFile::Completed(CheckInRequest request, bool newArchive, std::string& message,
                                  std::string& state) const {
    message = LogMessage(request.message, newArchive);
    state = request.state.empty() ? GetNormalState() : std::string(request.state);
    request.message = message;
    request.state = state;
    return request;
}

OperationReturnState RCSFile::DoCheckIn(CheckInRequest request) {
    if (!actions_) return Failure;
    const bool newArchive = status_ == RCSStatus::NotInArchive && !standIn_;
    std::string message;
    std::string state;
    request = Completed(request, newArchive, message, state);
    const bool serverGrowsBranch = newArchive && (IsCvsRepository() || GetPrm().IsIisRepository());
    const bool makesHead =
        request.revision.empty() || (orvane::IsTrunk(request.revision) && (IsTrunk() || serverGrowsBranch));

    const std::string previous = head_.revision;
    const std::optional<files::Info> before = files::Examine(workFile_);
    // A check-in rewrites the values of keywords, so only the text tells whether someone saved the file meanwhile.
    const std::optional<std::string> textBefore =
        before && !newArchive && !IsBinary() && HasKeywords() ? files::Read(workFile_) : std::nullopt;
    const OperationReturnState result = CheckInWorkFile(request, newArchive);
    InvalidateStatus();
    if (!Succeeded(result)) {
        CleanUpAfterFailure(true);
        return result;
    }
    if (makesHead) {
        // The revision on top is this work file's own, unless another user's came first or an editor saved the file
        // since; both are told below.
        {
            const Raised settling(settlingCheckIn_);
            GetRcsStatus(false);
        }
        // Without the lock, another user's revision may be on top already.
        const bool overtaken = head_.author != actions_->GetUserName();
        if (overtaken && CompareRevNum(GetNextRev(previous), head_.revision) < 0) SetCoNum(GetNextRev(previous));
        const bool saved = !overtaken && before && MayHaveBeenSavedSince(*this, *before, textBefore, newArchive);
        if (saved) SetCoNum(head_.revision);
        AdoptWorkFileAsHead(!overtaken && !saved, request.lock);
    }
    // The check-in has told what its work file holds. One that failed leaves the intent to the next look at the head,
    // in case the revision was stored all the same.
    checkInIntent_.reset();
    SetWorkFileRwMode(false, true);
    return result;
}

OperationReturnState RCSFile::CheckInWorkFile(const CheckInRequest& request, bool newArchive) {
    const bool missing = !files::Exists(workFile_) && files::LastError() == files::Error::NotFound;
    const Scratch placeholder = missing ? MakePlaceholder(workFile_) : Scratch();
    const auto store = [&] {
        if (request.beforeStoring) {
            NoteCheckInIntent(!newArchive && request.revision.empty());
            request.beforeStoring();
        }
        return actions_->CheckIn(request, newArchive);
    };
    if (IsBinary()) return store();

    // The archive stores LF whatever the work file has. Work files with UNIX line ends are not given CR LF for the
    // check-in only to lose them again after it.
    const bool unixLineEnds = GetPrm().unixWorkFiles;
    const bool convert = !newArchive && !unixLineEnds;
    const Conversion toCrLf = convert ? ConvertLineEnds(workFile_, LineEnds::CrLf) : Conversion::NotNeeded;
    if (toCrLf == Conversion::Failed) return Failure;
    const OperationReturnState result = store();
    if (unixLineEnds && Succeeded(result)) Verify(ConvertLineEnds(workFile_, LineEnds::Lf) != Conversion::Failed);
    return result;
}

void RCSFile::AdoptWorkFileAsHead(bool isHead, bool locked, bool copyToCache, std::time_t writtenSince) {
    workTime_.Forget();
    if (isHead && headReadAt_ != 0) {
        if (copyToCache) {
            SetCacheFromWork(locked);
        } else {
            MarkWorkfileSame(head_.revision, writtenSince);
        }
    }
    UpdateStatus(true);
    DropUncachedCopy();
}

OperationReturnState RCSFile::DoCheckOut(CheckOutRequest request, bool updateStatus) {
    if (!actions_) return Failure;
    const bool toWorkFile = request.outFile.empty();
    const std::string target = toWorkFile ? workFile_ : std::string(request.outFile);
    const std::string folder = GetFolderOfPath(target);
    if (!folder.empty() && !InitDirectory(folder)) return Failure;

    if (request.expandKeywords && toWorkFile && GetPrm().sharedWorkFolderMode != SharedWorkFolderMode::None &&
        GetWorkingMode() != WorkingMode::ConcurrentChanges) {
        SetWorkFileRwAccess(true, false);
    }
    if (!GetPrm().keyExpand && (toWorkFile || IsInCacheDir(target))) request.expandKeywords = false;

    // A back-end leaves binary content alone whatever this says.
    request.unixLineEnds = request.unixLineEnds || GetPrm().unixWorkFiles;
    // What the check-out writes is dated at the earliest the second before it was written, which is after the head
    // was read, or else after this; a second more is left for the file system's coarser clock.
    const std::time_t writtenSince = (headReadAt_ != 0 ? std::min(headReadAt_, Now()) : Now()) - 2;
    if (const OperationReturnState result = actions_->CheckOut(request); !Succeeded(result)) {
        CleanUpAfterFailure(toWorkFile);
        return result;
    }
    if (!IsBinary() && request.unixLineEnds && !actions_->WritesUnixLineEnds()) {
        Verify(ConvertLineEnds(target, LineEnds::Lf) != Conversion::Failed);
    }

    if (toWorkFile) {
        FinishCheckOutToWorkFile(request, updateStatus, writtenSince);
    } else {
        if (request.changeLock) InvalidateStatus();
        files::SetReadOnly(target, !request.lock);
    }
    return Success;
}

void RCSFile::FinishCheckOutToWorkFile(const CheckOutRequest& request, bool updateStatus, std::time_t writtenSince) {
    workTime_.Forget();
    const std::optional<files::Info> settled =
        updateStatus ? SettleCheckOutOfKnownHead(request, writtenSince) : std::nullopt;
    if (updateStatus && !settled) {
        const std::string expected = head_.revision;
        InvalidateStatus();
        GetRcsStatus(true);
        // A head that has moved since the last look may have moved after the check-out, and CVS merges the head with
        // the user's edits: then the bytes must tell.
        const bool madeFromHead = request.revision.empty() && head_.revision == expected;
        if (madeFromHead && IsCvsRepository()) SetCoNum(head_.revision);
        // An older revision is out of date, and edits to it are edits of that revision, not of the head. CVS keeps
        // that record itself.
        if (!request.revision.empty() && !IsCvsRepository()) SetCoNum(CheckOutRevisionNumber(request.revision));
        // The archive can give the head again once it is needed, as for most files it never is.
        AdoptWorkFileAsHead(madeFromHead && !IsCvsRepository(), request.changeLock && request.lock, false,
                            writtenSince);
    }
    // The status knows only of a lock on the head. One on an older revision leaves the file writable all the same.
    const bool lockedElsewhere = request.changeLock && request.lock && !IsLocked();
    // A work file that is as read-only as it should be stays so, where nothing else is made of its mode.
    const ProjectPrm& prm = GetPrm();
    const bool modeIsRight = settled && settled->readOnly && !UserMayEdit() && !standIn_ &&
                             prm.WorkFileMethod == WorkFileHandling::ReadOnlyCopy && !HasReferenceFolder() &&
                             prm.sharedWorkFolderMode == SharedWorkFolderMode::None;
    if (!lockedElsewhere && !modeIsRight) SetWorkFileRwMode(false, false);
}

std::optional<files::Info> RCSFile::SettleCheckOutOfKnownHead(const CheckOutRequest& request,
                                                              std::time_t writtenSince) {
    const bool plain = request.revision.empty() && !request.changeLock && !IsCvsRepository();
    const bool alive = archiveStatus_ == RCSStatus::Archived || archiveStatus_ == RCSStatus::Locked ||
                       archiveStatus_ == RCSStatus::Blocked;
    if (!plain || !alive || !actions_ || headReadAt_ == 0 || restarted_) return std::nullopt;
    // A check-out that changes no lock leaves the archive alone, so one that still has the time it had when its head
    // was read is that archive, and the work file holds that head.
    actions_->InvalidateFile(false);
    if (const std::time_t time = GetArchiveTime(); !archiveTime_.Proves(time, SeenArchiveSize())) return std::nullopt;
    const std::optional<files::Info> work = files::Examine(workFile_);
    if (!work || !MayBeCheckedOutAt(work->modified, writtenSince)) return std::nullopt;
    SetCoNum(head_.revision);
    BypassListing();
    const WorkLook look = WorkLook::Of(*work);
    workTime_.Note(look.time, look.stamp, look.changed);
    // A time of this very second proves nothing yet: the bytes must tell.
    if (!workTime_.Proves(look.time, look.stamp)) return std::nullopt;
    same_ = true;
    sameTime_ = look.time;
    sameStamp_ = look.stamp;
    NoteSeenCopy();
    merges_->cvs.Invalidate();
    statusTime_ = head_.time;
    status_ = archiveStatus_;
    DropUncachedCopy();
    return work;
}

OperationReturnState RCSFile::DoSetLock(bool lock, bool updateStatus, bool checkState, bool mayQuickLock) {
    if (!actions_) return Failure;
    if (checkState && lock && IsLocked()) return AlreadyDone;
    if (checkState && lock && IsBlocked()) return Failure;

    using QuickLock = GnuRcsFileActions::QuickLock;
    const QuickLock quick = mayQuickLock && GetPrm().doQuickLock ? actions_->EditLocks(lock) : QuickLock::LeftToSetLock;
    const bool changed = quick == QuickLock::Done || Succeeded(actions_->SetLock(lock));
    InvalidateStatus();
    if (!changed) {
        CleanUpAfterFailure(true);
        return Failure;
    }
    if (updateStatus) {
        UpdateStatus(false);
        SetWorkFileRwMode(false, false);
    }
    return Success;
}

OperationReturnState RCSFile::DoSoftDelete(bool remove, std::string_view message) {
    const OperationReturnState result = actions_->SoftDelete(remove, message);
    InvalidateStatus();
    return result;
}

OperationReturnState RCSFile::DoRename(std::string_view newName, bool deleteOldWorkFile) {
    // A back-end may give this object the new name.
    const std::string oldName = workFile_;
    // A name alike is the same name to the repository, whose archive moves to the new spelling.
    const bool caseOnly = NameKey(newName) == NameKey(oldName);
    if (const OperationReturnState result = actions_->Rename(newName, caseOnly); !Succeeded(result)) return result;

    if (caseOnly) {
        setWorkFileName(newName);
        archive_ = GetRCSName(newName);
    } else {
        if (deleteOldWorkFile) ForceDeleteFile(oldName);
        RCSFile(workFile_ == oldName ? newName : oldName).InvalidateStatus();
    }
    InvalidateStatus();
    return Success;
}

}  // namespace orvane
