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
#include "tests/support/NamesAlikeStory.h"
#include "tests/support/OldRevisionStory.h"
#include "tests/support/RunOrvane.h"
#include "tests/support/TwoWorkstations.h"
#include "tests/support/WebServer.h"

namespace orvane::test {

/// Every user has the server's project as the Internet project "Docs", and a remembered login. The first is at work.
class InternetProject : public testing::Test {
protected:
    using enum OperationReturnState;

    explicit InternetProject(const std::vector<std::string>& users = {"ann", "joe"})
        : repository({.users = users, .withProject = false}) {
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

    std::string StockRlog(std::string_view name) const {
        return RunProgram({"rlog", {OnHost(server.Archive(name))}}).output;
    }

    std::string Orvane(const std::string& name, std::vector<std::string> arguments) const {
        return RunOrvane(repository, name, At(name), std::move(arguments));
    }
    std::string At(const std::string& name, std::string_view relative = {}) const {
        return JoinPath(repository.Path(Concat("homes/", name, "/drive_c/Work/Docs")), relative);
    }
    /// The ways in that the shared stories take: a file in a user's work folder, and a command there, as one text or
    /// each stream apart.
    WorkFileAt WorkFile() const {
        return [this](const std::string& name, std::string_view file) { return At(name, file); };
    }
    OrvaneAt Told() const { return OrvaneIn(repository, WorkFile()); }
    SaidAt Apart() const { return SaidIn(repository, WorkFile()); }

    ScriptedUser user;
    TestRepository repository;
    WebServer server{repository};
    Workstation ann{repository, "ann"};
    Workstation joe{repository, "joe"};
};

}  // namespace orvane::test
