#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/core/backend/RawRcsFileActions.h"
#include "orvcore/setup/ExtensionData.h"

namespace orvane {

class RevisionStore;
struct Descriptor;

/// The back-end of a binary document in a local repository.
///
/// The RCS archive keeps numbers, dates, authors, logs, names, states and locks as for any document, but the text of
/// each revision is only a `Descriptor`; the content lies in the `SideFolder`. Whatever fails, and wherever a process
/// is killed, every revision that is in the archive can be checked out.
class BinRcsFileActions : public RawRcsFileActions {
public:
    /// `mode` is how new revisions are stored. Each revision is read in the mode that it was stored in.
    BinRcsFileActions(RCSFile& owner, BinFilesMode mode) : RawRcsFileActions(owner), mode_(mode) {}

    /// A side folder that a deleted document of this name left behind is moved aside.
    OperationReturnState CreateArchive(bool binary, bool force) override;
    /// A revision is checked against what its check-in recorded of it, or where nothing was, against the zip's own
    /// checksums, before it is written out. A failure leaves the output file as it was, and the user is told the
    /// number of a damaged revision.
    OperationReturnState CheckOut(const CheckOutRequest& request) override;
    bool WritesUnixLineEnds() const override { return false; }
    /// The archive stores a revision under another number, or in parts.
    std::optional<std::vector<std::string>> StoredTexts(const std::vector<std::string>& /*revisions*/) override {
        return std::nullopt;
    }
    /// A failure changes nothing that is stored. Once a file is too large for `StoreZippedDelta`, this object goes on
    /// with `StoreZippedRevision`. An archive with revisions but no side folder, as stock tools make it, is given each
    /// new revision whole whatever the mode: only `ConvertArchive` changes how it stores them.
    OperationReturnState CheckIn(const CheckInRequest& request, bool newArchive) override;
    /// The revision store writes its own archives.
    void StageFirstRevision(const CheckInRequest& /*request*/) override {}
    OperationReturnState Rename(std::string_view newWork, bool move) override;
    /// From the record that the revision's check-in made. For a package stored part by part before such records were
    /// kept, from its parts, rebuilt in a scratch file; nothing for any other revision without a record.
    std::optional<bool> HoldsRevision(std::string_view file, std::string_view revision) override;
    /// From the record: the bytes that were checked in are those that come back, unless the store keeps the package
    /// part by part, where only the revision written out can tell.
    std::optional<bool> HoldsRevisionBytes(std::string_view file, std::string_view revision) override;
    /// Reads no more than the file system's facts and the zip directory of the revision's own stored copy, and those
    /// of the copies that it builds on.
    std::string WhyRevisionIsUnreadable(std::string_view revision) override;
    /// Where the side folder is gone from an archive whose head is a descriptor.
    std::string WhyNothingCanBeStored() override;

    /// Stores every revision anew in `mode`, and keeps the former archive and side folder with ".bak" appended.
    /// Branches without a symbolic name stay behind in those. A failure leaves the document as it was.
    bool ConvertArchive(BinFilesMode mode);

protected:
    bool HoldsSameRevisions(std::string_view other) override;
    bool CopyArchiveTo(std::string_view newArchive) override;
    void RemoveArchiveCopy(std::string_view newArchive) override;

private:
    std::optional<Descriptor> DoCheckIn(const RevisionStore& store, std::string_view revision) const;
    /// Says why the new revision could not be staged in the side folder. With `store`, its staging had begun.
    OperationReturnState TellNotStored(const RevisionStore* store = nullptr, std::string_view revision = {}) const;
    /// Empty unless the new revision is stored as a difference to the last one, and that cannot be read back whole.
    std::string WhyBaseIsUnreadable(const RevisionStore& store, std::string_view revision) const;
    static bool StageFingerprint(const RevisionStore& store, std::string_view revision, std::string_view work,
                                 const Descriptor& descriptor);
    /// After a check-out of `revision` to `outFile` failed: true when it was for want of room, which the user is told
    /// unless `quiet`, with the folder whose disk is full.
    bool TellIfNoRoom(std::string_view revision, std::string_view outFile, bool quiet) const;
    /// Writes the revision to `outFile` once it is known to be whole. The user is told of a damaged revision once,
    /// not at each attempt in a row, and unless `quiet` of a disk too full to write it. A revision that cannot be
    /// written for want of room is not called damaged.
    bool ReadBack(const RevisionStore& store, std::string_view revision, std::string_view outFile, BinFilesMode mode,
                  bool quiet);
    static bool IsWhole(const RevisionStore& store, std::string_view revision, std::string_view file,
                        BinFilesMode mode);
    /// `WhyRevisionIsUnreadable`, of a revision that is known to be stored in `mode`; empty when nothing shows.
    static std::string WhyStoredCopyIsUnreadable(const RevisionStore& store, std::string_view revision,
                                                 BinFilesMode mode);
    OperationReturnState CheckInDescriptor(const Descriptor& descriptor, const CheckInRequest& request,
                                           bool newArchive);
    std::string RevisionToCheckOut(const RevisionStore& store, std::string_view wanted);

    BinFilesMode mode_;
    std::string reportedDamage_;  ///< The revision last found damaged.
};

}  // namespace orvane
