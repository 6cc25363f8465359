#pragma once

#include <optional>
#include <string>
#include <vector>

// What a host has to do for projects that are kept in a SourceSafe database.
namespace orvane::cli {

bool IsInSourceSafeProject(const std::string& path);

/// What the database holds for a work folder: the names of documents, and those of folders with a final backslash.
/// Empty when the database could not be read.
std::optional<std::vector<std::string>> ListSourceSafeFolder(const std::string& folder);

}  // namespace orvane::cli
