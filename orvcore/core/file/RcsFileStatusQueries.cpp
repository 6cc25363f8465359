// What follows from the status, once it has been computed.

#include <algorithm>
#include <array>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Dates.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// The first `count` lines of a file, a very long one counting as several. Empty when the file cannot be read.
std::string ReadFirstLines(std::string_view path, std::size_t count) {
    // Bounds the read as well: 10 lines take at most 10240 bytes, however large the file is.
    constexpr std::size_t MaxLineLength = 1024;
    std::optional<File> file = File::Open(path);
    if (!file) return {};
    std::string text(std::min<std::uint64_t>(file->Size(), count * MaxLineLength), '\0');
    // Cuts the buffer to what was really read; a failed read leaves it empty.
    text.resize(file->Read(text).value_or(0));

    std::size_t end = 0;
    // Each round moves `end` past the next line feed, or 1024 bytes on if none comes sooner. For
    // "ab\ncd" the first round gives 3. The second finds no line feed and gives 1027, which ends
    // the loop, and `substr` cuts that back to the end of the text. Taking the minimum before
    // adding 1 keeps `npos` from wrapping round to 0.
    for (; count > 0 && end < text.size(); --count) end = std::min(text.find('\n', end), end + MaxLineLength - 1) + 1;
    return text.substr(0, end);
}

}  // namespace

// Takes any status, but the locker, the merge state and the answer about the branch are this
// file's own, whatever status is passed.
std::string RCSFile::GetStatus(RCSStatus status) const {
    switch (status) {
    case RCSStatus::NotInArchive: return Format(Text::StatusNotInArchive);
    case RCSStatus::Archived: return Format(Text::StatusArchived);
    case RCSStatus::Blocked: return Format(Text::StatusBlocked, locker_);
    case RCSStatus::Locked: return Format(Text::StatusLocked);
    case RCSStatus::Modified: return Format(Text::StatusModified);
    case RCSStatus::New: return Format(Text::StatusNew);
    case RCSStatus::Updated: return Format(Text::StatusUpdated);
    case RCSStatus::ModifiedUnlocked: return Format(Text::StatusModifiedUnlocked);
    case RCSStatus::Deleted: return Format(IsAddedOnBranch() ? Text::StatusAddedOnBranch : Text::StatusDeleted);
    case RCSStatus::ModifiedMerge: return Format(Text::StatusModifiedMerge, merges_->cvs.MergeStatusStr());
    case RCSStatus::Unknown: return Format(Text::StatusUnknown);
    }
    // Reached only by a number outside the enumeration, since every named value returns above.
    TraceAssertion("a saved record holds no known status");
    return Format(Text::StatusUnknown);
}

// The two enumerations number their values differently (Deleted is 8 in one and 1 in the other),
// so a status has to be mapped here and cannot be cast.
DisplayRCSStatus RCSFile::GetDisplayStatus() const {
    switch (status_) {
    case RCSStatus::NotInArchive: return DisplayRCSStatus::NotInArchive;
    case RCSStatus::Archived: return DisplayRCSStatus::Archived;
    case RCSStatus::Blocked: return DisplayRCSStatus::Blocked;
    case RCSStatus::Locked: return DisplayRCSStatus::Locked;
    case RCSStatus::Modified: return DisplayRCSStatus::Modified;
    case RCSStatus::New: return DisplayRCSStatus::New;
    case RCSStatus::Updated: return DisplayRCSStatus::Updated;
    case RCSStatus::ModifiedUnlocked: return DisplayRCSStatus::ModifiedUnlocked;
    case RCSStatus::Deleted: return IsAddedOnBranch() ? DisplayRCSStatus::AddedOnBranch : DisplayRCSStatus::Deleted;
    // One stored status becomes one of four in lists, depending on how the merge stands.
    case RCSStatus::ModifiedMerge: return GetDisplayStatus(GetCvsMergeStatus());
    case RCSStatus::Unknown: break;
    }
    return DisplayRCSStatus::Unknown;
}

DisplayRCSStatus RCSFile::GetDisplayStatus(MergeStatus status) {
    switch (status) {
    case MergeStatus::NotNeeded: return DisplayRCSStatus::MergeNotNeeded;
    case MergeStatus::Automatic: return DisplayRCSStatus::AutoMerge;
    case MergeStatus::Conflict: return DisplayRCSStatus::MergeConflict;
    case MergeStatus::Manual: return DisplayRCSStatus::ManualMerge;
    }
    return DisplayRCSStatus::Unknown;
}

// This is the head's time, or the work file's where IsModified held when UpdateStatusOfBound last
// ran.
std::string RCSFile::DisplayLastDate() const {
    return DisplayDate(statusTime_);
}

// Asks the archive's status, because `status_` no longer shows the lock once the work file
// differs: a locked file with edits has Modified there, but still Locked in `archiveStatus_`.
RCSLockState RCSFile::LockState() const {
    if (archiveStatus_ == RCSStatus::Locked) return RCSLockState::LockedByUser;
    return archiveStatus_ == RCSStatus::Blocked ? RCSLockState::LockedByOther : RCSLockState::NotLocked;
}

// A file that is not in the archive may be checked in, but has no revision that it could differ
// from.
bool RCSFile::IsModified() const {
    return status_ != RCSStatus::NotInArchive && MayCheckin(status_);
}

// Updated is left out even though such a work file may hold edits, since the archive has a newer
// revision than the one it was made from.
bool RCSFile::MayCheckin(RCSStatus status) {
    return status == RCSStatus::NotInArchive || status == RCSStatus::Modified ||
           status == RCSStatus::ModifiedUnlocked || status == RCSStatus::ModifiedMerge;
}

bool RCSFile::MayCheckout(RCSStatus status, bool exclusiveLocks) {
    switch (status) {
    case RCSStatus::Modified:
    case RCSStatus::New:
    case RCSStatus::Updated:
    case RCSStatus::ModifiedUnlocked:
    case RCSStatus::ModifiedMerge: return true;
    // With these two no difference from the head was found, so a check-out is allowed only under
    // exclusive locks.
    case RCSStatus::Archived:
    case RCSStatus::Locked: return exclusiveLocks;
    default: return false;
    }
}

// Deleted also stands for a file that was added on a branch, so the status alone is not enough to
// go by.
bool RCSFile::MayPermanentDelete() const {
    return status_ == RCSStatus::Deleted && IsTrunk() && !IsAddedOnBranch() && GetPrm().AdminSupported();
}

// In a CVS repository the mark of such a file is the project's initial revision; elsewhere it is a
// branch anchor, such as 1.5.2.0.
bool RCSFile::IsAddedOnBrRev(std::string_view revision) const {
    return IsCvsRepository() ? revision == GetProjectData().InitialRevNum() : IsAnchor(revision);
}

bool RCSFile::KeywordExpand() {
    if (!project_ || !GetPrm().keyExpand) return false;
    // The file is scanned once and the answer kept until `hasKeywords_` is emptied. The project's
    // setting is asked before that on each call, so a change to it counts at once.
    if (!hasKeywords_) hasKeywords_ = !IsBinary() && HasKeywords();
    return *hasKeywords_;
}

bool RCSFile::HasKeywords(std::string_view keyword) const {
    return HasKeywords(workFile_, keyword);
}

// A negative line count means no file has keywords, 0 means every file is taken to have them
// without being opened, and a positive one limits the scan to that many lines. A file that cannot
// be read then has none.
bool RCSFile::HasKeywords(std::string_view path, std::string_view keyword) const {
    constexpr std::array CommonKeywords{"Id", "Locker", "Header", "Revision", "Log"};
    const int lines = GetPrm().keywordScanLines;
    if (lines <= 0) return lines == 0;

    const std::string text = ReadFirstLines(path, static_cast<std::size_t>(lines));
    // Without a closing dollar sign the search finds a keyword both bare, as "$Id$", and expanded,
    // as "$Id: a.c 1.2 $".
    const auto holds = [&text](std::string_view name) { return Contains(text, Concat("$", name)); };
    return keyword.empty() ? std::ranges::any_of(CommonKeywords, holds) : holds(keyword);
}

std::string RCSFile::GetNormalState() const {
    return GetPrm().states.GetNormalState().value_or("");
}

}  // namespace orvane
