#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "orvcore/core/backend/RawRcsFileActions.h"
#include "platform/TempFiles.h"

namespace orvane {

class MyFTPClient;
class RemoteArchive;

/// The back-end of a project on an FTP server: the local back-end, working on a downloaded copy of the archive.
/// An operation that changes the archive locks it on the server first and uploads the result (see RemoteArchive.h).
class OrvaneFileActions final : public RawRcsFileActions {
public:
    static constexpr std::string_view RemoteSuffix = ".ORV";

    explicit OrvaneFileActions(RCSFile& owner);
    ~OrvaneFileActions() override;

    /// The name with the RCS suffix in place of `RemoteSuffix`; empty when it does not end in that.
    static std::string ArchiveNameToRcsName(std::string_view name);

    bool CreateArchiveDir() override;
    /// Never replaces an archive, not even one that is locked.
    OperationReturnState CreateArchive(bool binary, bool force) override;
    std::time_t GetArchiveTime() override;
    void InvalidateFile(bool removed) override;
    OperationReturnState Rlog(std::string_view outFile) override;
    OperationReturnState Admin(std::string_view option1, std::string_view option2) override;
    OperationReturnState CheckOut(const CheckOutRequest& request) override;
    /// From the local copy of the archive, fetched first where the server's has changed since.
    std::optional<std::vector<std::string>> StoredTexts(const std::vector<std::string>& revisions) override;
    OperationReturnState CheckIn(const CheckInRequest& request, bool newArchive) override;
    /// The archive goes to the server.
    void StageFirstRevision(const CheckInRequest& /*request*/) override {}
    std::optional<BranchHeads> GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) override;
    OperationReturnState Rename(std::string_view newWork, bool move) override;
    /// The note of a rename lies on the server, beside the copy (`RenameJournal::NoteName`), and holds the old
    /// archive's name there.
    std::optional<std::string> RenamedFrom() override;
    void EndRenamedFrom() override;
    bool DeleteArchive() override;
    bool BeginCreate() override;
    void EndCreate() override;
    bool UseLockFile() override { return false; }
    bool RemoveLockFile() override;
    bool Annotate(std::string_view outFile, std::string_view revision, AnnotateColumns columns) override;
    OperationReturnState CreateRevisionInfoFile(std::string_view outFile, bool detailed) override;
    std::string GetLockFileName() override;
    bool CreateLockFile() override;
    OperationReturnState RequestStatus(std::string_view mailslot) override;

private:
    using Operation = std::function<OperationReturnState()>;

    MyFTPClient& Client() const;
    std::string RemoteName(std::string_view work) const;
    /// The owner's archive under the name that the owner has now.
    RemoteArchive& Remote();
    /// Empty when there is no folder to put it in.
    std::string LocalArchive();

    OperationReturnState OnLocalCopy(const Operation& operation);
    /// Fetches the archive unless the local copy is known to be current.
    OperationReturnState Read(const Operation& operation);
    /// Locks, fetches, and stores the result. A failure leaves the archive as it was, and unlocked.
    /// `ask`: whether the user is offered to re-try while another writer holds the lock.
    OperationReturnState Change(const Operation& operation, bool ask = true);
    /// For a name that is free: starts without an archive and stores the result.
    OperationReturnState Start(const Operation& operation);
    bool Store();

    /// Whether the document may take the archive name `newName`: no other archive has it, or a name alike.
    bool IsFreeToTake(const std::string& newName);
    bool Move(std::string_view newWork);
    bool CopyAndOutdate(std::string_view newWork);
    /// The server's name of the note of a rename to the archive named `archive` there.
    static std::string RenameNoteOf(std::string_view archive);
    /// The archive that the note of a rename to `archive` names; none where there is no such note, or it was cut
    /// short.
    std::optional<std::string> NotedRenameSource(std::string_view archive);
    bool WriteRenameNote(std::string_view archive, std::string_view source);
    void DeleteRenameNote(std::string_view archive);

    std::unique_ptr<RemoteArchive> remote_;
    Scratch localFolder_;
    std::time_t localCopyOf_ = 0;  ///< The listed time of the archive that the local copy equals; below 1 for none.
};

}  // namespace orvane
