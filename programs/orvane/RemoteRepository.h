#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "orvcore/projects/CvsUtils.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/remote/LoginWindows.h"
#include "platform/Seam.h"

// Projects whose repository a server keeps, as `orvane init` makes and joins them.
namespace orvane::cli {

/// A repository on a server, as the user typed it:
/// - a CVS root, `:local:/path`, `:pserver:user@host[:port]/path`, `:ext:user@host:/path` and the other methods;
/// - `ftp://user@host[:port]/folder`;
/// - `http://[user@]host/path` or `https://...` for an Internet repository.
struct RemoteRepository {
    RepositoryImplementation kind = RepositoryImplementation::Cvs;
    CvsUtils::ServerMode mode = CvsUtils::ServerMode::NotSet;  ///< For CVS.
    std::string user;                                          ///< Empty when none was typed.
    std::string host;                                          ///< With ":port" where one was typed.
    std::string path;  ///< The CVS root (a Windows path for a local one), the FTP folder, or the Internet URL.
};

/// Whether the text names a repository on a server rather than a folder.
bool NamesServer(std::string_view typed);

/// Nothing after a message that says what is wrong with the text.
std::optional<RemoteRepository> ParseRemoteRepository(std::string_view typed);

/// The password for the logins of one run of `init`: read from standard input, asked on the terminal, or, where the
/// workstation remembers one, that. Without a terminal it fails at once and says why, once.
class InitLogins : public LoginWindows {
public:
    /// With `fromInput`, one line of standard input is the password; false when there is none.
    bool ReadPassword(bool fromInput);
    /// Whether standard input gave a password.
    bool WasGiven() const { return given_.has_value(); }
    /// The password that standard input gave; empty for none.
    std::string_view Given() const { return given_ ? std::string_view(*given_) : std::string_view(); }
    /// The user that logs in, whatever the workstation remembers; empty leaves the choice to it.
    void SetUser(std::string user) { user_ = std::move(user); }

    bool AskLogin(LoginFields& fields) override;
    std::optional<std::string> AskFtpPassword(std::string_view host, std::string_view user) override;

    /// The password for `user` at `host` now, asked for if need be; `known` is one that the workstation remembers.
    std::optional<std::string> Password(std::string_view host, std::string_view user, std::string_view known = {});

private:
    std::string user_;
    std::optional<std::string> given_;
    bool refused_ = false;  ///< Once told that nothing can be asked, the user is not told again.
    int asked_ = 0;
    Installation<LoginWindows> installation_{*this};
};

/// Checks what the options dialog of the kind checks (the login, the module or folder, the project on the server) and
/// fills in the project's connection. `module` is the CVS module or the project on the Internet server. False after
/// a message that says what failed.
bool ConnectRemote(const RemoteRepository& remote, std::string_view module, InitLogins& logins, ProjectPrm& prm);

/// For an FTP project that this workstation has joined already: the login that the user typed, with the password that
/// `logins` gives, tried on the server. Where the server takes it and the project keeps another, it replaces that in
/// the project's connection, and the result is true; the caller saves the project. Nothing after a message that says
/// why it was not taken.
std::optional<bool> RenewFtpLogin(const RemoteRepository& remote, InitLogins& logins, ProjectPrm& prm);

/// The same for a CVS project whose server wants a login: the login is tried on the server, and once it is taken, the
/// workstation remembers it for the server, scrambled, as the project sheet does. Nothing after a message.
std::optional<bool> RenewCvsLogin(const RemoteRepository& remote, InitLogins& logins, CvsUtils& connection);

/// Whether the project's connection leads to the repository that the user typed: same kind, server and place on it.
bool LeadsTo(const ProjectPrm& prm, const RemoteRepository& remote);

/// The project's repository as a user would type it for `init --repository`, without a password.
std::string RepositoryAddress(const ProjectPrm& prm);

/// The root under which the project is listed: what the project sheet shows as its repository.
std::string ListedRoot(const ProjectPrm& prm);

/// Creates the project on an Internet server that does not have it yet. False after a message.
bool CreateOnServer(ProjectPrm& prm, std::string_view workRoot);

}  // namespace orvane::cli
