#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/core/binary/Descriptor.h"
#include "orvcore/core/binary/Fingerprint.h"
#include "orvcore/core/binary/SideFolder.h"
#include "runners/History.h"

namespace orvane {

/// The revisions of an archive, without their texts. None for an archive that does not exist; nothing for one that
/// cannot be read.
std::optional<runners::History> ReadHistory(std::string_view archive);

/// A binary document's archive together with its side folder, held for the length of one operation.
class RevisionStore {
public:
    /// Completes a check-in that was cut short after its revision had entered the archive. `create` makes the side
    /// folder if it is missing. Nothing when the archive cannot be read.
    static std::optional<RevisionStore> Open(std::string_view archive, bool create = false);

    const runners::History& History() const { return history_; }
    SideFolder& Folder() { return folder_; }
    const SideFolder& Folder() const { return folder_; }

    std::optional<Descriptor> DescriptorOf(std::string_view revision) const;

    /// Where to read the payload of a revision from.
    std::string GetRevDataFile(std::string_view revision, BinFilesMode mode) const;
    /// Where to write a payload between `BeginCheckIn` and `EndCheckIn`.
    std::string GetStagedDataFile(std::string_view revision, BinFilesMode mode) const;

    /// What the check-in of a revision in the archive recorded of its content. Nothing for one that was stored before
    /// such records were kept, or whose record cannot be read.
    std::optional<Fingerprint> FingerprintOf(std::string_view revision) const;
    /// Writes the record of `revision` between `BeginCheckIn` and `EndCheckIn`.
    bool StageFingerprint(std::string_view revision, const Fingerprint& fingerprint) const;

    /// The revision numbered one lower, if it has a payload of this mode; otherwise empty.
    std::string PredecessorInMode(std::string_view revision, BinFilesMode mode) const;
    /// Whether a payload of a delta mode holds only the difference to the revision numbered one higher.
    bool DependsOnNext(std::string_view revision, BinFilesMode mode) const;

    /// False when the revision exists, or an earlier check-in cannot be cleared away.
    bool BeginCheckIn(std::string_view revision);
    /// Keeps what was staged if the revision is in the archive now, whatever the check-in reported.
    void EndCheckIn(std::string_view revision, bool reportedSuccess);

private:
    RevisionStore(std::string_view archive, bool create) : archive_(archive), folder_(archive, create) {}

    std::string archive_;
    SideFolder folder_;
    runners::History history_;
    /// The `rcs` of a killed check-in may still be at work, and about to make the staged files count.
    bool outcomeIsOpen_ = false;
};

}  // namespace orvane
