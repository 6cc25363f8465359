#include "programs/orvane/RemoteRepository.h"

#include <algorithm>
#include <array>
#include <utility>

#include "orvcore/projects/RemoteStores.h"
#include "orvcore/remote/cvs/CvsProjectOptions.h"
#include "orvcore/remote/ftp/FtpFolderTrial.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "orvcore/util/text/FtpTexts.h"
#include "orvcore/util/text/InternetTexts.h"
#include "orvcore/util/text/SourceSafeTexts.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "programs/orvane/Terminal.h"

namespace orvane::cli {
namespace {

using Mode = CvsUtils::ServerMode;

struct AccessMethod {
    std::string_view name;
    Mode mode;
};

constexpr std::array<AccessMethod, 7> AccessMethods{{{"pserver", Mode::Pserver},
                                                     {"ext", Mode::Ext},
                                                     {"local", Mode::Local},
                                                     {"ssh", Mode::Ssh},
                                                     {"server", Mode::Rsh},
                                                     {"sspi", Mode::Sspi},
                                                     {"sserver", Mode::Sserver}}};

constexpr std::string_view FtpScheme = "ftp://";
constexpr std::string_view WebSchemes[] = {"http://", "https://"};

std::optional<RemoteRepository> Refuse(std::string_view typed, std::string_view why) {
    Fail(Concat("--repository ", typed, ": ", why));
    return std::nullopt;
}

/// Splits "user@host" into its parts. A password in it is refused: arguments can be read by every user of the host.
bool SplitLogin(std::string_view typed, std::string_view authority, RemoteRepository& remote) {
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) {
        remote.host = authority;
        return true;
    }
    remote.user = authority.substr(0, at);
    remote.host = authority.substr(at + 1);
    return !Contains(remote.user, ":") ||
           (Refuse(typed, "a password is never taken from an argument; answer the prompt or use --password-stdin"),
            false);
}

/// Checks the port of a server's address, "host:port": a number from 1 to 65535, or no ':' at all.
bool CheckPort(std::string_view typed, std::string_view host) {
    const std::size_t colon = host.rfind(':');
    if (colon == std::string_view::npos || host.ends_with(']')) return true;
    const std::string_view port = host.substr(colon + 1);
    if (port.empty()) return Refuse(typed, "no port follows the ':' after the server's name"), false;
    const bool number = port.size() <= 5 && std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; });
    if (number && std::stoi(std::string(port)) >= 1 && std::stoi(std::string(port)) <= 65535) return true;
    return Refuse(typed, Concat("'", port, "' is not a port number, which is one from 1 to 65535")), false;
}

/// Whether a server's address "host:port" ends with a port.
bool HasPort(std::string_view host) {
    const std::size_t colon = host.rfind(':');
    return colon != std::string_view::npos && colon + 1 < host.size() &&
           std::ranges::all_of(host.substr(colon + 1), [](char c) { return c >= '0' && c <= '9'; });
}

CvsUtils Connection(Mode mode) {
    CvsUtils connection;
    connection.SetMode(mode);
    return connection;
}

std::optional<RemoteRepository> ParseCvsRoot(std::string_view typed) {
    const std::size_t end = typed.find(':', 1);
    if (end == std::string_view::npos) return Refuse(typed, "a CVS root begins with :METHOD:, as in :pserver:");
    const std::string_view method = typed.substr(1, end - 1);
    const auto known = std::ranges::find(AccessMethods, method, &AccessMethod::name);
    if (known == AccessMethods.end()) {
        return Refuse(typed, Concat("'", method, "' is not a CVS access method; use pserver, ext, local, ssh, server, ",
                                    "sspi or sserver"));
    }
    RemoteRepository remote{.kind = RepositoryImplementation::Cvs, .mode = known->mode};
    const std::string_view rest = typed.substr(end + 1);
    if (remote.mode == Mode::Local) {
        remote.path = rest.empty() ? std::string() : FromHostPath(rest);
        return remote;
    }
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return Refuse(typed, "the CVS root has no path on the server, as in host:/path");
    const std::string_view authority = TrimRight(rest.substr(0, slash), ":");
    if (!SplitLogin(typed, authority, remote)) return std::nullopt;
    // Without a login of its own, the method takes the user as part of the host, which is handed to the shell.
    if (!Connection(remote.mode).LoginRequired()) remote = {remote.kind, remote.mode, {}, std::string(authority)};
    remote.path = rest.substr(slash);
    return remote;
}

std::optional<RemoteRepository> ParseFtp(std::string_view typed) {
    const std::string_view rest = typed.substr(FtpScheme.size());
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    RemoteRepository remote{.kind = RepositoryImplementation::Ftp};
    if (!SplitLogin(typed, rest.substr(0, slash), remote) || !CheckPort(typed, remote.host)) return std::nullopt;
    remote.path = Trim(rest.substr(slash), "/");
    return remote;
}

std::optional<RemoteRepository> ParseWeb(std::string_view typed, std::string_view scheme) {
    const std::string_view rest = typed.substr(scheme.size());
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    RemoteRepository remote{.kind = RepositoryImplementation::Internet};
    if (!SplitLogin(typed, rest.substr(0, slash), remote) || !CheckPort(typed, remote.host)) return std::nullopt;
    remote.path = Concat(scheme, remote.host, rest.substr(slash));
    return remote;
}

/// The settings as those of a CVS project.
ProjectPrm WithCvs(ProjectPrm prm) {
    prm.SetRepositoryImplementation(RepositoryImplementation::Cvs);
    return prm;
}

bool ConnectCvs(const RemoteRepository& remote, std::string_view module, ProjectPrm& prm) {
    if (remote.mode == CvsUtils::ServerMode::Pserver) NoteCvsRoot(remote.path);
    CvsUtils& connection = prm.cvs;
    connection.Init(remote.mode, remote.host, remote.path, module);
    CvsProjectOptions options(connection);
    options.mode = remote.mode;
    options.host = remote.host;
    options.root = remote.path;
    options.module = module;
    // A module that is not there cannot be made by a user who may only read the repository, nor joined read-only:
    // that is said once, in place of the offer to join it read-only and of the failure that follows.
    bool mayOnlyRead = false;
    const Taken offer(Text::OfferReadOnlyCvs, [&](const Message&) -> std::optional<Message::Reply> {
        if (!options.ModuleWasMissing()) return std::nullopt;
        mayOnlyRead = true;
        return Message::Reply{.yes = false};
    });
    const Taken failure(Text::CvsConnectionFailed, [&](const Message&) -> std::optional<Message::Reply> {
        if (!mayOnlyRead) return std::nullopt;
        return Message::Reply{};
    });
    // The options tell what failed; a login that nobody could give has been told of already.
    if (options.Save()) {
        if (!mayOnlyRead) return false;
        const std::string root = RepositoryAddress(WithCvs(prm));
        const std::string user = remote.user.empty() ? connection.CvsUserName() : remote.user;
        return Fail(Concat("the CVS repository ", root, " has no module ", module, ", and ", user,
                           " may only read that repository, so the module cannot be made; ask its administrator for "
                           "write access, or join a module that is there with 'orvane init --repository ",
                           root, " --module MODULE --project NAME'"));
    }
    prm.SetRepositoryImplementation(RepositoryImplementation::Cvs);
    if (options.CreatedModule()) {
        Print(Concat("Created the module ", module, " in the CVS repository ", RepositoryAddress(prm)));
    }
    return true;
}

/// Logs in as `remote` names, with `password`. False after a message that says why not.
bool LogIn(MyFTPClient& client, const RemoteRepository& remote, const std::string& password) {
    bool refused = false;
    const Taken refusal(Text::FtpLoginFailed, [&](const Message&) -> std::optional<Message::Reply> {
        refused = true;
        return Message::Reply{};
    });
    if (client.Connect({remote.host, remote.user, password})) return true;
    if (refused) {
        Fail(Concat("the FTP server ", remote.host, " refused the login of ", remote.user,
                    " with that password; check the user name and the password, and try again"));
    }
    return false;
}

bool ConnectFtp(const RemoteRepository& remote, InitLogins& logins, ProjectPrm& prm) {
    if (remote.host.empty()) return Fail(Format(Text::EnterHostName));
    if (remote.user.empty()) return Fail(Format(Text::EnterUserId));
    const std::optional<std::string> password = logins.Password(remote.host, remote.user);
    if (!password) return false;

    MyFTPClient client;
    if (!LogIn(client, remote, *password)) return false;
    const std::string folder = Concat("/", remote.path);
    const std::string where = Concat(" the folder ", folder, " on the FTP server ", remote.host);
    const bool existed = client.ChDir(folder);
    const std::string ask = "; ask the server's administrator for the right to ";
    switch (TryFtpFolder(client, remote.path)) {
    case FtpFolderTrial::Usable:
        if (!existed) Print(Concat("Created", where));
        break;
    case FtpFolderTrial::NoAccess:
        if (existed) return Fail(Format(Text::CannotAccessRemoteFolder, remote.path));
        return Fail(Concat(where.substr(1), " is not there, and ", remote.user, " may not make it", ask,
                           "make it, or give a folder that is there"));
    case FtpFolderTrial::CannotWrite:
        return Fail(Concat(remote.user, " may not write to", where, ask, "write, read and delete files there"));
    case FtpFolderTrial::CannotRemove:
        return Fail(Concat(remote.user, " may not delete files in", where, ask, "delete files there"));
    }
    // As the project sheet does, the password is kept with the project, scrambled.
    prm.remote = {.Host = remote.host, .User = remote.user, .Password = *password, .Module = remote.path};
    prm.SetRepositoryImplementation(RepositoryImplementation::Ftp);
    prm.ConnectionChanged();
    return true;
}

bool ConnectInternet(const RemoteRepository& remote, std::string_view project, ProjectPrm& prm) {
    const std::string url = IisUtils::ValidateHost(remote.path, remote.path.starts_with(WebSchemes[1]));
    if (remote.host.empty()) return Fail(Format(Text::EnterHostName));
    if (project.empty()) return Fail(Format(Text::EnterRemoteProject));

    IisUtils server({url, remote.user, {}, std::string(project)});
    if (!server.Login(true)) return false;
    prm.remote = server.Server();
    prm.SetRepositoryImplementation(RepositoryImplementation::Internet);
    return true;
}

}  // namespace

bool NamesServer(std::string_view typed) {
    return typed.starts_with(':') || StartsWithNoCase(typed, FtpScheme) ||
           std::ranges::any_of(WebSchemes, [&](std::string_view scheme) { return StartsWithNoCase(typed, scheme); });
}

std::optional<RemoteRepository> ParseRemoteRepository(std::string_view typed) {
    if (typed.starts_with(':')) return ParseCvsRoot(typed);
    if (StartsWithNoCase(typed, FtpScheme)) return ParseFtp(typed);
    for (const std::string_view scheme : WebSchemes) {
        if (StartsWithNoCase(typed, scheme)) return ParseWeb(typed, scheme);
    }
    return Refuse(typed, "not a CVS root, nor an ftp://, http:// or https:// address");
}

bool InitLogins::ReadPassword(bool fromInput) {
    if (!fromInput) return true;
    std::optional<std::string> line = ReadLine();
    if (!line) return Fail("--password-stdin: standard input holds no line");
    if (line->ends_with('\r')) line->pop_back();
    given_ = std::move(line);
    return true;
}

std::optional<std::string> InitLogins::Password(std::string_view host, std::string_view user, std::string_view known) {
    NoteLogin(host, user);
    const int attempt = asked_++;
    if (given_ && attempt == 0) return given_;
    if (!known.empty() && attempt == 0) return std::string(known);
    if (OnTerminal()) return PromptWithoutEcho(Concat("Password of ", user, " at ", host, ": "));
    // The server has said why it refused the one that was given.
    if (!std::exchange(refused_, true) && !given_ && !SayUnreachable()) {
        Fail(Concat("cannot log in to ", host, " as ", user,
                    ": there is no terminal to ask for the password; give it with --password-stdin"));
    }
    return std::nullopt;
}

bool InitLogins::AskLogin(LoginFields& fields) {
    // A password that the workstation remembers for somebody else is not this user's.
    if (!user_.empty() && fields.user != user_) fields = {fields.host, user_, {}, fields.remember};
    const std::optional<std::string> password = Password(fields.host, fields.user, fields.password);
    if (!password) return false;
    fields.password = *password;
    return true;
}

std::optional<std::string> InitLogins::AskFtpPassword(std::string_view host, std::string_view user) {
    return Password(host, user);
}

bool ConnectRemote(const RemoteRepository& remote, std::string_view module, InitLogins& logins, ProjectPrm& prm) {
    logins.SetUser(remote.user);
    switch (remote.kind) {
    case RepositoryImplementation::Cvs: return ConnectCvs(remote, module, prm);
    case RepositoryImplementation::Ftp: return ConnectFtp(remote, logins, prm);
    case RepositoryImplementation::Internet: return ConnectInternet(remote, module, prm);
    default: return false;
    }
}

std::optional<bool> RenewFtpLogin(const RemoteRepository& remote, InitLogins& logins, ProjectPrm& prm) {
    if (remote.user.empty()) return Fail(Format(Text::EnterUserId)), std::nullopt;
    const std::optional<std::string> password = logins.Password(remote.host, remote.user);
    MyFTPClient client;
    if (!password || !LogIn(client, remote, *password)) return std::nullopt;
    if (prm.remote.User == remote.user && prm.remote.Password == *password) return false;
    // As the project sheet does, the password is kept with the project, scrambled.
    prm.remote.User = remote.user;
    prm.remote.Password = *password;
    prm.ConnectionChanged();
    return true;
}

std::optional<bool> RenewCvsLogin(const RemoteRepository& remote, InitLogins& logins, CvsUtils& connection) {
    const std::string user = remote.user.empty() ? connection.CvsUserName() : remote.user;
    if (user == connection.CvsUserName() && logins.Given() == connection.CvsUserPassword()) return false;
    // Forgotten first, the login in use is the one that the user gives, asked for by the login itself.
    connection.SetLogin({}, {});
    logins.SetUser(user);
    if (!connection.DoLoginTo(true)) return std::nullopt;
    return true;
}

bool LeadsTo(const ProjectPrm& prm, const RemoteRepository& remote) {
    if (prm.GetRepositoryImplementation() != remote.kind) return false;
    if (prm.IsCvsRepository()) {
        return prm.cvs.GetMode() == remote.mode && CompareNoCase(prm.cvs.GetHost(), remote.host) == 0 &&
               TrimRight(prm.cvs.GetRepRoot(), "/\\") == TrimRight(remote.path, "/\\");
    }
    if (prm.IsFtpRepository()) {
        return CompareNoCase(prm.remote.Host, remote.host) == 0 && prm.remote.Module == remote.path;
    }
    const std::string url = IisUtils::ValidateHost(remote.path, remote.path.starts_with(WebSchemes[1]));
    return CompareNoCase(prm.remote.Host, url) == 0;
}

std::string RepositoryAddress(const ProjectPrm& prm) {
    if (prm.IsCvsRepository()) {
        const auto method = std::ranges::find(AccessMethods, prm.cvs.GetMode(), &AccessMethod::mode);
        if (prm.cvs.GetMode() == Mode::Local || method == AccessMethods.end()) return prm.cvs.DisplayCvsRoot();
        const std::string login = prm.cvs.LoginRequired() ? prm.cvs.CvsUserName() + "@" : "";
        // As it was typed, and as stock cvs takes it: a port is followed by the path, with no ':' between them.
        const std::string_view host = prm.cvs.GetHost();
        const std::string_view root = prm.cvs.GetRepRoot();
        const bool hasPort = HasPort(host) && root.starts_with('/');
        return Concat(":", method->name, ":", login, host, hasPort ? "" : ":", root);
    }
    if (prm.IsFtpRepository()) {
        return Concat(FtpScheme, prm.remote.User.empty() ? "" : prm.remote.User + "@", prm.remote.Host, "/",
                      prm.remote.Module);
    }
    return prm.remote.Host;
}

std::string ListedRoot(const ProjectPrm& prm) {
    if (prm.IsCvsRepository()) return prm.cvs.GetDisplayRep();
    if (prm.IsFtpRepository()) return Concat(prm.remote.Host, ":", prm.remote.Module);
    return Concat(prm.remote.Host, "/", prm.remote.Module);
}

bool CreateOnServer(ProjectPrm& prm, std::string_view workRoot) {
    if (!prm.IsIisRepository()) return true;
    std::string error;
    return Installed<InternetStore>().CreateProject(prm.remote, workRoot, error) || Fail(error);
}

}  // namespace orvane::cli
