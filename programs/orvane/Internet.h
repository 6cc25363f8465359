#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {
class ProjectData;
}

// What a host has to do for Internet projects.
namespace orvane::cli {

/// The documents that the server holds in and below a work folder, relative to it. Nothing when it could not be asked.
std::optional<std::vector<std::string>> ListInternetFolder(const std::string& folder);

/// `ProjectData::SetBranch`, also on the server of an Internet project, which keeps each user's branch itself.
bool SetBranchEverywhere(const ProjectData& project, std::string_view branch);

}  // namespace orvane::cli
