#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::cli {

/// Whether the folder holds a repository: its master setup file, or that file's backup.
bool HoldsRepository(const std::string& root);

/// As this workstation leaves the repository `previous`, whose projects are `projects`, for another, each work folder
/// that the user's registry names of one of them is noted as one of `previous`. Gives the folders noted, as "FOLDER
/// (project NAME)".
std::vector<std::string> LeaveRepository(const std::string& previous, const std::vector<std::string>& projects);

/// The work folder of `project` is one of the repository in use now, not of one left.
void Rejoined(std::string_view project);

/// Where `path` lies in a work folder of a repository that this workstation has left: whose it was, and how to go
/// back. Empty where it does not.
std::string LeftFolderOf(std::string_view path);

}  // namespace orvane::cli
