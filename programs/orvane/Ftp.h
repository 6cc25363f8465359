#pragma once

#include <optional>
#include <string>
#include <vector>

// What a host has to do for projects that are kept on an FTP server.
namespace orvane::cli {

bool IsInFtpProject(const std::string& path);

/// What the server holds for a work folder: the names of documents, and those of folders with a final backslash.
/// Empty when the server could not be asked.
std::optional<std::vector<std::string>> ListFtpFolder(const std::string& folder);

}  // namespace orvane::cli
