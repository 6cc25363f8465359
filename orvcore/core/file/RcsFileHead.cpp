// What the archive says about its head, and the cached copy of that revision.

#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "orvcore/core/backend/RawRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Checksum.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/rcs/RevisionText.h"

namespace orvane {

std::time_t RCSFile::GetArchiveTime() {
    return actions_ ? actions_->GetArchiveTime() : ArchiveTime::CannotTell;
}

std::optional<std::uint64_t> RCSFile::SeenArchiveSize() const {
    return actions_ ? actions_->SeenArchiveSize() : std::nullopt;
}

void RCSFile::InvalidateStatus() {
    archiveTime_.Forget();
    DropListedTimes();
}

void RCSFile::ValidateStatus() {
    // What had to be read again before the change still has to be.
    if (archiveTime_.Stored() == 0 || !actions_) {
        InvalidateStatus();
        return;
    }
    actions_->InvalidateFile(false);
    const std::time_t time = GetArchiveTime();
    archiveTime_.Note(time, SeenArchiveSize());
}

bool RCSFile::HeadIsRecent() const {
    return headReadAt_ != 0 && std::abs(Now() - headReadAt_) < GetPrm().infoCacheTimeout;
}

std::optional<HeadInfo> RCSFile::ReadHeadRevisionInfo() {
    if (!actions_) return std::nullopt;
    LsFileCache::TraceEvent("GetHead", archive_);
    ArchiveFacts facts{binary_.value_or(false), description_};
    std::optional<HeadInfo> head = actions_->GetHeadInfo(facts);
    Verify(head || !IsTrunk());
    if (head) {
        binary_ = facts.binary;
        description_ = TrimRight(facts.description, "\r\n");  // RCS ends it with a line feed.
    }
    return head;
}

std::optional<HeadInfo> RCSFile::ReadHeadRevisionInfo(std::string_view branch) {
    const std::string own = std::exchange(branch_, std::string(branch));
    std::optional<HeadInfo> head = ReadHeadRevisionInfo();
    branch_ = own;
    return head;
}

std::optional<HeadInfo> RCSFile::GetHeadRevisionInfo() {
    if (HeadIsRecent()) return head_;
    std::optional<HeadInfo> head = ReadHeadRevisionInfo();
    if (!head) return std::nullopt;
    UpdateHeadInfo(*head);
    // A head's date says nothing of later changes to the archive, so it needs no second to pass.
    if (actions_->ArchiveTimeFromHead()) archiveTime_.Restore(head->time);
    return head;
}

std::optional<HeadInfo> RCSFile::GetHeadRevisionInfo(std::string_view branch) {
    return branch == branch_ ? GetHeadRevisionInfo() : ReadHeadRevisionInfo(branch);
}

std::string RCSFile::ReadHeadRevisionNum() {
    return GetHeadRevisionInfo().value_or(HeadInfo{}).revision;
}

int RCSFile::CompareHeadRevNum(const RCSFile& a, const RCSFile& b) {
    return CompareRevNum(a.head_.revision, b.head_.revision);
}

void RCSFile::UpdateHeadInfo(const HeadInfo& head) {
    // Whatever the work file was compared with, it was not this head.
    if (head.revision != head_.revision) workTime_.Doubt();
    const bool checkedInHere = CheckedInSinceRecord(head);
    const std::string recorded = checkedOutRevision_;
    head_ = head;
    headReadAt_ = Now();
    if (checkedInHere) {
        // Only a work file that still holds that revision, or the intent that the check-in noted here, proves that it
        // was checked in from here: the same user may have checked it in from another work folder, and edits made
        // here were then made to the older revision.
        SetCoNum(head.revision);
        if (!settlingCheckIn_ && WorkFileHasEdits()) {
            const std::optional<std::string> stored = StoredTextOf(head.revision);
            const std::optional<std::string> work = stored ? files::Read(workFile_) : std::nullopt;
            // The check-in may have ended before it gave the work file the values of its keywords or its line ends;
            // or the user has edited on since, which is an edit of that revision.
            unfinishedCheckIn_ = work && rcs::SameButForKeywordValues(*work, *stored);
            if (!unfinishedCheckIn_ && !(stored && StoredWhatItMeantTo(*stored))) SetCoNum(recorded);
        }
    }
    // Judged: the record saved next no longer needs it.
    if (checkInIntent_ && !settlingCheckIn_) {
        checkInIntent_.reset();
        saveInfoToDisk = true;
    }

    locker_ = head.author;
    if (head.revision.empty()) {
        archiveStatus_ = RCSStatus::NotInArchive;  // All that an interrupted creation left.
    } else if (head.state == SoftDeleteState) {
        archiveStatus_ = RCSStatus::Deleted;
    } else if (head.locker.empty()) {
        archiveStatus_ = RCSStatus::Archived;
    } else {
        locker_ = head.locker;
        archiveStatus_ = actions_ && locker_ == actions_->GetUserName() ? RCSStatus::Locked : RCSStatus::Blocked;
    }
}

bool RCSFile::CheckedInSinceRecord(const HeadInfo& head) const {
    // The work file was made from the head and the user held its lock, or a check-in from here noted that it set out
    // from it, so the one revision on top of it that is the user's own was checked in from here, by a check-in that
    // ended before it could say so.
    const std::string& recorded = head_.revision;
    if (!actions_ || recorded.empty() || checkedOutRevision_ != recorded) return false;
    const std::string user = actions_->GetUserName();
    const bool setOutFromIt = head_.locker == user || (checkInIntent_ && checkInIntent_->base == recorded);
    return setOutFromIt && head.author == user && head.revision == GetNextRev(recorded);
}

bool RCSFile::HoldsButForItsForm(std::string_view revision) {
    const std::optional<std::string> work = files::Read(workFile_);
    if (!work) return false;
    const std::optional<std::string> stored = StoredTextOf(revision);
    return stored && rcs::SameButForKeywordValues(*work, *stored);
}

std::optional<std::string> RCSFile::StoredTextOf(std::string_view revision) {
    if (IsBinary() || !actions_) return std::nullopt;
    std::string path = GetScratchName("trt");
    const Scratch copy(path);
    if (!Succeeded(RetrieveTmpRevision(revision, path, false))) return std::nullopt;
    return files::Read(path);
}

void RCSFile::NoteCheckInIntent(bool onTopOfBase) {
    checkInIntent_.reset();
    // Only a text's next revision on top of the one that its work file was made from is known by it afterwards.
    if (!onTopOfBase || IsBinary() || checkedOutRevision_.empty()) return;
    const std::optional<std::string> given = files::Read(workFile_);
    if (!given) return;
    ContentDigest digest;
    digest.Add(rcs::WithoutItsForm(*given));
    checkInIntent_ = CheckInIntent{checkedOutRevision_, digest.Finish()};
}

bool RCSFile::StoredWhatItMeantTo(std::string_view stored) const {
    if (!checkInIntent_) return false;
    ContentDigest digest;
    digest.Add(rcs::WithoutItsForm(stored));
    return digest.Finish() == checkInIntent_->digest;
}

bool RCSFile::FinishInterruptedCheckIn() {
    if (!std::exchange(unfinishedCheckIn_, false) || !HoldsButForItsForm(checkedOutRevision_)) return false;
    TraceEvent("given its revision's form after an interrupted check-in", workFile_);
    if (Succeeded(RetrieveHeadRevision(workFile_))) MarkWorkfileSame();
    SetWorkFileRwMode(false, false);
    return true;
}

bool RCSFile::FinishInterruptedAdd() {
    if (!checkedOutRevision_.empty() || !actions_ || head_.author != actions_->GetUserName()) return false;
    if (!HoldsButForItsForm(head_.revision)) return false;
    TraceEvent("given its revision's form after an interrupted add", workFile_);
    SetCoNum(head_.revision);
    if (Succeeded(RetrieveHeadRevision(workFile_))) MarkWorkfileSame();
    SetWorkFileRwMode(false, false);
    return true;
}

bool RCSFile::GetRcsStatus(bool checkCachedHead) {
    if (!RawRcsFileActions::UseImprovedCheckTime() && HeadIsRecent()) return false;

    const std::time_t time = GetArchiveTime();
    if (time == ArchiveTime::NoArchive) {
        archiveStatus_ = RCSStatus::NotInArchive;
        archiveTime_.Forget();
        return false;
    }
    if (time == ArchiveTime::CannotTell) {
        archiveStatus_ = RCSStatus::Unknown;
        InvalidateStatus();
        return false;
    }
    // An archive cut short, or put back from elsewhere, may have been given its old time; its size then tells.
    if (!archiveTime_.Proves(time, SeenArchiveSize())) return ReadChangedArchive(time, checkCachedHead);
    // A head that could not be read is never taken from a record: the archive may have been put back whole since, with
    // the time that it had when it was damaged.
    if (archiveStatus_ == RCSStatus::Unknown) return ReadChangedArchive(time, checkCachedHead);

    const bool userBecameLocker = IsBlocked() && locker_ == actions_->GetUserName();
    if (userBecameLocker) archiveStatus_ = RCSStatus::Locked;
    return userBecameLocker;
}

bool RCSFile::ReadChangedArchive(std::time_t archiveTime, bool checkCachedHead) {
    if (LsFileCache::cashAllEvents) {
        LsFileCache::TraceEvent(fmt::format("GetRcsStatus of {} RCSFileTime = {} , GetArchiveTime() = {}\n", archive_,
                                            archiveTime_.Time(), archiveTime));
    }
    archiveTime_.Note(archiveTime, SeenArchiveSize());
    headReadAt_ = 0;
    if (GetHeadRevisionInfo()) {
        if (checkCachedHead) cachedHead_.Revalidate(head_.revision, head_.time, IsBinary(), archiveTime_.Stored());
        return true;
    }

    archiveStatus_ = IsTrunk() ? RCSStatus::Unknown : RCSStatus::NotInArchive;
    if (archiveTime == ArchiveTime::MustBeRead || !File::Open(archive_)) InvalidateStatus();
    return false;
}

void RCSFile::SetQuickHeadInfo(const HeadInfo& head, bool binary, std::time_t archiveTime) {
    if (!checkedOutRevision_.empty() && checkedOutRevision_ != head.revision) {
        headReadAt_ = 0;
        return;
    }
    binary_ = binary;
    UpdateHeadInfo(head);
    archiveTime_.Note(archiveTime);
}

void RCSFile::SetQuickCvsHeadInfo(const HeadInfo& head, bool binary, std::time_t archiveTime) {
    SetQuickHeadInfo(head, binary, archiveTime);
    if (archiveStatus_ == RCSStatus::Deleted) return;
    SetCacheFromWork(false);
    UpdateStatus(true);
    DropUncachedCopy();
    if (GetWorkingMode() != WorkingMode::ConcurrentChanges) SetWorkFileRwMode(false, false);
}

std::string RCSFile::GetHeadRevision() {
    std::string copy = cachedHead_.GetHeadFile(*this, IsLocked());
    Verify(!copy.empty());
    return copy;
}

std::string RCSFile::GetCacheHeadName(bool mustExist) const {
    std::string copy = cachedHead_.GetHeadName();
    return mustExist && !files::Exists(copy) ? std::string() : copy;
}

void RCSFile::SetCacheFromWork(bool locked) {
    if (!cachedHead_.Refresh(*this, locked, true).empty()) MarkWorkfileSame();
}

void RCSFile::DropUncachedCopy() {
    if (!GetPrm().cacheHeadRevision) InvalidateCache();
}

}  // namespace orvane
