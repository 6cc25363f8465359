#pragma once

#include <optional>
#include <string>
#include <vector>

// What a host has to do for projects that are kept in a SourceSafe database.
namespace orvane::cli {

/// What the database holds for a work folder, one level deep: the names of documents, and, where the project includes
/// sub-folders, those of folders with a final backslash. Nothing when the database could not be read.
std::optional<std::vector<std::string>> ListSourceSafeFolder(const std::string& folder);

}  // namespace orvane::cli
