/*
 * Runs file and folder commands over one FTP connection that is opened, reused or replaced as
 * needed. Transfers, renames and deletions go through WithRetry, which calls DoConnect and then
 * runs the command from the folder kept in `home_`. While `home_` is empty, the connection may
 * stand but such commands are refused. Code that enters another folder has to come back through
 * EnterModule, because relative paths count from the module. ScanFiles and ListFolderOf also pass
 * their listings to the file cache, if one is set, and GetFileTime answers from it.
 */
#include "orvcore/remote/ftp/MyFtpClient.h"

#include <algorithm>

#include <fmt/format.h>

#include "orvcore/remote/LoginWindows.h"
#include "orvcore/remote/ftp/FtpFileCache.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/FtpTexts.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr int DefaultIdleSeconds = 20;

/// A server's listing must not lead its reader into another folder, nor back into the same one.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

MyFTPClient::MyFTPClient() : idleTimeout_(RCSSetup::GetUserKey("FTPConectTimeOut", DefaultIdleSeconds)) {
    ftp_.SetPatience(RCSSetup::TheSetup().sysParam.ServerPatience());
}

MyFTPClient::MyFTPClient(const RemoteFolderParams& project) : MyFTPClient() {
    login_ = {project.Host, project.User, project.Password};
    SetModule(project.Module);
}

void MyFTPClient::SetHost(std::string_view host) {
    Verify(!host.empty());
    login_.host = host;
}

void MyFTPClient::SetModule(std::string_view module) {
    // Both "src\lib" and "/src/lib" become "/src/lib". An empty argument gives "/", the server's
    // root, unlike a module that was never set, for which Connect stays in the login folder.
    module_ = Concat("/", TrimLeft(ToSlashes(module), "/"));
}

bool MyFTPClient::Connect(const FtpLogin& login) {
    const TraceFunction trace("MyFTPClient::Connect");
    TraceEvent("params", fmt::format("hostname = {}, userName = {}, password = *, account = {}", login.host, login.user,
                                     login.account.empty() ? "" : "*"));
    // The login is kept before the outcome is known, so a later DoConnect can use it. `home_` is
    // cleared so that no folder of the former connection outlives it.
    login_ = login;
    home_.clear();
    const FtpConnectResult result = ftp_.Connect(login_);
    TraceEvent("Connect returnCode", std::to_string(static_cast<int>(result)));

    if (result == FtpConnectResult::LoginRefused) {
        ShowError(Text::FtpLoginFailed, login_.host, login_.user);
    } else if (result != FtpConnectResult::Connected) {
        ShowError(Text::ConnectionToServerFailed, login_.host);
    } else {
        lastActivity_ = Now();
        // A module that cannot be entered leaves `home_` empty, yet Connect returns true, because
        // the login alone decides its result. Code that needs the module must check `home_` as
        // well.
        if (ChDir(module_)) home_ = GetCurDir();
    }
    return result == FtpConnectResult::Connected;
}

bool MyFTPClient::DoConnect(bool force) {
    // Each reuse restarts the idle time. With 20 seconds, a call 19 seconds after the last one
    // reuses the connection, and a call after 20 seconds makes a new one.
    if (!force && IsConnected() && Now() - lastActivity_ < idleTimeout_) {
        lastActivity_ = Now();
        return true;
    }
    ftp_.Close();
    FtpLogin login{login_.host, login_.user, login_.password};
    // Connect stores a typed password in `login_`, so later connections do not ask for it.
    if (login.password.empty()) {
        const auto typed = Installed<LoginWindows>().AskFtpPassword(login.host, login.user);
        if (!typed) return false;
        login.password = *typed;
    }
    return Connect(login);
}

bool MyFTPClient::EnterModule() {
    // The comparison spares a change of folder when the client is in the module already.
    return !home_.empty() && (GetCurDir() == home_ || ftp_.ChDir(home_));
}

bool MyFTPClient::WithRetry(const std::function<bool()>& command) {
    // The second DoConnect enters the module anew, so an empty `home_` gets another chance too. A
    // command may run twice and has to bear that; MakeFolderOnce stays outside for this reason.
    const auto run = [&] { return !home_.empty() && command(); };
    return DoConnect(false) && (run() || (DoConnect(true) && run()));
}

bool MyFTPClient::RenameFile(std::string_view from, std::string_view to) {
    const TraceFunction trace("MyFTPClient::RenameFile");
    return WithRetry([&] { return ftp_.Rename(ToSlashes(from), ToSlashes(to)); });
}

bool MyFTPClient::ReceiveFile(std::string_view remote, std::string_view local) {
    const TraceFunction trace("MyFTPClient::ReceiveFile");
    return WithRetry([&] { return ftp_.Receive(ToSlashes(remote), local); });
}

bool MyFTPClient::SendFile(std::string_view local, std::string_view remote) {
    const TraceFunction trace("MyFTPClient::SendFile");
    return WithRetry([&] { return ftp_.Send(local, ToSlashes(remote)); });
}

bool MyFTPClient::DeleteFileA(std::string_view remote) {
    const TraceFunction trace("MyFTPClient::DeleteFile");
    return WithRetry([&] { return ftp_.Delete(ToSlashes(remote)); });
}

bool MyFTPClient::TouchFile(std::string_view remote) {
    const TraceFunction trace("MyFTPClient::TouchFile");
    return WithRetry([&] { return ftp_.SetModificationTime(ToSlashes(remote), Now()); });
}

bool MyFTPClient::ChDir(std::string_view folder) {
    return folder.empty() || ftp_.ChDir(folder);
}

bool MyFTPClient::MkDir(std::string_view folder) {
    const TraceFunction trace("MyFTPClient::MkDir");
    // A path with a leading slash is built from the root, any other from the module, which the new
    // connection has just entered.
    if (!DoConnect(true) || home_.empty() || (folder.starts_with('/') && !ChDir("/"))) return false;
    const bool made = std::ranges::all_of(Tokens(folder, "/\\"), [this](std::string_view level) {
        ftp_.MkDir(level);  // It may be there already; entering it decides.
        return ftp_.ChDir(level);
    });
    // EnterModule stands first so that the client goes back even when a level could not be made.
    return EnterModule() && made;
}

bool MyFTPClient::MakeFolderOnce(std::string_view folder) {
    const TraceFunction trace("MyFTPClient::MakeFolderOnce");
    return DoConnect(false) && !home_.empty() && ftp_.MkDir(ToSlashes(folder));
}

bool MyFTPClient::RemoveFolder(std::string_view folder) {
    const TraceFunction trace("MyFTPClient::RemoveFolder");
    return WithRetry([&] { return ftp_.RmDir(ToSlashes(folder)); });
}

std::optional<MyFTPClient::Listing> MyFTPClient::ListAndReturn() {
    std::optional<Listing> listing = ftp_.List();
    // From any other folder, the next call's paths would name the wrong files.
    if (!EnterModule()) ftp_.Close();
    if (listing) std::erase_if(*listing, [](const FtpDirEntry& entry) { return !IsPlainName(entry.name); });
    return listing;
}

std::optional<MyFTPClient::Listing> MyFTPClient::GetDirLs(std::string_view folder) {
    const std::string path = ToSlashes(folder);
    if (WithRetry([&] { return ChDir(path); })) return ListAndReturn();
    // While the connection and the module are there, the failure is put down to the folder, which
    // then counts as empty. No value at all means that the connection or the module is missing.
    return IsConnected() && !home_.empty() ? std::optional(Listing()) : std::nullopt;
}

bool MyFTPClient::ScanFiles(std::string_view folder, bool recurse, const FileCallback& onFile,
                            const std::set<std::string>& skip) {
    const TraceFunction trace("MyFTPClient::ScanFiles");
    const std::string path = ToSlashes(TrimLeft(folder, "/\\"));
    const auto listing = DoConnect(false) && !home_.empty() && ChDir(path) ? ListAndReturn() : std::nullopt;
    if (!listing) return false;
    // The cache is filled before `onFile` runs, so a callback can already get the times of these
    // files from it.
    if (cache_) cache_->InitDir(path, *listing);

    for (const FtpDirEntry& entry : *listing) {
        if (!entry.isFolder) onFile(ToBackslashes(JoinPath(path, entry.name)));
    }
    // The first folder that fails ends the walk; files handed over before it are not taken back.
    return std::ranges::all_of(*listing, [&](const FtpDirEntry& entry) {
        if (!recurse || !entry.isFolder || entry.name.starts_with('.')) return true;
        const std::string below = Concat(path, "/", entry.name);
        return skip.contains(Concat(login_.host, ":", TrimLeft(module_, "/"), below)) ||
               ScanFiles(below, true, onFile, skip);
    });
}

std::optional<MyFTPClient::Listing> MyFTPClient::ListFolderOf(std::string_view remote) {
    const auto [folder, name] = SplitPath(remote);
    std::optional<Listing> listing = GetDirLs(folder);
    if (listing && cache_) cache_->InitDir(folder, *listing);
    return listing;
}

std::time_t MyFTPClient::GetFileTime(std::string_view remote, bool refresh) {
    if (!cache_) return LsFileCache::CannotTell;
    const auto [folder, name] = SplitPath(remote);
    // Only a listing can say what has become of a file that changed.
    const bool mustList = refresh || cache_->Lookup(folder, name) == LsFileCache::AskTheFile;
    if (mustList && !cache_->Recalculate(folder, false, {}, false)) return LsFileCache::CannotTell;
    return cache_->LookupEx(folder, name);
}

void MyFTPClient::InvalidateFileCache(std::string_view remote, bool removed) {
    if (cache_) cache_->InvalidateFile(remote, removed);
}

}  // namespace orvane
