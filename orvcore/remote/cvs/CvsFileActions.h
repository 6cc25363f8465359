#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/core/backend/GnuRcsFileActions.h"

namespace orvane {

class CvsUtils;

/// The back-end of a file in a CVS project. Each operation is a command of the CVS add-on in the work file's folder.
///
/// A lock is a reserved edit, a check-out into the work file merges with the user's changes, and a renamed file begins
/// a new history. CVS has no place for a check-in's symbolic name, state or date.
class CvsFileActions final : public GnuRcsFileActions {
public:
    explicit CvsFileActions(RCSFile& owner);

    /// The log messages of the removal that a rename commits under the old name and of the addition under the new one.
    /// The insert is the other name, relative to the project's work folder, with slashes as CVS writes paths.
    static constexpr std::string_view RenamedToNote = "Renamed to %1";
    static constexpr std::string_view RenamedFromNote = "Renamed from %1";

    bool CreateArchiveDir() override { return true; }
    /// Reached as :local:, the repository is a folder of this workstation's. A folder that it does not have yet is
    /// made by cvs in the add itself, and has nothing to claim beside.
    bool ReachesArchiveFolder() const override;
    OperationReturnState CreateArchive(bool binary, bool force) override;

    /// An edit does not change an archive's time, so after `InvalidateFile` the answer is `MustBeRead` until the head
    /// has been read.
    std::time_t GetArchiveTime() override;
    bool ArchiveTimeFromHead() override { return !IsLocal(); }
    /// Of a local repository only, whose archive is a file here: its stamp, as a look at the archive's time saw it.
    std::optional<std::uint64_t> SeenArchiveSize() const override { return seenStamp_; }
    void InvalidateFile(bool removed) override;

    OperationReturnState Rlog(std::string_view outFile) override;
    OperationReturnState Admin(std::string_view option1, std::string_view option2) override;
    /// Another user's edit cannot be broken.
    OperationReturnState SetLock(bool lock) override;
    OperationReturnState CheckOut(const CheckOutRequest& request) override;
    OperationReturnState CheckIn(const CheckInRequest& request, bool newArchive) override;

    std::optional<HeadInfo> GetHeadInfo(ArchiveFacts& facts) override;
    std::optional<BranchHeads> GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) override;

    OperationReturnState Rename(std::string_view newWork, bool move) override;
    OperationReturnState SoftDelete(bool deleted, std::string_view message) override;
    /// On a server nothing is deleted, and the answer is true.
    bool DeleteArchive() override;

    bool UseLockFile() override { return false; }
    bool RemoveLockFile() override { return false; }
    OperationReturnState CreateRevisionInfoFile(std::string_view outFile, bool detailed) override;
    OperationReturnState RequestStatus(std::string_view mailslot) override;

    /// Brings CVS's record of the work file up to the head, and keeps the file's content.
    bool SetMerged() override;
    std::string GetRecordedRevision() override;

private:
    CvsUtils& GetCvsUtils() const;
    bool IsLocal() const;
    std::string WorkFolder() const;
    /// The work file's name as an argument.
    std::string GetWorkFileName() const;
    /// The file of a local repository; deleted ones, and those that live on branches only, are in the "Attic".
    std::string LocalArchive() const;
    /// "-r" and the file's branch, or "-A" for the trunk.
    std::string LineOption() const;
    bool IsCheckedOutOnAnotherLine() const;
    bool CheckAdminAllowed(bool show) const;
    OperationReturnState RunCvs(std::vector<std::string> arguments);
    /// CVS believes a work file unchanged while its time is the one in its entry, as is that of an edit whose time
    /// was put back. Where the file's record shows that it was written since, the entry is given a mark that CVS never
    /// takes for a time, so that CVS compares the bytes. The file itself is left as it is.
    void ShowEditsToCvs();

    OperationReturnState RemoveAndCommit(std::string_view message);
    OperationReturnState AddAndCommit(std::string_view message);
    OperationReturnState Delete(std::string_view message);
    OperationReturnState Restore(std::string_view message);
    OperationReturnState MoveArchive(std::string_view newWork);
    bool IsFreeInRepository(std::string_view work);

    bool headMayHaveChanged_ = false;
    /// An archive cut or emptied with its time kept is another file all the same.
    std::optional<std::uint64_t> seenStamp_;
};

}  // namespace orvane
