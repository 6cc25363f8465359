// The status: what the archive says, held against the work file.

#include <memory>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/binary/SideFolder.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/file/SetAside.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/rcs/RevisionText.h"

namespace orvane {
namespace {

/// The times of work files, for the whole process. It has parameters of its own because it outlives every project.
struct WorkFolderListings {
    static constexpr int TimeoutSeconds = 2;
    ProjectPrm prm;
    WinFsLsFileCache cache{prm, TimeoutSeconds};
};

WinFsLsFileCache& WorkFolders() {
    // Kept to the end of the process, which lets go of its memory at once: freeing the listings of a large tree one by
    // one would only hold up its exit.
    static WorkFolderListings& listings = *new WorkFolderListings;
    return listings.cache;
}

/// Whether the work file holds the text of `revision` but for the values of keywords and line ends, as read in
/// memory. For when the revision cannot be written out to be compared, as on a full disk; false where the back-end
/// cannot give the text so.
bool HoldsStoredText(RCSFile& file, std::string_view revision) {
    if (file.IsBinary()) return false;
    const std::optional<std::vector<std::string>> texts = file.StoredTexts({std::string(revision)});
    const std::optional<std::string> work =
        texts && texts->size() == 1 ? files::Read(file.WorkFileName()) : std::nullopt;
    return work && rcs::SameButForKeywordValues(*work, texts->front());
}

bool IsAlive(RCSStatus archiveStatus) {
    return archiveStatus == RCSStatus::Archived || archiveStatus == RCSStatus::Blocked ||
           archiveStatus == RCSStatus::Locked;
}

}  // namespace

void RCSFile::ResetWorkFolderListings() {
    WorkFolders().SetMayInvalidate(false);
    WorkFolders().SetMayInvalidate(true);
}

void RCSFile::NoteWorkFolderListing(std::string_view folder, const std::vector<files::Entry>& entries) {
    if (useImprovedCheckTimeLocal) WorkFolders().Note(folder, entries);
}

void RCSFile::NoteWorkFolderListing(std::string_view folder, WinFsLsFileCache::Noted&& noted) {
    if (useImprovedCheckTimeLocal) WorkFolders().Note(folder, std::move(noted));
}

void RCSFile::DropListedTimes() {
    headReadAt_ = 0;
    cachedHead_.Doubt();
    if (actions_) actions_->InvalidateFile(false);
    BypassListing();
}

void RCSFile::BypassListing() {
    bypassListing_ = true;
    WorkFolders().InvalidateFile(workFile_, false);
}

// A listing that has gone stale is not made again for one file: listing a folder looks at every file in it, and an
// operation on each file of a large folder, one after another, would list it again and again.
std::pair<WorkLook, bool> RCSFile::LookUpListedWork() {
    if (!useImprovedCheckTimeLocal || bypassListing_) return {{LsFileCache::CannotTell}, true};
    const auto [folder, name] = SplitPathView(workFile_);
    WorkLook work;
    std::time_t aside = 0;
    std::tie(work.time, aside) = WorkFolders().Lookup(folder, name, SetAside::Suffix, &work.stamp);
    return {work, aside != LsFileCache::NoSuchFile};
}

WorkLook RCSFile::LookAtWorkFile() const {
    const std::optional<files::Info> work = files::Examine(workFile_);
    return work ? WorkLook::Of(*work) : WorkLook{};
}

void RCSFile::UpdateStatus(bool useCaches) {
    if (IsFileNameValid(false)) VerifyProject(false);
    UpdateStatusOfBound(useCaches);
}

void RCSFile::UpdateStatusOfBound(bool useCaches) {
    if (!IsFileNameValid(false)) {
        archiveStatus_ = RCSStatus::Unknown;
        return;
    }
    if (!useCaches) DropListedTimes();
    // What a killed command was writing beside work files or archives went at the start of this process, from the
    // folders its journal names; a process that runs long looks again now and then.
    RemoveScratchOfEndedProcessesNowAndThen();

    bool archiveChanged = false;
    if (actions_ && GetProjectData().HasPermission(UserGroup::GroupPermissions::Read)) {
        archiveChanged = GetRcsStatus(true);
        FollowBinaryFlag();
        // And what it was staging in a binary archive's side folder, which a status does not open.
        if (IsBinary() && actions_->UseLockFile()) SideFolder::RemoveScratchOfEndedProcesses(archive_);
    } else {
        archiveStatus_ = RCSStatus::Unknown;
        archiveTime_.Forget();
    }
    // An operation that died may have left the work file set aside.
    const auto [listed, mayHaveSetAside] = LookUpListedWork();
    if (mayHaveSetAside) TakeBackSetAsideWork();
    statusTime_ = head_.time;
    const bool conflicted = status_ == RCSStatus::ModifiedMerge;
    status_ = IsAlive(archiveStatus_) ? StatusOfWorkFile(archiveChanged, mayHaveSetAside ? WorkLook{} : listed)
                                      : archiveStatus_;
    if (conflicted) KeepMergeConflict(true);
    if (IsModified()) statusTime_ = workTime_.Time();
}

void RCSFile::DoubtCopiesAfterRestart() {
    restarted_ = true;
    InvalidateCache();
}

bool RCSFile::LostContentInRestart(const WorkLook& work) {
    if (!std::exchange(restarted_, false)) return false;
    const bool vouchedFor = same_ && workTime_.Time() == work.time && checkedOutRevision_ == head_.revision;
    const SeenTime recorded = workTime_;
    workTime_.Doubt();
    if (!vouchedFor || !UntouchedSince(recorded)) return false;
    CompareWithHead(work);
    return !same_;
}

bool RCSFile::UntouchedSince(const SeenTime& recorded) const {
    // What a power cut leaves of a file is the file as it was at some moment before the cut, so its change time is at
    // most the one recorded. Any write since, even one that keeps the length and puts the time back, moves it later.
    // A record that holds only the stamp, as an earlier build wrote it, tells an untouched file by that alone.
    const std::optional<files::Info> now = files::Examine(workFile_);
    if (!now) return false;
    const std::uint64_t changed = recorded.SeenChange();
    if (changed != 0 && now->changed != 0) return now->changed <= changed;
    return recorded.SeenSize() == files::Stamp(*now);
}

RCSStatus RCSFile::StatusOfWorkFile(bool archiveChanged, const WorkLook& listed) {
    const WorkLook work = listed.time > 0 && !bypassListing_ ? listed : LookAtWorkFile();
    if (work.time == 0) {
        return GetPrm().WorkFileMethod == WorkFileHandling::ReadOnlyCopy ? RCSStatus::New : archiveStatus_;
    }

    if (LostContentInRestart(work)) {
        TraceEvent("made again after a restart", workFile_);
        if (Succeeded(RetrieveHeadRevision(workFile_))) MarkWorkfileSame();
        SetWorkFileRwMode(false, false);
        return StatusOfWorkFile(false, {});
    }
    if (FinishInterruptedCheckIn()) return StatusOfWorkFile(false, {});
    const bool compared = archiveChanged || !workTime_.Proves(work.time, work.stamp);
    if (compared) CompareWithHead(work);
    merges_->cvs.Invalidate();
    if (!same_ && FinishInterruptedAdd()) return StatusOfWorkFile(false, {});
    if (!same_) return StatusOfDifferingFile();

    SetCoNum(head_.revision);
    sameTime_ = work.time;
    sameStamp_ = work.stamp;
    if (compared) NoteSeenCopy();
    return archiveStatus_;
}

void RCSFile::CompareWithHead(const WorkLook& work) {
    if (cachedHead_.GetHeadNum() != head_.revision) InvalidateCache();
    // Neither side has changed; only a lock or a name has.
    if (same_ && workTime_.Proves(work.time, work.stamp) && cachedHead_.IsIntact()) return DropUncachedCopy();

    const std::string copy = GetHeadRevision();
    if (LsFileCache::cashAllEvents) {
        LsFileCache::TraceEvent(fmt::format("FilesAreSame of {} WorkFileTime = {} workTime = {} cachedFileTime = {}\n",
                                            workFile_, workTime_.Time(), work.time, files::ModifiedTime(copy)));
    }
    workTime_.Note(work.time, work.stamp, work.changed);
    same_ = !copy.empty() && RCSSetup::FilesAreSame(workFile_, copy);
    // A head that cannot be read back whole may still be known by the record that its check-in made, and one that
    // finds no room to be written out by its text in memory.
    if (copy.empty()) {
        same_ = (actions_ && actions_->HoldsRevision(workFile_, head_.revision).value_or(false)) ||
                HoldsStoredText(*this, head_.revision);
        workTime_.Doubt();
    }
    DropUncachedCopy();
}

RCSStatus RCSFile::StatusOfDifferingFile() {
    // CVS checks files out and updates them without this object, and remembers what it did; but not that a copy of an
    // older revision was put back since, which this object found.
    if (const std::string recorded = actions_->GetRecordedRevision(); !recorded.empty() && !IsFoundOldCopy()) {
        SetCoNum(recorded);
    }
    if (IsLocked()) return RCSStatus::Modified;

    // In a shared folder, whoever checked the head in has left it there.
    if (GetPrm().sharedWorkFolderMode != SharedWorkFolderMode::None) SetCoNum(head_.revision);
    const bool madeFromHead = checkedOutRevision_.empty()
                                  ? head_.time <= workTime_.Time() && !files::IsReadOnly(workFile_)
                                  : checkedOutRevision_ == head_.revision;
    return madeFromHead ? RCSStatus::ModifiedUnlocked : RCSStatus::Updated;
}

void RCSFile::SetCoNum(std::string_view revision) {
    if (revision == checkedOutRevision_) return;
    checkedOutRevision_ = revision;
    saveInfoToDisk = true;
}

void RCSFile::MarkWorkfileSame(std::string_view revision, std::time_t writtenSince) {
    SetCoNum(revision.empty() ? cachedHead_.GetHeadNum() : revision);
    BypassListing();
    const WorkLook work = LookAtWorkFile();
    if (work.time != 0 && MayBeCheckedOutAt(work.time, writtenSince)) {
        same_ = true;
        sameTime_ = work.time;
        sameStamp_ = work.stamp;
        workTime_.Note(work.time, work.stamp, work.changed);
        NoteSeenCopy();
    }
}

bool RCSFile::MayBeCheckedOutAt(std::time_t modified, std::time_t writtenSince) const {
    // Or dated as the revision, where the check-out was asked to.
    return modified >= writtenSince || modified == head_.time;
}

bool RCSFile::WorkFileHasEdits() {
    const std::optional<files::Info> work = files::Examine(workFile_);
    if (!work) return files::LastError() != files::Error::NotFound;
    const bool looksSame = same_ && workTime_.Proves(work->modified, files::Stamp(*work));

    const std::string base = BaseRevision();
    bool baseIsCached = cachedHead_.GetHeadNum() == base && cachedHead_.IsIntact();
    // A file that was moved or copied here brings its own time, which may be the same, so the bytes are asked where
    // they can tell. Expanded keywords cannot: in the cached copy they follow the lock.
    if (looksSame && (!baseIsCached || KeywordExpand())) return false;
    if (base.empty()) return true;
    if (!baseIsCached && StillHoldsItsBase(*work)) return false;

    if (baseIsCached && !cachedHead_.IsSound()) {
        InvalidateCache();
        baseIsCached = false;
    }
    if (baseIsCached && RCSSetup::FilesAreSame(workFile_, cachedHead_.GetHeadName())) return false;
    // A store that recorded what the revision holds answers without writing it out. It knows a package by its parts,
    // which an old revision may have in other bytes than the work file.
    if (const std::optional<bool> holds = actions_ ? actions_->HoldsRevision(workFile_, base) : std::nullopt) {
        if (!*holds && (baseIsCached || looksSame)) workTime_.Doubt();
        return !*holds;
    }
    if (baseIsCached) {
        workTime_.Doubt();
        return true;
    }
    std::string path = GetScratchName("trt");
    const Scratch copy(path);
    if (Succeeded(RetrieveTmpRevision(base, path, GetPrm().keyExpand))) return !RCSSetup::FilesAreSame(workFile_, path);
    return !HoldsStoredText(*this, base);
}

bool RCSFile::StillHoldsItsBase(const files::Info& work) const {
    // Proven equal to the head of then, which it was checked out from or checked in as, at a time that was already
    // past; the head has moved on since, and nothing has changed the file: not its time, nor its stamp, which an
    // edit moves even where the time is put back.
    const std::uint64_t stamp = files::Stamp(work);
    return !same_ && !restarted_ && sameTime_ != 0 && work.modified == sameTime_ && sameStamp_ == stamp &&
           workTime_.Proves(work.modified, stamp) && !checkedOutRevision_.empty() &&
           checkedOutRevision_ != head_.revision;
}

bool RCSFile::ArchiveHoldsWorkFile() {
    const std::string base = BaseRevision();
    if (base.empty() || !actions_ || !files::IsFile(workFile_)) return false;
    if (!IsBinary()) return HoldsBaseButForItsForm(base);
    if (const std::optional<bool> holds = actions_->HoldsRevision(workFile_, base)) return *holds;
    std::string path = GetScratchName("trt");
    const Scratch copy(path);
    return Succeeded(RetrieveTmpRevision(base, path, false)) && RCSSetup::FilesAreSame(workFile_, path);
}

bool RCSFile::WorkFileIsItsRevision() {
    if (!IsBinary()) return !WorkFileHasEdits() || DiffersOnlyInKeywordValues();
    // A work file that is not there has nothing to lose.
    const std::optional<files::Info> work = files::Examine(workFile_);
    if (!work) return files::LastError() == files::Error::NotFound;
    if (work->isFolder) return false;
    if ((same_ && workTime_.Proves(work->modified, files::Stamp(*work))) || StillHoldsItsBase(*work)) return true;
    const std::string base = BaseRevision();
    if (base.empty()) return false;
    if (const std::optional<bool> holds = actions_ ? actions_->HoldsRevisionBytes(workFile_, base) : std::nullopt) {
        return *holds;
    }
    std::string path = GetScratchName("trt");
    const Scratch copy(path);
    if (!Succeeded(RetrieveTmpRevision(base, path, false))) return false;
    if (RCSSetup::FilesAreSame(workFile_, path)) return true;
    // A package that the store gives back part by part is zipped anew by each check-out, with other times in it, but
    // to the same length: a copy with its parts and that length holds nothing that the revision lacks.
    const std::optional<files::Info> rebuilt = files::Examine(path);
    return rebuilt && rebuilt->size == work->size && actions_ &&
           actions_->HoldsRevision(workFile_, base).value_or(false);
}

bool RCSFile::DiffersOnlyInKeywordValues() {
    const std::string base = BaseRevision();
    // Whether or not the project expands them, a check-in of a file with "$Log$" leaves its keywords expanded.
    return !base.empty() && HasKeywords() && HoldsBaseButForItsForm(base);
}

bool RCSFile::HoldsBaseButForItsForm(std::string_view base) {
    if (HoldsButForItsForm(base)) return true;
    // A branch's anchor holds its base as a check-out wrote it, so a check-out of the anchor adds its own "$Log$"
    // entry to what the base's check-out wrote.
    return IsBranchAnchor(base) && HoldsButForItsForm(GetBaseOfAnchor(base));
}

void RCSFile::RecalculateStatus() {
    if (!actions_) return;
    const bool edited = WorkFileHasEdits();
    const std::string oldBase = BaseRevision();
    // Expanded keywords name their revision, so then not even an anchor has the text of its base.
    const bool textCarriesOver = IsAlive(archiveStatus_) && !KeywordExpand() && !IsCvsRepository();

    InvalidateStatus();
    workTime_.Doubt();
    GetRcsStatus(false);
    if (!IsAlive(archiveStatus_)) {
        InvalidateCache();
        if (!edited && IsKnownAbsentFromBranch()) ForceDeleteFile(workFile_);
    } else if (textCarriesOver && SimilarRevisions(oldBase, head_.revision)) {
        if (!cachedHead_.Rename(oldBase, head_.revision, head_.time)) InvalidateCache();
        SetCoNum(head_.revision);
        if (!edited) SetWorkFileRwMode(false, false);
    } else {
        InvalidateCache();
        if (!edited) RetrieveBranchHead();
    }
}

bool RCSFile::IsKnownAbsentFromBranch() {
    if (archiveStatus_ == RCSStatus::Deleted) return true;
    // An archive that cannot be read fails just like one that lacks the branch. Its trunk tells the two apart.
    return archiveStatus_ == RCSStatus::NotInArchive && !IsTrunk() && GetArchiveTime() > 0 &&
           ReadHeadRevisionInfo({}).has_value();
}

void RCSFile::RetrieveBranchHead() {
    Verify(Succeeded(IsCvsRepository() ? DoCheckOut({.changeLock = true}, true) : RetrieveHeadRevision()));
}

}  // namespace orvane
