/*
 * Sets up the fixture for tests of Internet projects: a served repository, a login for each user
 * and a client project that points at the server. Tests act through the workstations or the client
 * and can check the result in the server's archives with stock RCS.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/support/RunOrvane.h"
#include "tests/support/TwoWorkstations.h"
#include "tests/support/WebServer.h"
#include "tests/support/WorkFolders.h"

namespace orvane::test {

/// Every user has the server's project as the Internet project "Docs", and a remembered login. The first is at work.
class InternetProject : public testing::Test, protected WorkFolders {
protected:
    using enum OperationReturnState;

    explicit InternetProject(const std::vector<std::string>& users = {"ann", "joe"})
        : WorkFolders(repository), repository({.users = users, .withProject = false}) {
        // Goes backwards because ActAs changes the current user: the first name comes last and
        // stays at work.
        for (auto name = users.rbegin(); name != users.rend(); ++name) {
            repository.ActAs(*name);
            IisUtils::SetDefaultUser(server.Url(), {*name, WebServer::Password}, true);
        }
        TestRepository::AddAltProject("Docs", Concat(server.Url(), "/", WebServer::Project), TestRepository::WorkRoot,
                                      [&](ProjectPrm& prm) {
                                          prm.remote = {server.Url(), users.front(), {}, WebServer::Project};
                                          prm.SetRepositoryImplementation(RepositoryImplementation::Internet);
                                      });
    }

    // Reads the archive directly, so the answer does not depend on the client under test.
    std::string StockRlog(std::string_view name) const {
        return RunProgram({"rlog", {OnHost(server.Archive(name))}}).output;
    }

    ScriptedUser user;
    TestRepository repository;
    WebServer server{repository};
    Workstation ann{repository, "ann"};
    Workstation joe{repository, "joe"};
};

}  // namespace orvane::test
