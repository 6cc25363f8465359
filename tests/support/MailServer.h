#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/PeerProcess.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// A real SMTP server, or the web server of a mail relay: see tests/peers/mail_servers.py.
class MailServer {
public:
    enum class Kind { Smtp, Relay };

    explicit MailServer(Kind kind = Kind::Smtp) : kind_(kind) { Restart(); }

    /// With the port.
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    /// What has arrived since the last call, oldest first.
    std::vector<std::string> Take() const;
    /// From now on these steps or recipients are refused; an empty text ends that.
    void Refuse(std::string_view words) const { Put(folder_.Path("inbox.refuse"), words); }

    void Stop() { process_.reset(); }
    /// Starts it again, on the same port.
    void Restart();

private:
    Kind kind_;
    Sandbox folder_;
    int port_ = 0;
    std::unique_ptr<PeerProcess> process_;
};

}  // namespace orvane::test
