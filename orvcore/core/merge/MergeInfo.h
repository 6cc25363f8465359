#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/core/merge/MergeStatus.h"

namespace orvane {

class CArchive;
class RCSFile;

/// The files of a three-way merge, which joins the changes from `base` to `first` with those from `base` to `second`.
struct ThreeWay {
    struct Input {
        std::string_view path{};
        std::string_view label{};  ///< What conflict marks call it.
    };
    Input base;
    Input first;
    Input second;

    /// False when one of the three could not be had.
    bool IsComplete() const { return !base.path.empty() && !first.path.empty() && !second.path.empty(); }
};

/// Whether a merge is needed, and how it would go. Computing a record shows nothing; a failure ends in its status.
struct MergeInfo {
    using MergeStatus = orvane::MergeStatus;

    MergeStatus status = MergeStatus::NotNeeded;

    /// Compares the three files. Unless the answer is `Manual`, `output` gets the merged text with conflicts marked.
    static MergeStatus GetMergeStatus(const ThreeWay& inputs, std::string_view output = {});

    static std::string MergeStatusStr(MergeStatus status);
    std::string MergeStatusStr() const { return MergeStatusStr(status); }

    /// Whether a text still holds a line with which a merge opens or closes a conflict, more often than `own` does: a
    /// document may quote such lines, and those of the revision it was made from are its own.
    static bool HasConflictMarks(std::string_view text, std::string_view own = {});

    bool IsAutoMerge() const { return status == MergeStatus::Automatic; }
    bool IsMergeable() const { return IsAutoMerge() || status == MergeStatus::Conflict; }
    void Reset() { status = MergeStatus::NotNeeded; }
};

/// A changed work file against a head that has moved on.
struct CvsMergeInfo : MergeInfo {
    std::string headRevision;  ///< What the record was computed for,
    std::time_t workTime = 0;  ///< with the work file's time; 0 when it has not been computed.
    bool modified = false;     ///< The work file differs from the revision it was checked out from.

    bool IsValid() const { return workTime != 0; }
    void Invalidate();
    /// Computes the record unless it is current. With `output` it always does, and writes the merged text there.
    void Update(RCSFile& file, std::string_view output = {});
    /// Runs the merge tool of the file's type. False when there is none, or it could not be run.
    static bool DisplayCustomeMerge(RCSFile& file);

    /// The revision that the work file's changes were made to. Empty for an outdated file of unknown origin: with the
    /// head for a base, a merge would take all that others have done for changes that the user has undone.
    static std::string BaseOf(const RCSFile& file);
};

/// A branch against the line it grows from.
struct BranchMergeInfo : MergeInfo, BranchHeads {
    enum class ChangeKind {
        None = 0,
        ParentOnly = 1,
        BranchOnly = 2,
        Both = 3,
        AddedOnBranch = 4,
        DeletedOnBranch = 5,
    };

    ChangeKind changeKind = ChangeKind::None;
    std::time_t archiveTime = 0;  ///< What the record was computed for; 0 when it has not been.

    bool IsValid() const { return archiveTime != 0; }
    void Invalidate();
    /// Computes the record unless it is current. `branch` is a symbolic name; a file that lacks it has no valid record.
    void Update(RCSFile& file, std::string_view branch);
    /// Whether the parent line stands where the branch left it, so that the branch's head is the merged text.
    bool FirstBranchMerge() const;
    void Serialize(CArchive& archive);

    /// The file in which the server of an Internet repository answers. Reading it deletes it.
    static bool PackMergeInfoToFile(std::string_view path, const BranchHeads& heads);
    static std::optional<BranchHeads> UnPackMergeInfoFromFile(std::string_view path);

private:
    ChangeKind FindChangeKind(const RCSFile& file) const;
    MergeStatus FindStatus(RCSFile& file) const;
};

/// A past change that is to be taken back.
struct UndoMergeInfo : MergeInfo {
    std::string revision;

    bool IsValid() const { return !revision.empty() || status != MergeStatus::NotNeeded; }
    void Invalidate() { *this = {}; }
    /// Finds out how taking the change of `undone` out of the head would go.
    void Init(RCSFile& file, std::string_view undone);
};

/// The records of one `RCSFile`.
struct MergeRecords {
    CvsMergeInfo cvs;
    UndoMergeInfo undo;
    BranchMergeInfo branch;
    std::string branchName;  ///< The branch that `branch` is about.
};

}  // namespace orvane
