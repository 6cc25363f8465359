#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/core/backend/GnuRcsFileActions.h"

namespace orvane {

/// The back-end of a text document in a local repository: each operation is one command of the RCS runner, or a plain
/// file operation. It acts on whatever archive its owner names at the time of the call.
class RawRcsFileActions : public GnuRcsFileActions {
public:
    using GnuRcsFileActions::GnuRcsFileActions;

    /// Reads the user's option "UseImprovedCheckTime".
    static void InitStaticData();
    /// Whether archive times come from the listing cache, and head records are judged by those times, not by age.
    static bool UseImprovedCheckTime();

    bool CreateArchiveDir() override;
    /// Clears the name of what a rename to it that was cut short before its copy left there.
    bool BeginCreate() override;
    OperationReturnState CreateArchive(bool binary, bool force) override;
    std::time_t GetArchiveTime() override;
    std::optional<std::uint64_t> SeenArchiveSize() const override { return seenSize_; }
    void InvalidateFile(bool removed) override;
    OperationReturnState Rlog(std::string_view outFile) override;
    OperationReturnState Admin(std::string_view option1, std::string_view option2) override;
    OperationReturnState SetLock(bool lock) override;
    OperationReturnState CheckOut(const CheckOutRequest& request) override;
    bool WritesUnixLineEnds() const override { return true; }
    /// Read by the RCS runner's code in this process. A back-end whose archive is not all there, or not as the runner
    /// reads it, must say no.
    std::optional<std::vector<std::string>> StoredTexts(const std::vector<std::string>& revisions) override;
    OperationReturnState CheckIn(const CheckInRequest& request, bool newArchive) override;
    void StageFirstRevision(const CheckInRequest& request) override;
    std::optional<BranchHeads> GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) override;
    /// A copying rename never replaces an archive. It takes up the one that an interrupted rename left at the new name,
    /// and fails on any other.
    OperationReturnState Rename(std::string_view newWork, bool move) override;
    std::optional<std::string> RenamedFrom() override;
    void EndRenamedFrom() override;
    OperationReturnState SoftDelete(bool deleted, std::string_view message) override;
    bool DeleteArchive() override;
    bool UseLockFile() override { return true; }
    bool RemoveLockFile() override;
    bool AnnotateSupported() override { return true; }
    bool Annotate(std::string_view outFile, std::string_view revision, AnnotateColumns columns) override;
    OperationReturnState CreateRevisionInfoFile(std::string_view outFile, bool detailed) override;
    OperationReturnState RequestStatus(std::string_view mailslot) override;

protected:
    /// `CheckIn`, with `work` in the place of the work file. Its name must be the work file's.
    OperationReturnState CheckInArchive(std::string_view work, const CheckInRequest& request, bool newArchive);

    // The steps of a copying rename, for a back-end that keeps more than the archive file.

    /// Whether the archive at `other` holds exactly this one's revisions. Locks and symbolic names do not count.
    virtual bool HoldsSameRevisions(std::string_view other);
    /// Called while nothing is at `newArchive`, before the soft delete. A failure leaves nothing behind.
    virtual bool CopyArchiveTo(std::string_view newArchive);
    /// After a check-in that failed: where that was for want of room, says which disk is full, and what to do.
    /// Without `scratchToo`, only the disk of the archive is looked at.
    void TellIfNoRoom(bool scratchToo = true) const;
    /// Whether every revision of the archive at `other` is one of this one's, by content: a copy made of it before it
    /// went on.
    bool HoldsEarlierRevisions(std::string_view other) const;
    /// Undoes `CopyArchiveTo` after a failed soft delete.
    virtual void RemoveArchiveCopy(std::string_view newArchive);

private:
    std::vector<std::string> CheckInArguments(std::string_view work, const CheckInRequest& request, bool newArchive);

    /// Once it has invalidated its file, it will not have a whole folder listed for the sake of that file.
    bool invalidated_ = false;
    std::optional<std::uint64_t> seenSize_;
};

}  // namespace orvane
