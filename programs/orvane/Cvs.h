#pragma once

#include <string>
#include <vector>

#include "orvcore/remote/LoginWindows.h"
#include "platform/Seam.h"

// What a host has to do for projects that are kept in CVS.
namespace orvane::cli {

bool IsInCvsProject(const std::string& path);

/// Checks out the CVS project that `path` lies in, unless that has been done. True for any other path.
bool EnsureCheckedOut(const std::string& path);

/// The paths, relative to a work folder, of the files that the repository has in and below it.
/// False when the server could not be asked, which is reported.
bool ListCvsFolder(const std::string& folder, std::vector<std::string>& paths);

/// Whether CVS itself has put this into a work folder: its records, or the backup that it makes before a merge.
bool IsCvsOwn(const std::string& name);

/// Asks for logins on the terminal for as long as it lives. Without a terminal there is no login.
class TerminalLogins : public LoginWindows {
public:
    bool AskLogin(LoginFields& fields) override;
    std::optional<std::string> AskFtpPassword(std::string_view host, std::string_view user) override;

private:
    Installation<LoginWindows> installation_{*this};
};

}  // namespace orvane::cli
