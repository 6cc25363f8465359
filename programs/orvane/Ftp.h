#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane {
class RCSFile;
}

// What a host has to do for projects that are kept on an FTP server.
namespace orvane::cli {

/// What the server holds for a work folder, one level deep: the names of documents, and those of folders with a final
/// backslash. Nothing when the server could not be asked.
std::optional<std::vector<std::string>> ListFtpFolder(const std::string& folder);

/// What another workstation does with the archive of a work file on the server just now, from a fresh listing.
enum class FtpArchiveWork {
    None,    ///< Nothing, as far as the server shows, or the server could not be asked.
    Adding,  ///< It makes the archive: it holds a claim on the name, or a new archive is on its way up.
    Held,    ///< It changes the archive, which bears its lock's name meanwhile and cannot be read.
};
FtpArchiveWork FtpArchiveAtWork(const std::string& work);

/// Whether the listing that the status of a document on an FTP server came from shows its archive under its lock's
/// name alone: another workstation changes it. False for a document of another kind of repository.
bool FtpArchiveIsListedHeld(RCSFile& file);

/// Puts back the archive of a document on an FTP server whose lock a writer that stopped left more than five minutes
/// ago, as the next writer would take it over. False where there is none.
bool PutBackAbandonedFtpArchive(RCSFile& file);

}  // namespace orvane::cli
