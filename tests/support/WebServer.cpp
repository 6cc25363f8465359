/*
 * Prepares a repository for web access and runs the peer program on it under a user of its own.
 * The constructor sets passwords, adds that user and the served project, starts the peer, and then
 * returns to the administrator.
 */
#include "tests/support/WebServer.h"

#include <gtest/gtest.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane::test {

WebServer::WebServer(TestRepository& repository)
    : repository_(repository), webRoot_(repository.Path("homes/www/drive_c/Web")) {
    RCSSetup& setup = RCSSetup::TheSetup();
    // Goes over a copy, so that setting passwords cannot disturb the iteration.
    for (const auto& [name, record] : CStrMap<UserData>(setup.users))
        EXPECT_TRUE(setup.SetUserPassword(name, Password));
    std::string error;
    EXPECT_TRUE(setup.CreateUser("www", {}, {}, error, true)) << error;
    // AddProject reloads the setup, so setup is not used after this and the root is kept as a
    // string.
    archives_ = TestRepository::AddProject(Project, "C:\\Served").RepositoryRoot();

    const std::string administrator = repository_.User();
    // The peer inherits the environment at its start, so the switch must come first.
    repository_.ActAs("www");
    process_.emplace(std::vector<std::string>{ORVANE_BIN_DIR "/web_peer"});
    repository_.ActAs(administrator);
}

std::string WebServer::Url() const {
    return Concat("http://127.0.0.1:", std::to_string(process_->Port()), "/lunder");
}

std::string WebServer::Archive(std::string_view name) const {
    return JoinPath(archives_, name) + ",v";
}

std::vector<std::string> WebServer::TakeOperations() const {
    const Scratch log(JoinPath(webRoot_, "Operations.log"));
    std::vector<std::string> operations;
    IisUtils::GetFiles(log.Path(), operations);
    return operations;
}

void WebServer::ExpireSessions() const {
    EXPECT_TRUE(files::RemoveDirectory(JoinPath(webRoot_, "Sessions")));
}

}  // namespace orvane::test
