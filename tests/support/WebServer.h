#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/remote/internet/IisUtils.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {

/// The stand-in for the web component (tests/peers/web), serving the project "Served" of a repository to all its users.
class WebServer {
public:
    static constexpr const char* Project = "Served";
    static constexpr const char* Password = "open &sesame%";

    /// The repository's administrator must be at work, and is afterwards.
    explicit WebServer(TestRepository& repository);

    std::string Url() const;
    IisUtils Client(const std::string& user) const { return IisUtils({Url(), user, {}, Project}); }
    /// The path of a document's archive.
    std::string Archive(std::string_view name) const;

    /// The operations that were asked for since the last call.
    std::vector<std::string> TakeOperations() const;
    void ExpireSessions() const;
    /// The exit status, which is not 0 after a sanitizer's report.
    int Stop() { return process_->Stop(); }

private:
    TestRepository& repository_;
    std::string archives_;
    std::string webRoot_;
    std::optional<PeerProcess> process_;
};

}  // namespace orvane::test
