/*
 * Exercises RCSSetup as a web server uses it, where each request binds its thread to a user and
 * several requests may run at once. The fixture prepares users and folders as a desktop program,
 * frees that setup and then changes the process identity, so the first Bind loads the setup under
 * the new role. The tests then look at what threads share, what a new Bind replaces and which
 * requests are refused.
 */
#include <atomic>
#include <latch>
#include <thread>

#include "orvcore/projects/ProjectData.h"
#include "platform/BuiltInProgram.h"
#include "platform/Files.h"
#include "platform/NamedMutex.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "runners/rcs/Runner.h"
#include "tests/orvcore/setup/SetupFixture.h"

namespace orvane::test {
namespace {

using namespace ::testing;

/// The web server of a repository with the administrator ann and the user joe.
class WebServer : public LoadedSetup {
protected:
    // The order matters: joe is added while ann's desktop setup is still loaded, and the setup is
    // freed before the identity changes, so nothing loaded for the desktop serves a request. The
    // mutex created last is released by the destructor of BareWorkstation.
    void SetUp() override {
        LoadedSetup::SetUp();
        ASSERT_TRUE(Loaded().AddRemoveUser("joe", true));
        ProductKey(Hive::Machine).SetString("WebRoot", "C:\\Web");
        RCSSetup::FreeSetup();
        host::SetIdentity({.commandLine = "w3wp.exe", .isWebServer = true});
        RCSSetup::gnuMutex = std::make_unique<NamedMutex>("ComCallGnu");
    }

    /// Empty on success.
    static std::string Bind(std::string_view name, bool forceReload = false) {
        std::string error;
        // The prefix keeps a refusal without any error text from looking like success.
        return RCSSetup::SetExternalUser(name, error, true, forceReload) ? "" : "refused: " + error;
    }
};

/// The real runner, which notes whether two calls were ever inside it together.
struct WatchedRunner : ProgramServer {
    int Run(std::string_view parameters) override {
        // The increment returns the count before it: a lone caller sees 0, while one that enters
        // before another has left sees 1 or more and records the overlap.
        if (inside++ > 0) overlapped = true;
        const int status = rcs::Run(parameters);
        --inside;
        return status;
    }

    // Both members are atomic because calls may arrive from several threads.
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
};

TEST_F(WebServer, EachThreadWorksAsItsOwnUserAndTheirCheckInsTakeTurns) {
    const auto runner = std::make_shared<WatchedRunner>();
    const AutomationServer server(rcs::AutomationId, runner);
    // Neither thread goes on until both are bound. Otherwise one could finish before the other
    // binds, and a user shared between threads would go unnoticed.
    std::latch bothBound(2);
    const auto request = [&](const std::string& name) {
        EXPECT_EQ(Bind(name), "");
        bothBound.arrive_and_wait();
        EXPECT_EQ(Loaded().currentUser, name);
        for (const char* file : {"1", "2", "3", "4", "5"}) {
            Put(home.Path(name + file), "text\n");
            EXPECT_TRUE(
                Succeeded(RCSSetup::CallGnu({"ci", "-t-", home.Path(name + file), Shared(name + file + ",v")})));
        }
    };
    std::thread ann(request, "ann");
    std::thread joe(request, "joe");
    ann.join();
    joe.join();

    EXPECT_FALSE(runner->overlapped);
    for (const std::string name : {"ann", "joe"}) {
        // The author is read back from the archive itself, which shows whom the runner took for
        // the caller.
        EXPECT_THAT(RunProgram({.program = "rlog", .arguments = {OnHost(Shared(name + "5,v"))}}).output,
                    HasSubstr("author: " + name));
    }
}

TEST_F(WebServer, ARunnerThatCannotBeReachedIsAFailureEvenWithoutWaiting) {
    ASSERT_EQ(Bind("joe"), "");
    // The runner's id is taken by a plain AutomationObject instead of a ProgramServer, and the
    // call must report that even though it is told not to wait.
    const AutomationServer broken(rcs::AutomationId, std::make_shared<AutomationObject>());
    EXPECT_EQ(RCSSetup::CallGnu({"rlog"}, false), OperationReturnState::Failure);
}

TEST_F(WebServer, AnAdministratorsRightsDoNotRubOffOnOtherUsers) {
    const auto mayBreakLocks = [] {
        return ProjectData::MasterPrj().HasPermission(UserGroup::GroupPermissions::BreakLock);
    };
    ASSERT_EQ(Bind("joe"), "");
    ASSERT_EQ(Bind("ann"), "");
    EXPECT_TRUE(mayBreakLocks());
    // Joe is bound a second time on the same thread, directly after the administrator, so rights
    // remembered from ann's request would show up here.
    ASSERT_EQ(Bind("joe"), "");
    EXPECT_FALSE(mayBreakLocks());
}

TEST_F(WebServer, AReloadDoesNotTakeTheSetupFromUnderAnotherRequest) {
    ASSERT_EQ(Bind("joe"), "");
    RCSSetup& inUse = Loaded();
    // Marks this instance. A setup read from disk has an empty text here, so the mark tells the
    // first load from a later one.
    inUse.legacySetupText = "the first load";
    std::thread([&] {
        // A plain Bind shares the setup that is already loaded; the forced one and ReloadSetup
        // replace it for this thread while the first thread still holds a reference to the old
        // one.
        EXPECT_EQ(Bind("joe"), "");
        EXPECT_EQ(&Loaded(), &inUse);
        EXPECT_EQ(Bind("joe", true), "");
        EXPECT_TRUE(RCSSetup::ReloadSetup());
        EXPECT_EQ(Loaded().currentUser, "joe");
    }).join();

    EXPECT_EQ(&Loaded(), &inUse);
    EXPECT_EQ(inUse.legacySetupText, "the first load");
    // The first thread moves to the reloaded setup at its next Bind. The reference inUse is not
    // used beyond this point.
    ASSERT_EQ(Bind("joe"), "");
    EXPECT_EQ(Loaded().legacySetupText, "");
}

TEST_F(WebServer, TheNextRequestOfARemovedUserIsRefused) {
    ASSERT_EQ(Bind("joe"), "");
    ASSERT_EQ(Bind("ann"), "");
    ASSERT_TRUE(Loaded().AddRemoveUser("joe", false));
    EXPECT_THAT(Bind("joe"), HasSubstr("'joe' is not an authorized user"));
    // The refusal also unbinds the thread, so the setup of ann's request does not stay behind for
    // a user who was turned away.
    EXPECT_FALSE(RCSSetup::SetupLoaded());
    EXPECT_THAT(Bind(""), StartsWith("refused"));
}

TEST_F(WebServer, ARequestNeedsTheWebRootsFolders) {
    ProductKey(Hive::Machine).SetString("WebRoot", "Q:\\nowhere");
    EXPECT_THAT(Bind("joe"), HasSubstr("Cannot write to temp directory."));
    // WebRoot is still unusable, yet the refusal must now name the work directory.
    ProductKey(Hive::Machine).SetString("ExternalUserRoot", "Q:\\nowhere");
    EXPECT_THAT(Bind("ann"), HasSubstr("Cannot write to work directory."));
}

TEST_F(WebServer, ADemoProjectAdmitsOnlyItsTwoVisitorsAndStaysInItsFolder) {
    ProductKey(Hive::Machine).SetBool("BrowserDemoMode", true);
    ASSERT_EQ(Bind("ann"), "");
    EXPECT_TRUE(Loaded().sysParam.hideProjects);
    // Shared by the calls below, and captured by reference in create, so it holds the message of
    // the latest failure.
    std::string error;
    ASSERT_TRUE(Loaded().CreateUser("v1", "p", "", error, false) && Loaded().CreateUser("v2", "p", "", error, false));
    const auto create = [&](const char* name) {
        return Loaded().CreateDemoProject("v1", "v2", name, UserGroup::DefaultPermissions, error);
    };
    // Each name would step out of the project's folder, name another path or drive, or be empty.
    // The search afterwards shows that no refused attempt left a project file behind.
    for (const char* hostile : {"..", ".", "..\\Windows", "a/b", "d:x", ""}) EXPECT_FALSE(create(hostile)) << hostile;
    EXPECT_THAT(files::Find(root, "*.vhq"), IsEmpty());

    ASSERT_TRUE(create("Trial")) << error;
    EXPECT_FALSE(create("Trial"));
    EXPECT_EQ(error, "Project 'Trial' is already defined!");

    ASSERT_EQ(Bind("v2"), "");
    ProjectData& trial = ProjectData::GetProject("Trial");
    EXPECT_THAT(trial.WorkRoot(true), StrCaseEq("c:\\evals\\Trial"));
    EXPECT_TRUE(trial.HasPermission(UserGroup::GroupPermissions::Modify));
    // The group of all users gets no permissions, so v2's right to modify comes from being one of
    // the two named visitors.
    EXPECT_EQ(trial.prm.GetPermissions(UserGroup::All), UserGroup::Permissions());
}

}  // namespace
}  // namespace orvane::test
