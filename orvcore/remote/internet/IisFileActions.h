#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "orvcore/core/backend/GnuRcsFileActions.h"

namespace orvane {

class IisUtils;

/// The back-end of an Internet project: the server does the work, on the branch that it keeps for the user.
/// It never logs in, so everything fails once the session has expired.
class IisFileActions : public GnuRcsFileActions {
public:
    explicit IisFileActions(RCSFile& owner);

    bool CreateArchiveDir() override { return true; }
    OperationReturnState CreateArchive(bool binary, bool force) override;
    std::time_t GetArchiveTime() override;
    void InvalidateFile(bool removed) override;

    OperationReturnState Rlog(std::string_view outFile) override;
    OperationReturnState Admin(std::string_view option1, std::string_view option2) override;
    OperationReturnState SetLock(bool lock) override;
    OperationReturnState CheckOut(const CheckOutRequest& request) override;
    OperationReturnState CheckIn(const CheckInRequest& request, bool newArchive) override;

    std::optional<HeadInfo> GetHeadInfo(ArchiveFacts& facts) override;
    std::optional<BranchHeads> GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) override;

    /// Refuses, with a message, a name outside the project.
    OperationReturnState Rename(std::string_view newWork, bool move) override;
    OperationReturnState SoftDelete(bool deleted, std::string_view message) override;
    bool DeleteArchive() override;

    bool UseLockFile() override { return false; }
    bool RemoveLockFile() override;

    bool AnnotateSupported() override { return true; }
    bool Annotate(std::string_view outFile, std::string_view revision, AnnotateColumns columns) override;
    OperationReturnState CreateRevisionInfoFile(std::string_view outFile, bool detailed) override;
    /// Fails: `GetHeadInfo` asks the server itself.
    OperationReturnState RequestStatus(std::string_view mailslot) override;

private:
    IisUtils Server() const;
    std::string FileName() const;
    /// Empty for a document without an archive; nothing when the server could not be asked.
    std::optional<std::string> ReadFileDataLine() const;
};

}  // namespace orvane
