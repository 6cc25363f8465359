#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/core/backend/Requests.h"
#include "orvcore/core/backend/RevisionInfo.h"
#include "orvcore/core/file/CachedRev.h"
#include "orvcore/core/file/OperationFilter.h"
#include "orvcore/core/file/RcsFileSettings.h"
#include "orvcore/core/file/RcsFileState.h"
#include "orvcore/core/file/RcsFileTypes.h"
#include "orvcore/core/file/RcsStatus.h"
#include "orvcore/core/merge/MergeStatus.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/setup/ExtensionData.h"
#include "orvcore/util/OperationReturnState.h"
#include "orvcore/util/ValidityWord.h"
#include "platform/Files.h"

namespace orvane {

class CArchive;
class GnuRcsFileActions;
class ProjectPrm;
class ViewFileButton;
struct BranchMergeInfo;    // merge/MergeInfo.h
struct MergeRecords;       // merge/MergeInfo.h
struct MergeFilesRequest;  // merge/MergeFiles.h
struct FileData;           // history/
struct SearchPrm;          // history/
struct HistoryReport;      // history/

/// One document: a work file together with its archive.
///
/// The object finds its project, owns the back-end of that project's repository, and remembers what it last saw of both
/// files. `Status` and the other accessors answer from that memory; `UpdateStatus` brings it up to date. Only this
/// memory knows which revision the work file was made from, so a host saves it between runs (`Serialize`).
///
/// The operations check neither the user's rights nor whether the work file is up to date: that is the host's part.
/// An object belongs to one thread and must not outlive its project. An empty text argument means "none".
class RCSFile : public RcsFileSettings, public RcsFileTypes, private RcsFileState {
public:
    using RCSStatus = orvane::RCSStatus;
    using RCSLockState = orvane::RCSLockState;
    using DisplayRCSStatus = orvane::DisplayRCSStatus;
    using FilterTypes = orvane::FilterTypes;
    using FilterStatus = orvane::FilterStatus;
    using SearchPrm = orvane::SearchPrm;

    // ---- The process (RcsFileStatics.cpp)

    /// Sets `RcsFileSettings` from the registry, and resets what the back-ends share across files.
    static void Initialize();
    static void StaticCleanup();
    /// Seconds to take off the saved times of files on local FAT volumes, after a change of daylight saving.
    static void SetZoneBias(int seconds) { zoneBias = seconds; }
    static const std::string& GetTempPathA() { return TempPath; }
    /// A path in `TempPath` at which nothing exists. `extension` has no dot; without one it is "tmp".
    static std::string GetTempName(std::string_view prefix, std::string_view extension);
    /// The same for a file that this process deletes, such as one that a `Scratch` owns: a killed one leaves it to
    /// the next process to remove (see `orvane::GetScratchName`).
    static std::string GetScratchName(std::string_view prefix, std::string_view extension);
    static std::string_view GetInitialRevisionDscr();
    static std::string_view GetBranchAnchorDscr();

    // ---- The object and its project (RcsFile.cpp)

    /// A file without names or project, for `Serialize` to fill.
    RCSFile();
    /// Without `archive`, the one that goes with `work`. The status is Unknown until it is updated.
    explicit RCSFile(std::string_view work, std::string_view archive = {});
    /// A copy has a back-end and a cached head of its own.
    RCSFile(const RCSFile& other);
    RCSFile& operator=(const RCSFile& other);
    ~RCSFile();
    static std::unique_ptr<RCSFile> CreateRCSFile();
    static std::unique_ptr<RCSFile> CreateRCSFile(std::string_view work, std::string_view archive = {});

    /// What a lookup returns when it finds no file.
    static RCSFile NullItem;
    static RCSFile& Null() { return NullItem; }
    bool IsNull() const { return this == &NullItem; }
    static constexpr std::uint32_t ValidSignVal = 0x12340987;
    /// False for the null object and for a pointer to no live file; each reason leaves an assertion trace.
    bool IsValid() const;

    /// `ProjectData::Null()` until the file is bound. A path outside every project binds to the root project.
    ProjectData& GetProjectData() const;
    std::string GetProjectName() const;
    ProjectPrm& GetPrm() const;
    bool IsCvsRepository() const;
    /// The project's, which may be stricter for a binary file.
    WorkingMode GetWorkingMode();
    /// Null while the project is unavailable, and for a kind of repository that has none.
    GnuRcsFileActions* GetActions() const { return actions_.get(); }

    /// The symbolic name of the branch that the file is bound to; empty on the trunk.
    const std::string& BranchNum() const { return branch_; }
    void SetBranchNum(std::string_view branch) { branch_ = branch; }
    bool IsTrunk() const { return branch_.empty(); }

    /// As the archive says, or else as the file type's settings do.
    bool IsBinary();
    void SetBinary(bool binary) { binary_ = binary; }
    /// The settings of the work file's type.
    ExtensionData GetExtensionData() const;

    /// Drops the cached head and, if asked to, deletes the archive for good. False when that failed.
    bool Cleanup(bool deleteArchive);

    // ---- The saved record (RcsFileRecord.cpp)

    /// Writes the current layout, or reads that of `version`. Throws `CArchiveException` for a damaged record.
    /// A file that was read is unbound until `ValidateCacheFile(true)` and `ValidCacheFile`.
    void Serialize(CArchive& archive, std::uint32_t version);
    /// Asks for the names, and perhaps the project, to be checked by the next `ValidCacheFile`.
    void ValidateCacheFile(bool lookUpProject);
    /// What the files restored from one work folder share, so that it is not worked out again for each of them.
    struct FolderFacts {
        /// The folder of their archives, as `GetRCSPath` has it.
        std::string archiveFolder;
        /// What `IsInRCSTree` says of the files in that folder.
        std::optional<bool> holdsArchives;
        /// The project that owns the archives in that folder: its roots are folders, so it owns all of them or none.
        /// Null until a file whose archive lies there has been bound. The branch is asked for each file, as a verb
        /// may switch it between two of them.
        ProjectData* project = nullptr;
    };
    /// Whether a restored file still fits the setup. If its project has changed branch, so does the work file now.
    /// A caller that restores many files of one work folder may give what they share.
    bool ValidCacheFile(FolderFacts* folder = nullptr);
    /// For a record saved before the system last started. A work file just checked out and the cached head are written
    /// without a sync, so a power cut may have cut them short and left their times. The cached head is made again when
    /// it is needed; the next status compares the work file with its revision, and makes it again when it still has
    /// the time that it was given and is not that revision any more.
    void DoubtCopiesAfterRestart();

    // ---- Names (RcsFileNames.cpp)

    /// The archive's folder and the work file's name.
    static FolderAndFile GetRCSPath(std::string_view work);
    /// The work folder, which is empty when none is known, and the archive's name.
    static FolderAndFile GetWorkPath(std::string_view archive);
    static std::string GetRCSName(std::string_view work);
    /// Empty when no work folder is known.
    static std::string GetWorkName(std::string_view archive);
    static bool IsRCSName(std::string_view path);
    /// `IsRCSName` of the paths in one folder, worked out for the folder once, on the thread that may read the
    /// setup; it can then be asked on any thread.
    class RCSNamesIn {
    public:
        explicit RCSNamesIn(std::string_view folder);
        bool operator()(std::string_view path) const;
        bool operator==(const RCSNamesIn&) const = default;

    private:
        std::string suffix_;
        bool inTree_ = false;
    };
    static bool IsInRCSTree(std::string_view path);
    /// The archive name for the ".ORV" name of an FTP repository; empty for any other.
    static std::string ORV2RCSName(std::string_view name);

    const std::string& WorkFileName() const { return workFile_; }
    const std::string& RcsFileName() const { return archive_; }
    /// Whether, for the length of one check-in, `WorkFileName` is that of a scratch file with the same last component.
    bool HasStandIn() const { return standIn_; }
    void setWorkFileName(std::string_view work);
    /// For back-ends, which may point the file at a local copy of its archive or rename it.
    void SetRcsFileName(std::string_view archive) { archive_ = archive; }
    /// Takes the same two names in their true letter case, if the user wants that.
    void AdjustNames(std::string_view work, std::string_view archive);
    /// Compares the work path exactly.
    bool IsSameFile(std::string_view work) const { return workFile_ == work; }
    /// Whether the archive's path is short enough for RCS.
    bool IsFileNameValid(bool showError) const;

    WorkNameParts BreakWorkName() const;
    /// The work file's name, its folder and the archive's folder.
    std::string TitleName() const;
    std::string WorkFilePath() const;
    std::string RcsFilePath() const;
    /// The work path, shortened from the front to 45 characters.
    std::string DisplayName() const;
    /// "Revision 1.2 of plan.txt" or "plan.txt (1.2)"; "Archive head (1.4)" without a revision.
    std::string RevTitle(std::string_view revision, bool nameFirst) const;
    static std::string WorkTitle();
    /// An 8.3 name: "Report12.doc" for revision 1.12.
    std::string RevShortName(std::string_view revision) const;
    /// Where a revision is put for the file type's difference tool.
    std::string GetRevTempFileName(std::string_view revision) const;
    /// The file's path in a branch's own work folder; empty when there is no such folder or the file is in it.
    std::string BranchWorkFileName(std::string_view branch) const;

    /// Whether the work file lies in the folder.
    bool FilterFolder(const FilterFolderPrm& filter) const;

    // ---- Status (RcsFileStatus.cpp, RcsFileStatusQueries.cpp)

    /// Looks at the archive and the work file, and reads whichever has changed. With `useCaches` their times may come
    /// from folder listings that are a few seconds old.
    void UpdateStatus(bool useCaches);
    /// The same, for a file that was bound to its project just now: made, or restored and found valid.
    void UpdateStatusOfBound(bool useCaches);
    /// Takes a listing of a work folder, made with times just now, as the one that those statuses use.
    static void NoteWorkFolderListing(std::string_view folder, const std::vector<files::Entry>& entries);
    /// The same, made ready on another thread.
    static void NoteWorkFolderListing(std::string_view folder, WinFsLsFileCache::Noted&& noted);
    /// After a change of branch: makes the work file that of the new branch, unless it holds edits.
    void RecalculateStatus();
    /// The archive has changed: forgets what was read of it.
    void InvalidateStatus();
    /// The archive has changed in a way that does not bear on the status.
    void ValidateStatus();
    /// Notes that the work file now equals the cached head.
    /// By default the work file holds the cached head. Where `writtenSince` is given, a work file with an earlier time
    /// was put in place by another program, and is compared instead.
    void MarkWorkfileSame(std::string_view revision = {}, std::time_t writtenSince = 0);

    RCSStatus Status() const { return status_; }
    std::string GetStatus() const { return GetStatus(status_); }
    /// What another status would say of this file.
    std::string GetStatus(RCSStatus status) const;
    DisplayRCSStatus GetDisplayStatus() const;
    static DisplayRCSStatus GetDisplayStatus(MergeStatus status);
    /// The date of the head, or of the work file if that is modified.
    std::string DisplayLastDate() const;
    /// The revision that the work file was last found equal to; empty when it never was.
    const std::string& CheckedOutRevision() const { return checkedOutRevision_; }

    RCSLockState LockState() const;
    bool IsLocked() const { return LockState() == RCSLockState::LockedByUser; }
    bool IsBlocked() const { return LockState() == RCSLockState::LockedByOther; }
    /// Empty unless the file is blocked.
    std::string GetLocker() const { return IsBlocked() ? locker_ : std::string(); }

    bool IsModified() const;
    /// Modified or Updated.
    bool WorkfileIsDiff() const { return IsModified() || status_ == RCSStatus::Updated; }
    /// Whether deleting the work file could lose something: it exists, and is not known to hold the content of the
    /// revision that it was checked out from (`BaseRevision`). Unlike the status, this looks at the file itself, and
    /// sees edits to an Updated file; a head that has moved on since changes nothing. Check-out, lock and merge ask
    /// this; the status compares with the head instead, and where it cannot read the head it asks the store's
    /// record (below).
    ///
    /// Content means bytes, except for a binary document whose store recorded what the revision holds, or keeps it
    /// part by part: there a package that holds the same parts counts as the same, whatever zip bytes hold them. The
    /// answer comes from, in this order: the file's time, when the last comparison proved it and no cached copy of the
    /// base can tell more, also where that comparison was with a head that has moved on since; the cached copy of
    /// the base; the store's record (one read of the file, and of a package's
    /// parts); and only then the base written out to a scratch file. No outside program runs for a document whose store
    /// keeps records. An unreadable file counts as edited. It changes no status; edits that it finds may make the next
    /// status compare the file afresh.
    bool WorkFileHasEdits();
    /// Whether the archive itself shows that the work file holds the revision it was checked out from: the store's
    /// record of a binary revision, or the revision written out and compared. No cached copy and no time is believed.
    /// A text counts as held where it differs only in the values of keywords and in CR LF for LF, which a check-in
    /// of it would store as they are stored.
    bool ArchiveHoldsWorkFile();
    /// Whether the work file is proven to be just the revision that it was checked out from, so that it may be
    /// deleted or written over without losing anything: a text without edits (`WorkFileHasEdits`, keywords' values
    /// aside); a binary whose time the last comparison proved, or whose bytes are those of the revision, by the
    /// store's record or by the revision written out; or no work file at all. Unlike `WorkFileHasEdits`, a package
    /// that holds the revision's parts in other bytes is not.
    bool WorkFileIsItsRevision();
    /// Whether the work file holds the text of its base but for what check-outs and check-ins write into it: the
    /// values of keywords, as in the "$Locker: ann $" that a lock given back leaves, and CR LF for LF, which a check-in
    /// stores alike (`HoldsBaseButForItsForm`). `WorkFileHasEdits`, and so the status, compare bytes and count
    /// such a file as edited. False at once for a file without keywords; otherwise the base is read into a scratch
    /// file.
    bool DiffersOnlyInKeywordValues();
    /// The older revision whose text the work file holds, where nothing shows that it was made from the head: no
    /// record says so, or its time belies the record, as with a copy put back from a backup. Empty otherwise. The
    /// copies seen here come first; then the recorded revision and the head's predecessors are asked, each written out
    /// or found in the store's record.
    std::string OlderRevisionHeld();
    /// Where the status is an edit, or out of date with no record of the work file, and the work file is such a
    /// copy, records it as made from that older revision, which makes it out of date instead. The status computation
    /// does not ask this, which costs revisions written out; a host asks it where a copy restored from a backup would
    /// otherwise be checked in over newer revisions.
    bool TakeAsOldCopy();

    static bool MayCheckin(RCSStatus status);
    bool MayCheckin() const { return MayCheckin(status_); }
    static bool MayCheckout(RCSStatus status, bool exclusiveLocks);
    bool MayCheckout() { return MayCheckout(status_, GetWorkingMode() == WorkingMode::ExclusiveLocks); }
    bool MayPermanentDelete() const;
    /// Whether a dead revision with this number stands for a file that was added on a branch.
    bool IsAddedOnBrRev(std::string_view revision) const;
    bool IsAddedOnBranch() const { return status_ == RCSStatus::Deleted && IsAddedOnBrRev(head_.revision); }

    /// Whether the project expands keywords and the work file holds some. Remembered until `ReinitKeywordExpand`.
    bool KeywordExpand();
    void ReinitKeywordExpand() { hasKeywords_.reset(); }
    /// Whether the first lines of the work file hold "$" and this keyword; without one, any of the common ones.
    bool HasKeywords(std::string_view keyword = {}) const;
    /// The same for any file of the project.
    bool HasKeywords(std::string_view path, std::string_view keyword) const;
    /// The workflow state in which new revisions start.
    std::string GetNormalState() const;

    // ---- The head (RcsFileHead.cpp)

    /// The back-end's answer: a time, or one of `ArchiveTime`.
    std::time_t GetArchiveTime();
    /// The archive's size as the last `GetArchiveTime` saw it, where the back-end tells it.
    std::optional<std::uint64_t> SeenArchiveSize() const;
    /// The head of the file's branch, from memory if that is younger than the project's time-out.
    std::optional<HeadInfo> GetHeadRevisionInfo();
    /// The head as the archive has it now, on the file's branch or another. The status stays as it is.
    std::optional<HeadInfo> ReadHeadRevisionInfo();
    std::optional<HeadInfo> ReadHeadRevisionInfo(std::string_view branch);
    /// The first for the file's own branch, the last for any other.
    std::optional<HeadInfo> GetHeadRevisionInfo(std::string_view branch);
    /// The number of `GetHeadRevisionInfo`; empty on failure.
    std::string ReadHeadRevisionNum();
    /// As last read.
    const std::string& GetHeadRevNum() const { return head_.revision; }
    std::time_t GetHeadRevTime() const { return head_.time; }
    const std::string& GetHeadRevisionState() const { return head_.state; }
    static int CompareHeadRevNum(const RCSFile& a, const RCSFile& b);

    /// Takes a head that a listing brought along, unless the work file is known to come from another revision.
    void SetQuickHeadInfo(const HeadInfo& head, bool binary, std::time_t archiveTime);
    /// The same for a work file that CVS has just checked out.
    void SetQuickCvsHeadInfo(const HeadInfo& head, bool binary, std::time_t archiveTime);

    /// The path of the cached copy of the head, which is fetched if need be; empty on failure. It holds the text of
    /// `GetCacheHeadNum` and no other, though the archive's head may have moved on since (CachedRev.h).
    std::string GetHeadRevision();
    /// The path of the copy that there is; empty for none.
    std::string GetCacheHeadName(bool mustExist) const;
    const std::string& GetCacheHeadNum() const { return cachedHead_.GetHeadNum(); }
    std::time_t GetCacheHeadTime() const { return cachedHead_.GetHeadTime(); }
    void InvalidateCache() { cachedHead_.Invalidate(); }
    /// Drops the cached head copy when the project keeps none; an operation may still make one for its own use.
    void DropUncachedCopy();
    /// For a work file that is known to hold the head as last read: copies it to the cache and marks it the same.
    void SetCacheFromWork(bool locked);

    // ---- Questions to the archive (RcsFileRevisions.cpp)

    /// As in `GnuRcsFileActions`.
    bool GetRevisionInfo(const RevisionCallback& onRevision, const SymbolCallback& onSymbol, ArchiveFacts& facts,
                         bool detailed);
    bool GetRevisionInfo(const RevisionCallback& onRevision, const SymbolCallback& onSymbol = {});
    bool CreateRevisionInfoFile(std::string_view outFile, bool detailed);
    std::optional<BranchHeads> GetMergeInfo(std::string_view branch, std::time_t lastMergeTime);
    std::string GetDescription();

    std::optional<SymbolicNames> GetRevisionSymNames();
    /// Both are empty when there is none.
    std::string GetSymName(std::string_view revision);
    std::string GetRevNum(std::string_view name);
    /// The number of the revision that a check-out of `revision`, as `CheckOutRequest` takes it, gives: a branch
    /// stands for its newest revision. Empty when the archive cannot tell, as for a date.
    std::string CheckOutRevisionNumber(std::string_view revision);
    /// The revision whose whole text of symbolic names is `name`.
    std::optional<RevisionInfo> GetRevisionByName(std::string_view name);
    std::optional<RevisionInfo> GetRevisionByNum(std::string_view revision);
    /// What the head of a branch (by symbolic name) or of the trunk was at `date`; nothing if it was dead.
    std::optional<RevisionInfo> GetRevisionByDate(std::string_view branch, std::time_t date);
    /// The first revision from `start` (or the head) backwards whose state has the rank `state` in the storage order.
    /// Without `walkBack` only the start is looked at. Empty when there is none.
    std::string GetTopRevWithState(int state, bool orHigher, std::string_view start, bool walkBack);

    // ---- Operations, each under the eye of the operation filter (RcsFileOperations.cpp). None throws.

    /// Loads the filter that the user's registry names. Without this call there is none.
    static void SetFilter();
    static FilterStatus GetFilterStatus(FilterTypes type);
    static bool FilterIsActive(FilterTypes type) { return GetFilterStatus(type) != FilterStatus::Off; }

    /// Makes the archive, with the work file as its first revision. Fails, harming nothing, when there is one.
    OperationReturnState Create(const CreateRequest& request = {});
    /// Writes ahead the archive that `Create` would make of the same request, where a batch of new archives is open,
    /// so that the syncs of many wait together. Changes nothing else; `Create` does the rest.
    void StageCreate(const CreateRequest& request = {});
    /// `AlreadyDone` when the user holds the lock. Unlocking breaks another user's lock.
    /// The lock is on the archive's head, which may be newer than the work file.
    OperationReturnState SetLock(bool lock, bool updateStatus);
    /// Overwrites the work file, or the output file, without asking.
    OperationReturnState CheckOut(const CheckOutRequest& request = {});
    OperationReturnState CheckIn(const CheckInRequest& request = {});
    /// Marks the document deleted, or restores it. On success the work file holds the head and its edits are gone;
    /// on failure it is as it was.
    OperationReturnState SoftDelete(bool remove, std::string_view message);
    /// Starts the archive of the work path `newName` with this one's history, and soft-deletes this one; the caller
    /// retrieves the new work file. A change of letter case moves both files. Edits fare as in `SoftDelete`.
    OperationReturnState Rename(std::string_view newName, bool deleteOldWorkFile);

    // ---- Administration (RcsFileAdmin.cpp, RcsFileBranches.cpp)

    /// Locks or unlocks a revision, or the head of another branch; with neither, the file's own head. No filter.
    OperationReturnState SetLock(std::string_view branch, bool lock, bool updateStatus);
    /// Applies options of `rcs`. `keepStatus` says that they do not bear on the status.
    OperationReturnState doAdmin(std::string_view option1, std::string_view option2, bool keepStatus);
    OperationReturnState SetDescription(std::string_view text);
    OperationReturnState SetRevDescription(std::string_view revision, std::string_view text);
    /// Without a revision the name is deleted. Without `move`, a name that is in use is refused.
    OperationReturnState SetRevSymName(std::string_view revision, std::string_view name, bool move);
    OperationReturnState SetRevState(std::string_view revision, std::string_view state);
    /// Gives the head a name and a state. A modified file is checked in first, as is any when a number is given.
    OperationReturnState MarkHeadRevision(std::string_view symbolicName, std::string_view state,
                                          std::string_view message, std::string_view revision);
    /// Also deletes every symbolic name.
    bool MarkAllRevisionsDead();

    /// Starts a branch with an anchor revision that holds the content of `from`. Succeeds if the branch is there.
    OperationReturnState CreateBranch(std::string_view from, std::string_view name, bool lock);
    /// The same, giving the anchor's number; `from` itself in CVS and for a branch number; empty on failure.
    std::string CreateBranch(std::string_view from, std::string_view name, bool lock, std::string_view message,
                             bool useRevisionTime);

    /// Deletes the archive for good.
    bool DeleteRcsFile();
    bool RemoveLockFile();
    /// Writes the history as `rlog` prints it.
    bool DisplayRlog(std::string_view outFile);
    /// Shows that text in the history viewer.
    void DisplayHistory();

    // ---- Retrieving, viewing and comparing (RcsFileRetrieve.cpp, RcsFileCompare.cpp)

    /// Retrieves the head unless there is a work file.
    OperationReturnState EnsureRetrieveHeadRevision();
    /// Replaces the work file, or else `target`, which is left read-only.
    OperationReturnState RetrieveHeadRevision(std::string_view target = {});
    OperationReturnState RetrieveRevision(std::string_view revision, std::string_view outFile, bool readOnly = false,
                                          bool revisionTime = false, bool unixLineEnds = false);
    /// Into `outFile`, which, if empty, is set to a temporary name first. The file is the caller's to delete.
    OperationReturnState RetrieveTmpRevision(std::string_view revision, std::string& outFile, bool expandKeywords);
    /// The texts of revisions as the archive stores them, with LF, read in memory; the head of the file's branch for an
    /// empty name. Empty where the back-end cannot give them so, and `RetrieveTmpRevision` has to.
    std::optional<std::vector<std::string>> StoredTexts(const std::vector<std::string>& revisions);

    /// The handler of a file, or of its shadow link when only that exists.
    static ViewFileButton GetOpenHandler(std::string_view path);
    static bool OpenEnabled(std::string_view path);
    /// Unless there is a writable file, asks whether to check it out.
    static EditAnswer MayEdit(std::string_view path);
    bool ViewerSupported();
    OperationReturnState ViewHeadRevision();
    /// Without a revision, the work file.
    OperationReturnState ViewRevision(std::string_view revision);
    void RevisionManager();

    bool DiffSupported();
    bool MergeSupported();
    /// Shows two files in the file type's difference tool.
    void DisplayDiffs(const Comparison& comparison);
    /// Shows the head against the work file, or against `file`.
    void WorkfileDiffs(std::string_view file, bool removeFile, bool merge);
    /// Shows two revisions, or one against the work file.
    void FileDiffs(std::string_view revision1, std::string_view revision2);
    /// Writes a report from a revision (or the head) to another (or the work file). `raw` asks for plain text;
    /// `context` is the number of unchanged lines around a change, -1 for all.
    bool CreateDiffReport(std::string_view revision1, std::string_view revision2, std::string_view report,
                          bool reverse = false, bool raw = false, int context = -1);
    bool CreateDiffReportToPrev(std::string_view revision, std::string_view report, bool raw, int context);

    // ---- The work file's access (RcsFileAccess.cpp)

    /// Sets the read-only attribute and, in a shared work folder, who may write.
    void SetWorkFileRwAccess(bool writable, bool openForEveryone);
    /// After an operation: refreshes the reference copy, and makes the work file writable, read-only, absent or a link
    /// as the lock and the project ask. A work file that holds edits is never removed.
    void SetWorkFileRwMode(bool touch, bool forceReferenceCopy);
    /// Applies the project's work-file method after that has changed.
    void SetWorkfileMode();
    /// Replaces the work file, in one step, by a file that holds the cached head.
    OperationReturnState SetWorkFile(std::string_view source, bool move);
    /// The path of the link that may stand for a work file.
    static std::string ShadowLinkOf(std::string_view work);
    void RemoveLinkToReference();

    // ---- Binary and Office documents (binary/, office/)

    /// Stores every revision of a binary document anew in `mode`. True for a text document.
    bool ConvertBinMode(BinFilesMode mode);
    /// Writes the coming revision's number, the user and the date into an Office or OpenOffice document.
    void MarkRevisionKeyword(std::string_view revision);

    // ---- Merging (merge/)

    /// The records as they stand; the members below compute them.
    MergeRecords& GetMergeRecords() const { return *merges_; }
    MergeStatus GetCvsMergeStatus() const;
    MergeStatus GetUndoMergeStatus() const;
    const BranchMergeInfo& GetBranchMergeInfo(std::string_view branch);
    void InvalidateBranchInfo(std::string_view branch);
    std::optional<BranchChange> GetBranchChangeData(std::string_view branch);
    void InitUndoMergeInfo(RCSFile& file, std::string_view revision);
    std::string GetUndoMergeBase() const;

    /// Compares two revisions with their base; with `output`, writes the merged text there.
    MergeStatus CalcMergeStatus(std::string_view first, std::string_view second, std::string_view base,
                                std::string_view output);
    /// Merges the heads of a branch and of its parent line into `output`, or else over the work file, whose own text
    /// takes no part. Conflicts are marked in the text and are no failure. A failure leaves the work file as it was.
    OperationReturnState DoMerge(std::string_view branch, std::string_view output);
    /// Shows that merge in the type's merge tool, in the dialog, or as the second of these does: against the head of
    /// the line that it is for. False when the file lacks the branch.
    bool DisplayMergeDiffs(std::string_view branch, bool toBranch);
    bool BuiltinDisplayMergeDiffs(std::string_view branch, bool toBranch);

    /// Merges the head and the changed work file into `output`, which, if empty, is set to a temporary name first.
    OperationReturnState DoCvsMerge(std::string& output, bool onlyAutomatic);
    bool DisplayCvsMergeDiffs();
    /// The same over the work file, conflicts marked. A failure leaves the file and its base revision as they were.
    OperationReturnState CvsMergeToWork();
    /// Whether that merge can be made, with conflicts or without; `GetCvsMergeStatus` then tells which.
    bool IsCvsAutoMerge();
    /// From now on the work file counts as made from the head.
    void SetWorkingOnHead();
    /// Tells a CVS repository the same.
    bool SetMerged();

    static bool MergeFiles(const MergeFilesRequest& request);
    static BranchSplit GetBranchSplitRevs(std::string_view revision);

    // The "Merge Status" dialogs (MergeVariants.h). Each is true when it merged. Without `toWorkFile` it only shows;
    // without `show` it goes straight to the merge tool.

    /// After `IsCvsAutoMerge` or `DoCvsMerge`.
    bool ShowCvsMergeDlg(bool show, bool toWorkFile);
    bool ShowBranchMergeDlg(bool show, bool toWorkFile, std::string_view branch);
    /// After `InitUndoMergeInfo`. `reverse` takes the revision's change out; otherwise it is made again.
    bool ShowUndoMergeDlg(bool show, bool toWorkFile, bool reverse);
    bool DoUndoRawMerge(bool reverse);
    bool ShowUnShelvedMergeDlg(bool mergeAllowed, std::string_view shelvedFile, std::string_view base,
                               std::string_view statusText);

    // ---- Lines for lists and servers, search and reports (history/)

    /// The head record and description as one line, the work path less `rootLength` characters (0: the work root's).
    std::string GetFileDataStr(std::size_t rootLength);
    bool GetFileDataStrToFile(std::string_view path, std::size_t rootLength);
    static std::optional<FileData> ParseFileDataStr(std::string_view line);
    /// The columns of a file list, and of a branch view, separated by TABs.
    std::string GetDisplayData(bool asText, int zone, std::string_view dateFormat, ProjectData& project,
                               bool stateColumn);
    std::string GetFileBranchData(std::string_view branch);

    bool DoSearch(const SearchPrm& request);
    bool ReportHistory(const HistoryReport& report);
    std::string GetRevisionDescription(std::string_view revision);
    /// Writes a page that tells which files below a repository folder the user can read and write.
    static bool CreateDirPermitionsReport(std::string_view folder, std::string_view report, std::string_view name);

    bool AnnotateSupported();
    /// The annotated lines of a revision, and the page made from them.
    bool DoAnnotate(std::string_view outFile, std::string_view revision, AnnotateColumns columns);
    bool Annotate(std::string_view page, std::string_view revision, AnnotateColumns columns);
    bool SaveHtmlRev(std::string_view annotated, std::string_view page, std::string_view revision);
    /// The "View Revision" dialog, and what the user chooses in it.
    void OnViewRevision(std::string_view revision) { DoViewRevision(revision); }
    void DoViewRevision(std::string_view revision);

    // ---- Reference copies in the project's shadow folder (history/)

    /// Copies the head there, unless `skipSameTime` finds it in place. Gives its path; empty on a branch or on failure.
    std::string Work2Reference(bool skipSameTime);
    void RemoveFromReference();

private:
    friend class CachedRev;
    friend struct CvsMergeInfo;

    // RcsFile.cpp, RcsFileRecord.cpp, RcsFileNames.cpp
    /// Binds the file to the project of its archive and to the branch of its work folder. False when none applies.
    bool VerifyProject(bool takeOverBranch);
    /// Binds it to `project` and to the branch of its work folder.
    bool BindTo(ProjectData& project, bool takeOverBranch);
    void PrjChanged();
    void ChooseLocalBackEnd();
    /// Reads the archive's head for whether it is binary; a first look on the trunk counts as the status's reading.
    void LearnKindFromArchive();
    void FollowBinaryFlag();
    void AdjustTimers();
    /// Whether the archive is the one that `work` leads to; `archiveFolder`, when given, is the folder of it.
    bool IsArchiveOf(std::string_view work, std::string_view archiveFolder) const;
    /// A temporary name with the work file's extension.
    std::string GetTempName(std::string_view prefix) const;
    std::string GetScratchName(std::string_view prefix) const;
    std::string RevisionCopyName(std::string_view revision, bool shortName) const;

    // RcsFileHead.cpp
    /// Brings `archiveStatus_` up to date. True when the head was read, or the status changed.
    bool GetRcsStatus(bool checkCachedHead);
    bool ReadChangedArchive(std::time_t archiveTime, bool checkCachedHead);
    void UpdateHeadInfo(const HeadInfo& head);
    /// Whether `head` may be the revision that this work file became, checked in since its record was made. Only a
    /// work file that still holds it is taken for that.
    bool CheckedInSinceRecord(const HeadInfo& head) const;
    /// Whether the work file holds the text of `revision` but for the values of keywords and CR LF for LF: what a
    /// check-in of that text leaves when it ends before it writes the work file back.
    bool HoldsButForItsForm(std::string_view revision);
    /// The text of a text file's revision as stored, without its keywords' values expanded; none where it cannot be
    /// read.
    std::optional<std::string> StoredTextOf(std::string_view revision);
    /// Notes what the check-in is about to store, in the form that `StoredWhatItMeantTo` compares; `onTopOfBase`: as
    /// the next revision after the one that the work file was made from.
    void NoteCheckInIntent(bool onTopOfBase);
    /// Whether `stored`, the text of the revision on top of the intent's base, is what that check-in set out to store.
    bool StoredWhatItMeantTo(std::string_view stored) const;
    /// The same of the work file's base, or, where that is a branch's anchor, of the revision that it was made from.
    bool HoldsBaseButForItsForm(std::string_view base);
    /// Gives the work file the form of its own revision, that a check-in of it did not live to write. Only where the
    /// work file still holds that text.
    bool FinishInterruptedCheckIn();
    /// The same after an add, which records nothing of the work file until it has given it that form: a work file
    /// without a record that holds the user's own head in its own form is given the head's.
    bool FinishInterruptedAdd();

    // RcsFileOldCopies.cpp
    /// Whether the work file is known to be made from the head: recorded so, and changed since it was last seen so,
    /// or not changed at all.
    bool IsKnownMadeFromHead(const files::Info& work) const;
    /// Whether the record says that the work file was made from the head, which its time and stamp may belie.
    bool IsRecordedAsMadeFromHead() const;
    /// Whether the work file holds that revision, as `OlderRevisionHeld` asks.
    bool HoldsOlderRevision(std::string_view revision);
    /// Keeps the size and the digest of the work file as a copy of the checked-out revision, which it has just been
    /// found to hold, unless they are kept already.
    void NoteSeenCopy();
    /// The revision before the head whose copy, as this workstation saw it, the work file is byte for byte; empty for
    /// none. Asks nothing of the repository.
    std::string SeenCopyHeld(const files::Info& work) const;
    /// Whether the work file, as last seen, is the copy of an older revision that `OlderRevisionHeld` found.
    bool IsFoundOldCopy() const;
    /// The first of the revisions that the work file holds so; empty for none.
    std::string FirstHeld(const std::vector<std::string>& revisions);
    bool HeadIsRecent() const;

    // RcsFileStatus.cpp
    static void ResetWorkFolderListings();
    /// Makes the next look go to the two files themselves.
    void DropListedTimes();
    void BypassListing();
    /// What the listing of the work folder says: the work file's time, when above 0, and stamp; and false when no
    /// work file set aside by an operation that died is there.
    std::pair<WorkLook, bool> LookUpListedWork();
    /// What the file system says of the work file; a time of 0 where it is not there.
    WorkLook LookAtWorkFile() const;
    /// `listed` is what the listing said of the work file, if nothing has changed the file since; else a time of 0.
    RCSStatus StatusOfWorkFile(bool archiveChanged, const WorkLook& listed);
    /// After `DoubtCopiesAfterRestart`: whether the work file is this object's own copy of the head, damaged.
    bool LostContentInRestart(const WorkLook& work);
    /// Whether nothing has written the work file since it was seen as `recorded` says, in an earlier run of the system.
    bool UntouchedSince(const SeenTime& recorded) const;
    void CompareWithHead(const WorkLook& work);
    RCSStatus StatusOfDifferingFile();
    /// Whether a work file that differs from the head still holds the revision that it was made from, as its record
    /// proves: found equal to that revision, then the head, at a time that was already past, and that time and the
    /// file's stamp unchanged.
    bool StillHoldsItsBase(const files::Info& work) const;
    /// Keeps what proved the work file unchanged across a change of its mode (RcsFileAccess.cpp).
    void CarryProofOverModeChange(const files::ModeChange& change);
    void SetCoNum(std::string_view revision);
    /// The revision that the work file was made from, as far as is known.
    const std::string& BaseRevision() const {
        return checkedOutRevision_.empty() ? head_.revision : checkedOutRevision_;
    }
    bool IsKnownAbsentFromBranch();
    void RetrieveBranchHead();

    // RcsFileOperations.cpp, RcsFileDrivers.cpp
    static void ReleaseFilter();
    /// Runs a driver with the head in the work file's place, and puts the work file back if it fails.
    /// It is set aside meanwhile (SetAside.h).
    OperationReturnState WithHeadAsWorkFile(const std::function<OperationReturnState()>& driver);
    /// Puts a work file that a process which died had set aside back in its place, unless the file that took its
    /// place holds edits of its own.
    void TakeBackSetAsideWork();
    OperationReturnState DoCreate(const CreateRequest& request);
    OperationReturnState CheckInFirstRevision(const CreateRequest& request, std::string_view revision);
    CheckInRequest FirstRevisionRequest(const CreateRequest& request, std::string_view revision) const;
    /// `request` with the log message and the state that it leaves to the file, kept in `message` and `state`.
    CheckInRequest Completed(CheckInRequest request, bool newArchive, std::string& message, std::string& state) const;
    OperationReturnState DoCheckIn(CheckInRequest request);
    OperationReturnState CheckInWorkFile(const CheckInRequest& request, bool newArchive);
    /// Updates the status of a work file that an operation has just written or read. One that `isHead`, as last read,
    /// goes to the cache; any other is compared.
    /// `copyToCache`: the work file becomes the cached head as well.
    void AdoptWorkFileAsHead(bool isHead, bool locked, bool copyToCache = true, std::time_t writtenSince = 0);
    OperationReturnState DoCheckOut(CheckOutRequest request, bool updateStatus);
    /// `writtenSince`: no time that the check-out gives the work file is earlier.
    void FinishCheckOutToWorkFile(const CheckOutRequest& request, bool updateStatus, std::time_t writtenSince);
    /// Whether a work file of this time may be what a check-out wrote, one that gives no time earlier than
    /// `writtenSince`.
    bool MayBeCheckedOutAt(std::time_t modified, std::time_t writtenSince) const;
    /// The status after a check-out of the head that was read last, where the archive's time shows it unchanged since:
    /// the work file's time is all that is looked at, and what was found of the work file is given. None, where that
    /// does not show it, for a full look.
    std::optional<files::Info> SettleCheckOutOfKnownHead(const CheckOutRequest& request, std::time_t writtenSince);
    OperationReturnState DoSetLock(bool lock, bool updateStatus, bool checkState, bool mayQuickLock = true);
    OperationReturnState DoSoftDelete(bool remove, std::string_view message);
    OperationReturnState DoRename(std::string_view newName, bool deleteOldWorkFile);

    // merge/RcsFileHeadMerge.cpp
    /// From now on the work file counts as made from `revision`.
    void SetWorkingOn(std::string_view revision);
    /// After a merge into the work file, and at each status after one that had conflicts: the status shows them
    /// for as long as the work file still holds their marks.
    void KeepMergeConflict(bool conflicts);
    /// Whether the work file now holds lines like the marks of a conflict that `before`, its text before a merge whose
    /// outcome is not known otherwise, did not.
    bool AddedConflictMarks(const std::optional<std::string>& before) const;

    // RcsFileBranches.cpp
    /// Leads a new document from its dead trunk revision to a live anchor on the file's branch.
    OperationReturnState GrowOwnBranch(const CreateRequest& request, std::string_view trunkRevision);
    /// Makes a dead anchor on `branch` and on each branch above it. Gives the last; empty on failure.
    std::string CreateBranchChain(std::string_view from, std::string_view branch, std::string_view message);
    /// Checks `content` in as the anchor of the first free branch of `from`. Gives that branch; empty on failure.
    std::string CheckInAnchor(std::string_view from, std::string_view content, const SymbolicNames& names,
                              CheckInRequest request);

    // RcsFileAccess.cpp
    bool HasReferenceFolder() const;
    bool UserMayEdit();
    /// Leaves the work file in its place, whatever the project does with one that is safely archived.
    void CleanUpAfterFailure(bool workFileTouched);

    static inline std::atomic<int> zoneBias = 0;

    /// Set while a check-in reads the archive it has just written: the check-in itself then tells what its work file
    /// holds, which needs no revision written out to compare it with.
    bool settlingCheckIn_ = false;
    /// The work file holds its own revision, checked in by a check-in that ended before it gave the file that
    /// revision's form.
    bool unfinishedCheckIn_ = false;
    /// What a check-in from here set out to store. It is noted just before the archive changes and goes once the head
    /// has been read again, so the record saved meanwhile holds it, and a check-in cut short leaves it there: the
    /// revision that it stored is then known for this work file's own, whatever the user has done to the file since.
    struct CheckInIntent {
        std::string base;    ///< The revision that the work file was made from.
        std::string digest;  ///< Of the text given, without its form (`rcs::WithoutItsForm`).
    };
    std::optional<CheckInIntent> checkInIntent_;
    /// What `OlderRevisionHeld` found last, for a work file of that time and stamp and that head.
    struct OlderHeld {
        std::time_t modified = 0;
        std::uint64_t stamp = 0;
        std::string head;
        std::string revision;
    } olderHeld_;

    ValidityWord<ValidSignVal> validity_;  ///< First, so that the back-end's destructor still sees a live owner.
    CachedRev cachedHead_;
    std::unique_ptr<MergeRecords> merges_;  ///< Never null.
    std::unique_ptr<GnuRcsFileActions> actions_;
};

/// Creates a folder; if that fails, asks whether to go on without it. False when the user will not.
bool InitDirectory(std::string_view folder);

}  // namespace orvane
