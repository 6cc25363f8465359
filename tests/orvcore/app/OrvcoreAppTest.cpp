/*
 * Builds and destroys the application object as different host programs would, and checks what
 * that loads, saves, tells the user or traces. The object's lifetime plays the part of the host
 * process: the setup is loaded while it lives and is gone once it ends. The host's identity and
 * the setup belong to the whole process, so the tests set the identity before they build the
 * object, and the fixture puts it back.
 */
#include "orvcore/app/OrvcoreApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvcore/setup/RcsSetup.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "platform/Trace.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using namespace ::testing;

class StartUp : public Test {
protected:
    // Without this the next test would still run as the web server or another host. Leaving out
    // isWebServer resets it to its default.
    ~StartUp() override { host::SetIdentity({.commandLine = "folioman.exe"}); }

    void CreateRepository() {
        // This object ends with the function, so the tests start with a repository on disk and no
        // setup loaded.
        const COrvcoreApp setupProgram;
        RCSSetup::NewSetup().repositoryRoot = home.Path("rep");
        ASSERT_TRUE(RCSSetup::TheSetup().SaveMaster());
        user.Clear();
    }

    TestHome home;
    ScriptedUser user;
};

TEST_F(StartUp, OnlySomeHostsShowWhyTheSetupDidNotLoad) {
    // There is no repository yet, so the setup fails to load for each host, and the hosts differ
    // only in whether the user hears of it.
    const auto complains = [&](const char* program) {
        user.Clear();
        RCSSetup::SetLastServerState(true);
        host::SetIdentity({.commandLine = program});
        const COrvcoreApp app;
        EXPECT_FALSE(RCSSetup::SetupLoaded());
        return !user.Ids().empty();
    };
    EXPECT_TRUE(complains("VHPROP.EXE /p"));
    EXPECT_FALSE(complains("winword.exe"));
    EXPECT_FALSE(complains("setup.exe"));
    // The same installer that was silent must complain once a setup file is named and is not
    // there.
    RCSSetup::SetSetupFileName(home.Path("gone"));
    EXPECT_TRUE(complains("setup.exe"));
}

TEST_F(StartUp, NothingIsSavedOnTheWayOut) {
    CreateRepository();
    {
        const COrvcoreApp app;
        std::string error;
        // The new user exists in memory alone. The second application object reads the setup from
        // disk and must find just ann.
        ASSERT_TRUE(RCSSetup::TheSetup().CreateUser("joe", "", "", error, false));
    }
    EXPECT_FALSE(RCSSetup::SetupLoaded());
    const COrvcoreApp app;
    EXPECT_THAT(RCSSetup::TheSetup().users, ElementsAre(Key("ann")));
    EXPECT_THAT(user.Ids(), IsEmpty());
}

TEST_F(StartUp, TheWebServerLoadsNothingUntilARequestNamesItsUser) {
    CreateRepository();
    ProductKey(Hive::Machine).SetString("WebRoot", "C:\\Web");
    host::SetIdentity({.commandLine = "w3wp.exe", .isWebServer = true});
    {
        const COrvcoreApp app;
        // Starting up is not enough here: the setup stays unloaded until SetExternalUser names
        // somebody.
        EXPECT_FALSE(RCSSetup::SetupLoaded());
        std::string error;
        ASSERT_TRUE(RCSSetup::SetExternalUser("ann", error, false)) << error;
        EXPECT_TRUE(RCSSetup::IsIisBrowser());
        EXPECT_TRUE(RCSSetup::FilesAreSame(RCSSetup::GetSetupFileName(), RCSSetup::GetSetupFileName()));
    }
    // The end of the application object must forget the request's user together with the setup.
    EXPECT_FALSE(RCSSetup::IsExternalUser() || RCSSetup::SetupLoaded());
}

TEST_F(StartUp, ARefusedUserIsExplainedInTheTraceThatTheRegistryNames) {
    CreateRepository();
    ProductKey(Hive::Machine).SetString("AssertTraceFile", "C:\\trace.log");
    // The setup knows ann alone, so joe is refused, and the trace must list the users that it does
    // know.
    const ScopedEnvironment stranger("LOGNAME", "joe");
    const COrvcoreApp app;
    SetAssertTraceFile({});
    EXPECT_THAT(Content("C:\\trace.log"), AllOf(HasSubstr("5.1.285"), HasSubstr("Setup.users: 1 items\n\t\tann")));
}

}  // namespace
}  // namespace orvane::test
