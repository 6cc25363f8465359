#pragma once

#include <ctime>
#include <string>

#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/core/merge/MergeStatus.h"

namespace orvane {

class CArchive;

/// Whether a merge is needed, and how it would go.
struct MergeInfo {
    using MergeStatus = orvane::MergeStatus;

    MergeStatus status = MergeStatus::NotNeeded;

    static std::string MergeStatusStr(MergeStatus status);
    std::string MergeStatusStr() const { return MergeStatusStr(status); }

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
    void Serialize(CArchive& archive);
};

/// A past change that is to be taken back.
struct UndoMergeInfo : MergeInfo {
    std::string revision;

    bool IsValid() const { return !revision.empty() || status != MergeStatus::NotNeeded; }
    void Invalidate() { *this = {}; }
};

/// The records of one `RCSFile`.
struct MergeRecords {
    CvsMergeInfo cvs;
    UndoMergeInfo undo;
    BranchMergeInfo branch;
    std::string branchName;  ///< The branch that `branch` is about.
};

}  // namespace orvane
