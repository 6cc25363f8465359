#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/RemoteFolderParams.h"
#include "platform/net/FtpClient.h"

namespace orvane {

class FtpFileCache;

/// The connection to the server of an FTP project.
///
/// It connects on first use, asks for the password when none is known, and serves calls that follow each other within
/// the idle time-out over one connection. A transfer that fails is tried once more on a new one. Between calls the
/// current folder is the module. Remote paths take either slash. One thread uses it.
class MyFTPClient : public FtpConnection {
public:
    using Listing = std::vector<FtpDirEntry>;

    MyFTPClient();
    explicit MyFTPClient(const RemoteFolderParams& project);

    void SetHost(std::string_view host);
    void SetUser(std::string_view user) { login_.user = user; }
    void SetPassword(std::string_view password) { login_.password = password; }
    /// The project's folder, from the server's root. It holds from the next connection on; until it is set, the
    /// folder in which the login lands takes its place.
    void SetModule(std::string_view module);
    void SetFileCache(FtpFileCache& cache) { cache_ = &cache; }

    /// Remembers the login, makes a new connection and enters the module. Reports a failure to the user.
    bool Connect(const FtpLogin& login);
    bool DoConnect(bool force) override;
    /// After a failure: whether the server was reached at all.
    bool IsConnected() const { return !GetCurDir().empty(); }
    std::string GetCurDir() const { return ftp_.CurrentFolder(); }

    bool RenameFile(std::string_view from, std::string_view to) override;
    bool ReceiveFile(std::string_view remote, std::string_view local) override;
    bool SendFile(std::string_view local, std::string_view remote) override;
    bool DeleteFileA(std::string_view remote) override;
    /// Gives a file on the server the library's present time; false where the server keeps its own.
    bool TouchFile(std::string_view remote);

    /// Takes only "/". An empty path succeeds.
    bool ChDir(std::string_view folder);
    /// Creates every missing level. True when the folder exists afterwards.
    bool MkDir(std::string_view folder);
    /// Makes the one folder, from the module, and fails where it is there already: of clients that try at once, one
    /// makes it. Not tried again on a new connection, where the first try may have made it.
    bool MakeFolderOnce(std::string_view folder);
    bool RemoveFolder(std::string_view folder);
    /// A folder that cannot be entered counts as empty.
    std::optional<Listing> GetDirLs(std::string_view folder);

    using FileCallback = std::function<void(const std::string& path)>;
    /// Hands over each file in and, with `recurse`, below a folder, as a backslash path from the module, and fills the
    /// cache on the way. Folders that begin with a dot are passed over, as are those that `skip` names in the form
    /// "host:" + module + folder. True when the walk was completed.
    bool ScanFiles(std::string_view folder, bool recurse, const FileCallback& onFile,
                   const std::set<std::string>& skip = {});

    /// A fresh listing of the folder that holds `remote`, which the cache takes too; its names are as the server
    /// spells them, where the cache's ignore case.
    std::optional<Listing> ListFolderOf(std::string_view remote);
    std::time_t GetFileTime(std::string_view remote, bool refresh) override;
    void InvalidateFileCache(std::string_view remote, bool removed);

private:
    bool EnterModule();
    /// Runs a command in the module, once more on a new connection if it fails.
    bool WithRetry(const std::function<bool()>& command);
    /// Lists the current folder and goes back to the module.
    std::optional<Listing> ListAndReturn();

    FtpClient ftp_;
    FtpLogin login_;
    std::string module_;
    /// The absolute path of the module; empty while this connection has not been able to enter it.
    std::string home_;
    FtpFileCache* cache_ = nullptr;
    std::time_t lastActivity_ = 0;
    int idleTimeout_;
};

}  // namespace orvane
