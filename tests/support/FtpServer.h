#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tests/support/PeerProcess.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// A real FTP server over an empty folder. Its accounts are those of tests/peers/ftp_server.py.
class FtpServer {
public:
    static constexpr const char* Password = "secret";

    FtpServer();

    /// With the port.
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    /// The Windows path of what the server holds at `remote`.
    std::string Path(std::string_view remote = {}) const;

    /// From now on a command that begins with one of these lines fails; an empty text ends that.
    void Refuse(std::string_view commands) const;
    /// From now on every account's password is this one.
    void ChangePassword(std::string_view password) const;
    /// How many of the commands so far began with `prefix`.
    int Count(std::string_view prefix) const;

    void Stop() { process_.reset(); }
    /// Starts it again, on the same port.
    void Restart();

private:
    Sandbox folder_;
    int port_ = 0;
    std::unique_ptr<PeerProcess> process_;
};

}  // namespace orvane::test
