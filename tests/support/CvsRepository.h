#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/CvsUtils.h"
#include "orvcore/remote/LoginWindows.h"
#include "platform/Seam.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// An empty repository of the stock `cvs`, local or behind `cvs pserver` on loopback, for as long as it lives.
/// The server knows ann and joe, and rita, who may only read.
class CvsRepository : public Sandbox {
public:
    /// Everybody's. It holds all the characters that mean something in a connection string.
    static constexpr std::string_view Password = R"(s3:cr\et@|;/"x)";

    explicit CvsRepository(CvsUtils::ServerMode mode);

    /// A connection that knows no login yet.
    CvsUtils Connection(std::string_view module) const;
    /// Has the present workstation remember the login of `user`.
    void RememberLogin(std::string_view user) const;
    /// Lets everyone run "cvs admin".
    void AllowAdmin() const;
    /// The server takes only this password of `user` from now on.
    void ChangePassword(std::string_view user, std::string_view password) const;

    /// Ends the server; its address stays in the connections.
    void StopServer() {
        if (server_) server_->Stop();
    }

    /// The output of the stock program, run on the repository's folder without a server.
    std::string Stock(std::vector<std::string> arguments, std::string_view folder = {}) const;

private:
    CvsUtils::ServerMode mode_;
    std::optional<PeerProcess> server_;
};

/// Answers the Login dialog for as long as it lives; with no answer left, it cancels.
class ScriptedLogins : public LoginWindows {
public:
    bool AskLogin(LoginFields& fields) override;
    std::optional<std::string> ChooseProgram(std::string_view) override { return program; }

    /// Their hosts do not count.
    std::deque<LoginFields> answers;
    /// What each dialog showed at first.
    std::vector<LoginFields> offered;
    std::optional<std::string> program;

private:
    Installation<LoginWindows> installation_{*this};
};

/// The paths of the files below `folder` that hold `text`.
std::vector<std::string> FilesHolding(const std::string& folder, std::string_view text);

}  // namespace orvane::test
