// A work file that holds an older revision's text, where nothing shows that it was made from the head: a copy put back
// from a backup is out of date, not an edit of the head.

#include <vector>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/TempFiles.h"
#include "runners/rcs/RevisionText.h"

namespace orvane {
namespace {

/// Enough for a backup of some weeks, few enough that a long history costs little: each is written out to be compared.
constexpr std::size_t MostOlderRevisions = 16;
/// Where each is a request to a server, and is asked only of a file whose time went back.
constexpr std::size_t MostOlderRevisionsAsked = 8;

/// Enough for every revision of a busy document that a workstation is likely to have held; the oldest go first.
constexpr std::size_t MostSeenCopies = 256;

/// The revision before `revision` on its line, then on the line that it grew from; empty before the first.
std::string PredecessorOf(std::string_view revision) {
    std::string previous = GetPrevRev(revision);
    if (!previous.empty() || IsTrunk(revision)) return previous;
    return GetTrunkOfBranch(revision, false);
}

bool IsPredecessorOf(std::string_view older, std::string_view revision) {
    for (std::string at = PredecessorOf(revision); !at.empty(); at = PredecessorOf(at)) {
        if (at == older) return true;
    }
    return false;
}

}  // namespace

void RCSFile::NoteSeenCopy() {
    if (checkedOutRevision_.empty()) return;
    const std::uint32_t archive = Checksum(archive_);
    const std::optional<files::Info> work = files::Examine(workFile_);
    if (!work || work->isFolder) return;
    // Those of another archive name are another history's, whose numbers are no longer this one's.
    if (seenCopiesOf_ != archive) seenCopies_.clear();
    seenCopiesOf_ = archive;
    for (const SeenCopy& seen : seenCopies_) {
        if (seen.revision == checkedOutRevision_ && seen.size == work->size) return;
    }
    const std::optional<std::string> digest = DigestOfFile(workFile_);
    if (!digest) return;
    if (seenCopies_.size() >= MostSeenCopies) seenCopies_.erase(seenCopies_.begin());
    seenCopies_.push_back({checkedOutRevision_, work->size, digest->substr(0, SeenCopy::Digits)});
    saveInfoToDisk = true;
}

std::string RCSFile::SeenCopyHeld(const files::Info& work) const {
    if (seenCopies_.empty() || seenCopiesOf_ != Checksum(archive_)) return {};
    std::optional<std::string> digest;
    for (auto seen = seenCopies_.rbegin(); seen != seenCopies_.rend(); ++seen) {
        // A copy of the head is no old copy, and one of another line not this line's.
        if (seen->size != work.size || !IsPredecessorOf(seen->revision, head_.revision)) continue;
        if (!digest) digest = DigestOfFile(workFile_);
        if (!digest) return {};
        if (digest->starts_with(seen->digest)) return seen->revision;
    }
    return {};
}

bool RCSFile::IsKnownMadeFromHead(const files::Info& work) const {
    // An edit made since the file was last seen to hold the head gives it that second or a later one; a copy put back
    // from a backup brings its old time, which may be that very second too. Within it, a file whose stamp has moved
    // since was written afterwards where its time is the moment of that change; one given a time of its own, or whose
    // rights or name changed after its last write, may be either. A record that kept no stamp tells nothing there.
    if (!IsRecordedAsMadeFromHead() || work.modified < sameTime_) return false;
    return work.modified > sameTime_ || !sameStamp_ || *sameStamp_ == files::Stamp(work) ||
           files::BearsTimeOfLastChange(work);
}

bool RCSFile::IsRecordedAsMadeFromHead() const {
    return checkedOutRevision_ == head_.revision && sameTime_ != 0;
}

bool RCSFile::HoldsOlderRevision(std::string_view revision) {
    if (!IsBinary()) return HoldsButForItsForm(revision);
    if (const std::optional<bool> holds = actions_->HoldsRevision(workFile_, revision)) return *holds;
    std::string path = GetScratchName("trt");
    const Scratch copy(path);
    return Succeeded(RetrieveTmpRevision(revision, path, false)) && RCSSetup::FilesAreSame(workFile_, path);
}

std::string RCSFile::OlderRevisionHeld() {
    const bool alive = archiveStatus_ == RCSStatus::Archived || archiveStatus_ == RCSStatus::Blocked ||
                       archiveStatus_ == RCSStatus::Locked;
    if (!actions_ || !alive || head_.revision.empty()) return {};
    const std::optional<files::Info> work = files::Examine(workFile_);
    if (!work || work->isFolder || IsKnownMadeFromHead(*work)) return {};
    if (olderHeld_.modified == work->modified && olderHeld_.stamp == files::Stamp(*work) &&
        olderHeld_.head == head_.revision) {
        return olderHeld_.revision;
    }

    olderHeld_ = {.modified = work->modified, .stamp = files::Stamp(*work), .head = head_.revision};
    // What was seen here tells a copy of any age at no cost; the repository is asked only where it does not.
    olderHeld_.revision = SeenCopyHeld(*work);
    if (!olderHeld_.revision.empty()) return olderHeld_.revision;

    std::vector<std::string> candidates;
    const std::string& recorded = checkedOutRevision_;
    if (!recorded.empty() && recorded != head_.revision) candidates.push_back(recorded);
    // A server would be asked for each, so there the head's predecessors are asked only of a copy that the record
    // belies: one recorded as made from the head that is not known to be so, which no later edit leaves; or of one
    // that no record names, as in a work folder carried to a new Orvane home, which would else be a file in the way.
    // CVS keeps a record of its own in the work folder; a file that it has none of is no copy that it made.
    const bool belied = IsRecordedAsMadeFromHead() || (recorded.empty() && !IsCvsRepository());
    const std::size_t most = GetPrm().IsRawRcsRepository() ? MostOlderRevisions
                             : belied                      ? candidates.size() + MostOlderRevisionsAsked
                                                           : candidates.size();
    for (std::string older = PredecessorOf(head_.revision); !older.empty() && candidates.size() < most;
         older = PredecessorOf(older)) {
        if (older != recorded) candidates.push_back(older);
    }
    olderHeld_.revision = FirstHeld(candidates);
    return olderHeld_.revision;
}

std::string RCSFile::FirstHeld(const std::vector<std::string>& revisions) {
    // One reading of the archive gives all texts that hold no keyword.
    if (const std::optional<std::vector<std::string>> texts = IsBinary() ? std::nullopt : StoredTexts(revisions)) {
        const std::optional<std::string> work = files::Read(workFile_);
        for (std::size_t index = 0; work && index < texts->size(); ++index) {
            if (rcs::SameButForKeywordValues(*work, (*texts)[index])) return revisions[index];
        }
        return {};
    }
    for (const std::string& revision : revisions) {
        if (HoldsOlderRevision(revision)) return revision;
    }
    return {};
}

bool RCSFile::IsFoundOldCopy() const {
    return !olderHeld_.revision.empty() && olderHeld_.revision == checkedOutRevision_ &&
           olderHeld_.head == head_.revision && olderHeld_.modified == workTime_.Time();
}

bool RCSFile::TakeAsOldCopy() {
    // A file that no record names is out of date as well where it holds an older revision, which the status does not
    // ask: it is no file of the user's own.
    const bool unrecorded = status_ == RCSStatus::Updated && checkedOutRevision_.empty();
    if (status_ != RCSStatus::Modified && status_ != RCSStatus::ModifiedUnlocked && !unrecorded) return false;
    const std::string older = OlderRevisionHeld();
    if (older.empty()) return false;
    SetCoNum(older);
    UpdateStatus(true);
    return true;
}

}  // namespace orvane
