#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/remote/sourcesafe/SsDatabase.h"

namespace orvane {

class ProjectPrm;

/// The back-end of a file in a SourceSafe database. A revision is a version number, such as "7".
///
/// It reads the history and any version, locks and checks in; it never changes the structure of the database.
class SSFileActions : public GnuRcsFileActions {
public:
    /// Opens the file's item. Without one the operations fail, and `GetRevisionInfo` tells why.
    explicit SSFileActions(RCSFile& owner);

    /// Opens the item afresh, and so begins a new walk through its history.
    bool OpenItem();

    OperationReturnState SetLock(bool lock) override;
    OperationReturnState CheckOut(const CheckOutRequest& request) override;
    OperationReturnState CheckIn(const CheckInRequest& request, bool newArchive) override;
    std::optional<HeadInfo> GetHeadInfo(ArchiveFacts& facts) override;
    /// Newest first, a version once for each of its labels. A failure leaves its reason in `facts.description`.
    bool GetRevisionInfo(const RevisionCallback& onRevision, const SymbolCallback& onSymbol, ArchiveFacts& facts,
                         bool detailed) override;
    std::time_t GetArchiveTime() override { return ArchiveTime::MustBeRead; }

    // What SourceSafe is never asked to do.
    bool CreateArchiveDir() override { return false; }
    OperationReturnState CreateArchive(bool, bool) override { return OperationReturnState::Failure; }
    OperationReturnState Rlog(std::string_view) override { return OperationReturnState::Failure; }
    OperationReturnState Admin(std::string_view, std::string_view) override { return OperationReturnState::Failure; }
    std::optional<BranchHeads> GetMergeInfo(std::string_view, std::time_t) override { return std::nullopt; }
    OperationReturnState Rename(std::string_view, bool) override { return OperationReturnState::Failure; }
    OperationReturnState SoftDelete(bool, std::string_view) override { return OperationReturnState::Failure; }
    bool DeleteArchive() override { return false; }
    bool UseLockFile() override { return false; }
    bool RemoveLockFile() override { return false; }
    OperationReturnState CreateRevisionInfoFile(std::string_view, bool) override {
        return OperationReturnState::Failure;
    }
    OperationReturnState RequestStatus(std::string_view) override { return OperationReturnState::Failure; }

    // ---- Whole projects. `SourceSafeStore` states the contracts.

    static std::string OpenProject(const ProjectPrm& prm);
    static bool EnumProjectItems(const ProjectData& project, const SpecCallback& report,
                                 const CStrMap<int>* exclusions);
    /// Carries on past whatever fails, and names in one closing message the files that lost anything (SsImport.cpp).
    static bool ImportProject(std::string_view source, std::string_view target, bool writeRevisionTags);

    /// Replays the file's history into the new archive of that work file: version 7 becomes revision 1.7. False when a
    /// version or a label did not arrive. A file that was at that path is there afterwards, as it was (SsImport.cpp).
    bool ImportHistory(std::string_view targetWorkPath);

private:
    /// The revision is empty for an entry that only sets a label.
    HeadInfo ReadVersionHead(const VssVersion& version);
    RevisionInfo ReadVersionInfo(const VssVersion& version);
    std::string GetLocker() const;
    /// Whether asking for this lock, or for its release, would change nothing.
    bool LockIsAlready(bool locked) const;
    bool FailToOpen(std::string_view reason);

    std::shared_ptr<IVSSDatabase> database_;
    std::unique_ptr<IVSSItem> item_;  ///< Null unless it is open.
    std::vector<VssVersion> versions_;
    int versionNumber_ = 0;
    std::optional<int> lastVersion_;  ///< The lowest number that the present walk has handed out as a revision.
    std::string errorText_;
};

}  // namespace orvane
