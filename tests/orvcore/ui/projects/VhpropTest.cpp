#include "orvcore/ui/projects/PropertiesCommand.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "tests/orvcore/ui/projects/SheetFixture.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

using Vhprop = SheetFixture;

ProcessResult RunWithoutDisplay(std::vector<std::string> arguments) {
    return RunProgram({.program = FromHostPath(ORVANE_BIN_DIR "/vhprop"),
                       .arguments = std::move(arguments),
                       .environment = {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"QT_QPA_PLATFORM", {}}}});
}

TEST_F(Vhprop, OpensTheProjectOfAFolderOrProposesANewOne) {
    ASSERT_TRUE(RCSSetup::SetLocalWorkDir("Docs", ProjectData::GetTrunkName(), repository.Path("mine")));
    const std::pair<std::string, std::string> cases[] = {{TestRepository::Work(), "Docs"},
                                                         {repository.Path("mine"), "Docs"},
                                                         {TestRepository::Work("below"), "New Project"}};
    for (const auto& each : cases) {
        WithSheet([&] { return PropertiesCommand::ForFolder(each.first).Run(); }, false,
                  [&](Window& sheet) {
                      EXPECT_EQ(sheet.Title(), "Project Properties (" + each.second + ")");
                      sheet.Click("Cancel");
                  });
    }
}

TEST_F(Vhprop, RefusesWhoeverMayNotChangeTheProperties) {
    EXPECT_THAT(RunWithoutDisplay({"--system"}).errors, HasSubstr("no display"));

    repository.ActAs("joe");
    const std::pair<std::string, std::string> cases[] = {{OnHost(TestRepository::WorkRoot), "the project 'Docs'"},
                                                         {"--system", "Only an administrator"},
                                                         {"/p", "Only an administrator"},
                                                         {"/pw", "Only an administrator"}};
    for (const auto& [argument, refusal] : cases) {
        const ProcessResult result = RunWithoutDisplay({argument});
        EXPECT_EQ(result.status, 1) << argument;
        EXPECT_THAT(result.errors, HasSubstr(refusal)) << argument;
    }
    EXPECT_EQ(RunWithoutDisplay({"--system", "folder"}).status, 2);
}

}  // namespace
}  // namespace orvane::test
