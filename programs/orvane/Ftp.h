#pragma once

#include <optional>
#include <string>
#include <vector>

// What a host has to do for projects that are kept on an FTP server.
namespace orvane::cli {

/// What the server holds for a work folder, one level deep: the names of documents, and those of folders with a final
/// backslash. Nothing when the server could not be asked.
std::optional<std::vector<std::string>> ListFtpFolder(const std::string& folder);

/// Whether the server holds the archive of a work file on its way up, or locked, but not in its place: another
/// workstation is writing it just now.
bool FtpArchiveIsUnderWay(const std::string& work);

}  // namespace orvane::cli
