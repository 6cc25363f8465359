#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orvcore/remote/LoginWindows.h"
#include "platform/Seam.h"

// What a host has to do for projects that are kept in CVS.
namespace orvane::cli {

/// Checks out the CVS project that `path` lies in, unless that has been done. True for any other path.
bool EnsureCheckedOut(const std::string& path);

/// The files that the repository holds in and below a work folder on the project's branch, relative to it. Nothing
/// when the server could not be asked, which has been reported.
std::optional<std::vector<std::string>> ListCvsFolder(const std::string& folder);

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
