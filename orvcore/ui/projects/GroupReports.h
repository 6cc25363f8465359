#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/ProjectPrm.h"

// Who may do what, by the parameters as a page holds them now, saved or not.
namespace orvane {

struct InheritedGroup {
    std::string name;
    std::string project;  ///< The master that holds it.
    UserGroup group;
};

/// The groups that `project` would inherit with the parameters `prm`, those of the nearest master first.
std::vector<InheritedGroup> InheritedGroups(ProjectData& project, const ProjectPrm& prm);

/// Runs the report of each user's and each group's rights.
void ReportPermissions(ProjectData& project, std::string_view projectName, const ProjectPrm& prm);

/// Runs the report of what each user may do in one state, where `actions` says that of each group.
void ReportStateActions(const StateItem& state, const ProjectPrm& prm, const CStrMap<UserGroup::StateActions>& actions);

}  // namespace orvane
