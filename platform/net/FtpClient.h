#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/FtpListing.h"

namespace orvane {

struct FtpLogin {
    std::string host;  ///< A name or address; ":port" after it takes the place of port 21.
    std::string user;
    std::string password;
    std::string account;
};

/// The stage at which a connection failed.
enum class FtpConnectResult {
    Connected = 0,
    UnknownHost = 1,
    NoConnection = 2,
    NoGreeting = 3,
    BadGreeting = 4,
    LoginRefused = 5,
};

/// One control connection to an FTP server, with a current folder. Transfers are binary and passive.
///
/// Remote paths use "/" and are absolute or relative to the current folder; one that holds a line break fails. Local
/// paths are Windows paths. The dialogue goes to the function trace, without the password and the account.
class FtpClient {
public:
    FtpClient();
    ~FtpClient();

    /// A server that says nothing for this long fails the command; 60 seconds unless set. From the next `Connect` on.
    void SetPatience(std::chrono::seconds patience);

    /// Drops any connection and logs in afresh. The current folder is then the server's choice. A server that cannot
    /// be reached is noted (`net::LastUnreachable`).
    FtpConnectResult Connect(const FtpLogin& login);
    /// Until the next `Connect`, every command fails.
    void Close();

    /// Absolute; empty when not connected.
    std::string CurrentFolder() const;
    bool ChDir(std::string_view folder);
    /// Creates one level; fails where it is there already.
    bool MkDir(std::string_view folder);
    /// Removes an empty folder.
    bool RmDir(std::string_view folder);
    std::optional<std::vector<FtpDirEntry>> List();

    bool Rename(std::string_view from, std::string_view to);
    bool Delete(std::string_view remote);
    /// Sets a file's modification time on the server (`MFMT`), in whole seconds. Fails where the server does not
    /// know the command or refuses it.
    bool SetModificationTime(std::string_view remote, std::time_t time);
    /// The local file is replaced only by a complete download.
    bool Receive(std::string_view remote, std::string_view local);
    bool Send(std::string_view local, std::string_view remote);

private:
    class Session;
    std::unique_ptr<Session> session_;
    std::chrono::seconds patience_{60};
};

}  // namespace orvane
