#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/core/backend/Requests.h"
#include "orvcore/core/backend/RevisionInfo.h"
#include "orvcore/util/OperationReturnState.h"
#include "platform/Claim.h"

namespace orvane {

class LsFileCache;
class ProjectData;
class RCSFile;

/// The answers of `GetArchiveTime` that are not times.
namespace ArchiveTime {
inline constexpr std::time_t NoArchive = 0;
inline constexpr std::time_t MustBeRead = -1;  ///< Only reading the head can tell whether the archive changed.
inline constexpr std::time_t CannotTell = -2;  ///< The repository is out of reach.
}  // namespace ArchiveTime

/// The name of the reply slot through which the RCS runner answers about an archive.
std::string StatusMailslotName(std::string_view archive);

/// A back-end: everything that one `RCSFile` does to its archive, for one kind of repository.
///
/// It holds no file or lock between two calls, and no exception leaves it. One thread uses it, through its owner.
class GnuRcsFileActions {
public:
    /// The owner outlives its back-end.
    explicit GnuRcsFileActions(RCSFile& owner);
    virtual ~GnuRcsFileActions();
    GnuRcsFileActions(const GnuRcsFileActions&) = delete;
    GnuRcsFileActions& operator=(const GnuRcsFileActions&) = delete;

    /// False when the archive's folder is missing and the user chose to stop.
    virtual bool CreateArchiveDir() = 0;
    /// Holds the name of an archive that is about to be made against the adds of other workstations, until
    /// `EndCreate`, where nothing else keeps them out; false where another holds it.
    virtual bool BeginCreate() { return true; }
    virtual void EndCreate() {}
    /// Whether this workstation reaches the folder that holds the archive, where a claim beside it keeps the adds of
    /// names alike apart, as it does in a repository of archive folders.
    virtual bool ReachesArchiveFolder() const { return false; }
    /// Makes an archive without revisions. `AlreadyDone`, never given with `force`, leaves that to the first check-in.
    virtual OperationReturnState CreateArchive(bool binary, bool force) = 0;

    /// When the archive last changed, or one of `ArchiveTime`.
    virtual std::time_t GetArchiveTime() = 0;
    /// The archive's size as the last `GetArchiveTime` saw it along with its time; empty where it did not.
    virtual std::optional<std::uint64_t> SeenArchiveSize() const { return std::nullopt; }
    /// Whether the date of the head revision serves as the archive's time.
    virtual bool ArchiveTimeFromHead() { return false; }
    /// Tells the listing cache that the archive has changed, or is gone.
    virtual void InvalidateFile(bool /*removed*/) {}

    /// Writes the whole history, as text for people.
    virtual OperationReturnState Rlog(std::string_view outFile) = 0;
    /// Applies up to two options of `rcs`; an empty one is left out.
    virtual OperationReturnState Admin(std::string_view option1, std::string_view option2) = 0;
    /// Locks or unlocks the head of the owner's branch. Unlocking breaks another user's lock.
    virtual OperationReturnState SetLock(bool lock) = 0;
    virtual OperationReturnState CheckOut(const CheckOutRequest& request) = 0;
    /// Whether `CheckOut` gives text the LF that `unixLineEnds` asks for. Otherwise the caller converts it afterwards.
    virtual bool WritesUnixLineEnds() const { return false; }
    /// The texts of revisions of the owner's archive as it stores them, with LF, where they can be had in memory; the
    /// head of the owner's branch for an empty name. Empty where only `CheckOut` can give them, as the base says.
    virtual std::optional<std::vector<std::string>> StoredTexts(const std::vector<std::string>& /*revisions*/) {
        return std::nullopt;
    }
    virtual OperationReturnState CheckIn(const CheckInRequest& request, bool newArchive) = 0;
    /// Writes ahead the new archive that `CheckIn` would make of `request`, where a batch of new archives is open, so
    /// that its sync waits together with those of the others (see the RCS runner's `NewArchives`). The base does not.
    virtual void StageFirstRevision(const CheckInRequest& /*request*/) {}

    /// Reads the head of the owner's branch. `facts` comes with what the owner believes and is corrected.
    /// The base reads the answer to `RequestStatus`.
    virtual std::optional<HeadInfo> GetHeadInfo(ArchiveFacts& facts);
    /// Hands over every revision, then every symbolic name; either callback may be empty. False on failure and for an
    /// archive without revisions. The base reads what `CreateRevisionInfoFile` wrote.
    virtual bool GetRevisionInfo(const RevisionCallback& onRevision, const SymbolCallback& onSymbol,
                                 ArchiveFacts& facts, bool detailed);
    virtual std::optional<BranchHeads> GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) = 0;

    /// Whether `file` holds the content of `revision`, where the repository has recorded what that content is; nothing
    /// where only the revision itself, written out and compared, can tell. Writes nothing out.
    virtual std::optional<bool> HoldsRevision(std::string_view /*file*/, std::string_view /*revision*/) {
        return std::nullopt;
    }
    /// Whether `file` holds the very bytes that a check-out of `revision` writes, where the repository's record can
    /// tell without writing it out; nothing otherwise.
    virtual std::optional<bool> HoldsRevisionBytes(std::string_view /*file*/, std::string_view /*revision*/) {
        return std::nullopt;
    }
    /// Where the content of a revision is kept apart from the archive: why it cannot be read back whole, as a look at
    /// the size and the directory of its stored copy, against what its check-in recorded, shows without reading the
    /// content; empty when nothing shows, and for a back-end that keeps the content in the archive.
    virtual std::string WhyRevisionIsUnreadable(std::string_view /*revision*/) { return {}; }
    /// Why no revision can be checked in, where the repository keeps what is needed for that beside the archive and
    /// it is gone, in the words of `WhyRevisionIsUnreadable` for the head; empty otherwise.
    virtual std::string WhyNothingCanBeStored() { return {}; }

    /// With `move`, archive and work file take the new name. Without, the new archive starts as a copy and the old one
    /// is soft-deleted.
    virtual OperationReturnState Rename(std::string_view newWork, bool move) = 0;
    /// Of an archive that a rename is making as a copy of another document's, which the rename then ends: the work
    /// path of that document, for as long as the rename's note lies beside this archive. None for any other archive,
    /// and where the repository keeps no such notes.
    virtual std::optional<std::string> RenamedFrom() { return std::nullopt; }
    /// The rename to this archive has ended, and its note goes.
    virtual void EndRenamedFrom() {}
    /// Checks in a dead revision, or a live one that undoes it.
    virtual OperationReturnState SoftDelete(bool deleted, std::string_view message) = 0;
    /// True when the archive is gone.
    virtual bool DeleteArchive() = 0;

    /// Whether the archive is a local file that may be edited in place under its lock file.
    virtual bool UseLockFile() = 0;
    /// Called after every failed operation. Releases the lock file if this back-end left it, or if it is stale; one
    /// that another writer holds must stay.
    virtual bool RemoveLockFile() = 0;

    virtual bool AnnotateSupported() { return false; }
    /// Writes each line of a revision behind the chosen columns, each of which ends in ":".
    virtual bool Annotate(std::string_view /*outFile*/, std::string_view /*revision*/, AnnotateColumns) {
        return false;
    }
    /// Writes the records that `ReplyReader::ReadLog` reads. The revision list asks for `detailed` ones.
    virtual OperationReturnState CreateRevisionInfoFile(std::string_view outFile, bool detailed) = 0;

    /// The base gives the file with which GNU RCS guards the archive.
    virtual std::string GetLockFileName();
    /// Takes the lock file, offering to re-try while it cannot. False when the user gave up.
    virtual bool CreateLockFile();

    /// Posts the records that `ReplyReader::ReadStatus` reads to the named `ReplySlot`.
    virtual OperationReturnState RequestStatus(std::string_view mailslot) = 0;

    /// Records the work file as merged with the head, in a repository that keeps track of that itself.
    virtual bool SetMerged() { return true; }
    /// The revision that such a repository has on record for the work file; empty for none.
    virtual std::string GetRecordedRevision() { return {}; }

    enum class QuickLock {
        Done,
        LeftToSetLock,  ///< It cannot be done safely. Nothing has changed, and `SetLock` has to do the work.
        Refused,        ///< The user gave up on the lock file, which `SetLock` needs just the same.
    };
    /// The quick lock: writes or blanks the current user's entry in the archive's list of locks, in place.
    QuickLock EditLocks(bool lock);

    /// The name under which this back-end locks and checks in.
    const std::string& GetUserName() const { return user_; }
    const std::string& GetArchiveName() const;
    const std::string& GetWorkName() const;
    /// The symbolic name of the owner's branch; empty on the trunk.
    const std::string& GetBranch() const;
    ProjectData& GetProjectData() const;
    LsFileCache& GetFileCache() const;

protected:
    RCSFile& Owner() const { return owner_; }
    /// For a repository that knows the user by a name of its own.
    void SetUserName(std::string_view user) { user_ = user; }

    /// Moves the archive, and the work file if there is one. A failure leaves both where they were.
    bool MoveArchiveAndWork(std::string_view newWork, std::string_view newArchive);

    /// Deletes the local lock file if this back-end's `CreateLockFile` made it, or if it is stale.
    void ReleaseLockFile();

private:
    /// False when the lock file stays another's, whom `holder` then names, or cannot be made.
    bool TryCreateLockFile(ClaimHolder& holder);
    bool EditLocksUnderLockFile(bool lock);

    RCSFile& owner_;
    std::string user_;
    /// The lock file, while `CreateLockFile` holds it.
    std::optional<Claim> lockFile_;
};

}  // namespace orvane
