#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "orvcore/util/CStrMap.h"

namespace orvane {

class CArchive;
class ProjectData;

/// The two points of a project's history between which its workflow states apply. Each names a milestone.
struct WorkflowData {
    /// The two names that are reserved for the end of a range.
    static constexpr std::string_view EndName = "<WorkflowEnd>";
    static constexpr std::string_view FloatingEndName = "<WorkflowEndFloat>";
    static bool IsWorkflowName(std::string_view name) { return name == EndName || name == FloatingEndName; }

    std::string StartPoint;
    std::string EndPoint;
    bool Inherit = true;  ///< The range is the master project's.

    /// What a lookup returns when there is no range.
    static WorkflowData NullItem;
    bool IsNull() const { return this == &NullItem; }

    bool operator==(const WorkflowData&) const = default;
};

inline WorkflowData WorkflowData::NullItem;

/// A milestone, which marks a point in a project's history by a time or by a symbolic name, or a branch.
class MilestoneData {
public:
    enum class Type { Branch = 0, Milestone = 1 };

    std::string name;
    std::string createdBy;
    std::time_t createTime = 0;
    std::time_t milestoneTime = 0;  ///< The time criterion; 0 for none.
    std::string symbolicName;       ///< With a time criterion: the branch on which the record was defined.
    std::string description;        ///< Lines end in CR LF.
    Type type = Type::Milestone;
    std::string branchSymName;  ///< What archives call the branch.
    WorkflowData workflow;      ///< Stored for branches only.
    std::time_t lastMergeTime = 0;
    std::string lastMergeTimeStr;  ///< Kept in step by SetLastMergeTime.

    // Never stored.
    std::time_t resetTime = 0;
    std::string ownerProject;  ///< The project that defined the record; the others only borrow it.
    std::string localWorkDir;  ///< A branch's work folder on this workstation.

    /// The name that stands for the trunk, which has no record.
    static const std::string& GetTrunkName();

    bool IsBranch() const { return type == Type::Branch; }
    bool IsTimeCriteria() const { return milestoneTime != 0; }
    /// The time criterion is still the moment of the last Reset.
    bool IsNow() const { return IsTimeCriteria() && milestoneTime == resetTime; }
    std::time_t GetMilestoneTime() const { return IsTimeCriteria() ? milestoneTime : createTime; }
    const std::string& DefinedOnBranch() const { return IsTimeCriteria() ? symbolicName : GetTrunkName(); }
    WorkflowData& GetWorkflowData() { return workflow; }
    std::time_t GetLastMergeTime() const { return lastMergeTime; }
    void SetLastMergeTime(std::time_t time);

    /// Makes this a milestone of the present moment, created by the current user, without a list file.
    void Reset(ProjectData& project);
    /// Derives `branchSymName` from the first 50 characters of `name`. Two long names may so get the same one.
    void CalcBranchSymName();

    /// Where programs keep the list of the record's revisions. Empty for a record without a name.
    std::string GetListFileName(ProjectData& project) const;
    /// Deletes the list file, if there is one.
    void InvalidateListFileName(ProjectData& project) const;

    /// Replaces `table` by the records of the project's file and the pseudo-record WorkflowData::FloatingEndName.
    /// False, with `table` unchanged, when there is no file.
    /// Throws DataFileUnreadable when the file exists but cannot be read for now.
    static bool ReadMilestones(CStrMap<MilestoneData>& table, ProjectData& project);
    /// Writes the records that `project` owns.
    static bool WriteMilestones(const CStrMap<MilestoneData>& table, ProjectData& project);

    /// Reads the record from a binary project file and moves its list file to GetListFileName.
    /// `ownerProject` and `localWorkDir` are left to the caller. Throws what `archive` throws.
    void Serialize(CArchive& archive, ProjectData& project);
};

}  // namespace orvane
