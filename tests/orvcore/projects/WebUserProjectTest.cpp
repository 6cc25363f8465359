// What is different about a project when the web server opens it for somebody.

#include "platform/Host.h"
#include "platform/Registry.h"
#include "tests/orvcore/projects/ProjectTest.h"

namespace orvane::test {
namespace {

// Prepares the project under the desktop identity, with concurrent changes and two branches, and
// only then poses as the web server. The tests then switch users through ProjectOf, which fetches
// the project after each switch.
class WebUserProject : public ProjectTest {
protected:
    WebUserProject() {
        Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; });
        EXPECT_TRUE(Project().AddMilestone(Branch("Alpha")) && Project().AddMilestone(Branch("Beta")));
        ProductKey(Hive::Machine).SetString("WebRoot", "C:\\Web");
        // Freed before the identity changes, so that the setup loaded for the desktop is not
        // carried over.
        RCSSetup::FreeSetup();
        host::SetIdentity({.commandLine = "w3wp.exe", .isWebServer = true});
    }
    ~WebUserProject() override {
        RCSSetup::EndExternalUsers();
        host::SetIdentity(desktop_);
    }

    static ProjectData& ProjectOf(std::string_view webUser) {
        std::string error;
        EXPECT_TRUE(RCSSetup::SetExternalUser(webUser, error, true, true)) << error;
        return Project();
    }

private:
    // Initialized before the constructor body runs, so it still holds the command line that
    // SetIdentity replaces there.
    const host::Identity desktop_{.commandLine = host::CommandLine()};
};

TEST_F(WebUserProject, LocksExclusivelyAndKeepsNoCopiesBesideTheRepository) {
    const ProjectPrm& prm = ProjectOf("joe").prm;
    // The fixture chose concurrent changes, so this value comes from the web server's own rules.
    EXPECT_EQ(prm.workingMode, WorkingMode::ExclusiveLocks);
    EXPECT_EQ(prm.WorkFileMethod, WorkFileHandling::Removed);
    EXPECT_FALSE(prm.cacheHeadRevision);
}

TEST_F(WebUserProject, EachUserStaysOnTheirOwnBranch) {
    EXPECT_TRUE(ProjectOf("ann").SetCurrentBranch("Alpha"));
    EXPECT_TRUE(ProjectOf("joe").SetCurrentBranch("Beta"));
    // Asked again only after joe's switch, which would show if the two shared one setting.
    EXPECT_EQ(ProjectOf("ann").GetCurrentBranch(), "Alpha");
    EXPECT_EQ(ProjectOf("joe").GetCurrentBranch(), "Beta");
}

}  // namespace
}  // namespace orvane::test
