#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/ProjectData.h"

// What the verbs about branches share. Whatever fails here has been reported.
namespace orvane::cli {

/// The project of the current folder; null when there is none that can be used.
ProjectData* CurrentProject();

/// Whether the user means the trunk by this name.
bool NamesTrunk(std::string_view name);
std::optional<MilestoneData> FindBranch(ProjectData& project, std::string_view name);

/// The user's work folders of a project, its sub-projects and its components, which change branch together. They are
/// as the user would type them, and none lies inside another.
std::vector<std::string> WorkFoldersOfFamily(const ProjectData& project);

}  // namespace orvane::cli
