/*
 * Tests vhprop in two ways: as a separate program without a display, judged by its exit status and
 * its output, and through library calls in this process, whose windows the test operates itself.
 * The first tests start from a home without a repository, GoneRepository takes the folder of an
 * existing one away, and the Vhprop tests open sheets over a working repository. Several compare
 * files or settings before and after OK, so what they compare has to be read on the right side of
 * a restart.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "orvcore/setup/DamagedHives.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/RepositoryPresence.h"
#include "orvcore/ui/projects/PropertiesCommand.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
#include "platform/HiveContent.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "tests/orvcore/ui/projects/SheetFixture.h"
#include "tests/support/RunOrvane.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

using Vhprop = SheetFixture;

// Overrides the display variables so that the program finds no display even when the tests
// themselves run on a desktop. What it would show in a window then arrives as text in `errors`.
ProcessResult RunWithoutDisplay(std::vector<std::string> arguments) {
    return RunProgram({.program = FromHostPath(ORVANE_BIN_DIR "/vhprop"),
                       .arguments = std::move(arguments),
                       .environment = {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"QT_QPA_PLATFORM", {}}}});
}

TEST(VhpropAlone, AWorkstationWithoutARepositoryIsToldWhatToRun) {
    const TestHome fresh;
    const ProcessResult result = RunWithoutDisplay({});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "vhprop: This workstation has no repository yet. Make one, and a project, with 'orvane init' in the "
              "folder that holds your documents; then open its properties here.\n");
    // The exit status tells the outcomes apart: 0 for an answered request, 1 when the workstation
    // cannot serve it, and 2 for a command line that was misused.
    const ProcessResult version = RunWithoutDisplay({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.output, testing::MatchesRegex("vhprop [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    const ProcessResult misused = RunWithoutDisplay({"--bogus"});
    EXPECT_EQ(misused.status, 2);
    EXPECT_EQ(misused.errors, "vhprop: The following argument was not expected: --bogus; see 'vhprop --help'\n");
}

/// A machine hive written by this build, cut short at the end of a line: it no longer names the repository.
std::string WriteCutMachineHive() {
    const std::string hive = HiveFilePath(Hive::Machine);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // whole text is on disk before a program or the library reads the hive.
    std::ofstream(hive, std::ios::binary) << HiveContent::OpeningLine << "\n[SOFTWARE\\Varnholt\\Orvane]\n";
    return hive;
}

// Gives the wording that standard error and the message box share. The text names both the hive
// and the copy kept beside it, so it has to be built from the path in use.
std::string TellingOfCutMachineHive(const std::string& hive) {
    return Concat(hive, " was damaged (it was cut short at the end of a line), and is kept as ", hive,
                  ".damaged; what could be read of it is in use. If this workstation no longer knows its repository, "
                  "join it again with 'orvane init --repository WHERE --project NAME' in each work folder");
}

TEST(VhpropAlone, ADamagedHiveIsToldInItsOwnWords) {
    const TestHome fresh;
    const std::string hive = WriteCutMachineHive();
    const ProcessResult result = RunWithoutDisplay({});
    EXPECT_EQ(result.status, 1);
    // Two messages are expected, in this order: the damage first, then the missing repository that
    // follows from it, since the cut hive no longer says where the repository is.
    EXPECT_EQ(result.errors, Concat("vhprop: ", TellingOfCutMachineHive(hive),
                                    "\nvhprop: This workstation has no repository yet. Make one, and a project, with "
                                    "'orvane init' in the folder that holds your documents; then open its properties "
                                    "here.\n"));
    EXPECT_TRUE(std::filesystem::exists(hive + ".damaged"));
}

TEST(VhpropAlone, ADamagedHiveIsToldInAWindow) {
    const TestHome fresh;
    const Screen screen;
    const std::string hive = WriteCutMachineHive();
    // This read, made in the test's own process, meets the cut hive and comes back empty instead
    // of failing. It stands before the dialog so that the damage has been met by the time it is
    // told.
    EXPECT_EQ(RCSSetup::GetSetupFileName(), "");
    WithDialog([] { TellOfDamagedHives(); },
               [&](Window& box) {
                   EXPECT_TRUE(box.Shows(TellingOfCutMachineHive(hive)));
                   box.Screenshot("damaged-hive");
                   box.Click("OK");
               });
}

/// A workstation whose repository was moved away, with message boxes that are real windows and nobody scripted.
class GoneRepository : public testing::Test {
protected:
    // The members are built before this body runs, so the repository is complete when its folder
    // is renamed.
    GoneRepository() { std::filesystem::rename(repository.HostPath("repository"), repository.HostPath("moved")); }
    ~GoneRepository() override {
        // A destructor's body runs before the members are destroyed, so the folder is back under
        // its own name when `repository` is torn down.
        std::filesystem::rename(repository.HostPath("moved"), repository.HostPath("repository"));
    }

    std::string Told() const {
        return "the repository " + repository.HostPath("repository") +
               " of this workstation is not there (No such file or directory); if its disk or share is not mounted, "
               "mount it; if it was moved, join it where it is now with 'orvane init --repository WHERE --project "
               "NAME'";
    }

    TestClock clock;
    TestRepository repository;
    Screen screen;
};

// vhprop says what `orvane` says, and in a window where it came from the desktop; not that the setup cannot be read.
TEST_F(GoneRepository, IsNamedWithTheWaysBackOnStandardErrorAndInAWindow) {
    // The argument is a work folder that exists, so the refusal comes from the repository behind
    // it. Standard output has to stay empty, as the message belongs on the error stream.
    const ProcessResult result = RunWithoutDisplay({OnHost(TestRepository::WorkRoot)});
    EXPECT_EQ(result.errors, "vhprop: " + Told() + "\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);

    WithDialog([&] { EXPECT_FALSE(RepositoryIsThere(RCSSetup::GetSetupFileName())); },
               [&](Window& box) {
                   EXPECT_EQ(box.Title(), "Orvane");
                   EXPECT_TRUE(box.Shows(Told()));
                   box.Screenshot("repository-gone");
                   box.Click("OK");
               });
}

TEST_F(Vhprop, OpensTheProjectOfAFolderOrProposesANewOne) {
    ASSERT_TRUE(RCSSetup::SetLocalWorkDir("Docs", ProjectData::GetTrunkName(), repository.Path("mine")));
    // Both the usual work folder and the one just set for the trunk lead to Docs. The third path
    // is the work folder of no project, so the sheet proposes a new one instead of taking the
    // nearest match.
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

// The sheet of a project whose groups file is damaged names it once as it opens, and OK saves nothing over it.
TEST_F(Vhprop, AProjectWhoseGroupsFileIsDamagedKeepsItsRights) {
    // Rights of the project's own are set first, with inheritance off, so that there is something
    // in the groups file to lose.
    TestRepository::Configure([](ProjectPrm& prm) {
        prm.SetPermissions(UserGroup::All, {UserGroup::GroupPermissions::Read});
        prm.inheritPermissions = false;
    });
    const std::string groups = repository.Path("repository\\C\\Work\\Docs\\UsgData.stp");
    // Keeps the first 300 bytes. The restart comes after the file is replaced, so that the sheet
    // loads the damaged text and not the groups still held in memory.
    const std::string damaged = files::Read(groups).value_or("").substr(0, 300);
    Put(groups, damaged);
    repository.Restart();
    const std::string options = repository.Path("repository\\C\\Work\\Docs\\prjprm.stp");
    const std::string definition = repository.Path("repository\\prj00001.vhq");
    // Both files are read before the sheet opens and compared after OK, which shows that OK left
    // them as they were, just like the damaged groups file.
    const auto optionsBefore = files::Read(options);
    const auto definitionBefore = files::Read(definition);
    std::ptrdiff_t namedBeforeOk = 0;
    // Calls WithDialog directly, so no restart follows and the sheet's answer is not checked; the
    // files on disk and the messages decide.
    WithDialog([&] { PropertiesCommand::ForFolder(TestRepository::Work()).Run(); },
               [&](Window& sheet) {
                   namedBeforeOk = std::ranges::count(user.Ids(), Text::RightsFileDamaged.id);
                   sheet.Click("OK");
               });
    EXPECT_EQ(files::Read(groups), damaged) << user.Transcript();
    EXPECT_EQ(files::Read(options), optionsBefore);
    EXPECT_EQ(files::Read(definition), definitionBefore);
    // Named once by the time the sheet is open; the reload after OK is a load of its own, which names it again.
    EXPECT_EQ(namedBeforeOk, 1) << user.Transcript();
}

// `orvane init` keeps a new project's archives in a folder named after it, which no work folder names.
TEST_F(Vhprop, TheSheetOfAProjectThatInitMadeSavesItWhereItIs) {
    const std::string work = repository.Path("contracts");
    ASSERT_THAT(RunOrvane(repository, "ann", work, {"init", "--project", "Contracts"}),
                HasSubstr("is your work folder of the project Contracts"));
    // The restart makes the library read the project that `init` has just put on disk.
    repository.Restart();
    WithSheet([&] { return PropertiesCommand::ForFolder(work).Run(); }, true,
              [&](Window& sheet) {
                  // Ann's own, which she sets on the Workstation page.
                  EXPECT_EQ(sheet.Text("Work folder:"), OnHost(work));
                  EXPECT_FALSE(sheet.IsEnabled("Work folder:"));
                  EXPECT_EQ(sheet.Text("Repository folder:"), repository.HostPath("repository/Contracts"));
                  sheet.Screenshot("page-general-init");
                  sheet.Type("Description:", "Leases");
                  sheet.Click("OK");
              });
    // Saving a new description must not move the archives: the root still has to be the folder
    // that `init` chose.
    EXPECT_EQ(TestRepository::Project("Contracts").RepositoryRoot(), repository.Root("Contracts"));
    EXPECT_EQ(Prm("Contracts").description, "Leases") << user.Transcript();
}

TEST_F(Vhprop, RefusesWhoeverMayNotChangeTheProperties) {
    // Run for the administrator, the request gets as far as the missing display. The refusals
    // further down therefore come from the rights of joe and not from the way the program is
    // started.
    EXPECT_THAT(RunWithoutDisplay({"--system"}).errors, HasSubstr("no display"));

    repository.ActAs("joe");
    const std::pair<std::string, std::string> cases[] = {{OnHost(TestRepository::WorkRoot), "the project 'Docs'"},
                                                         {"--system", "Only an administrator"},
                                                         {"/p", "Only an administrator"},
                                                         {"/pw", "Only an administrator"}};
    for (const auto& [argument, refusal] : cases) {
        // There is no display here either, yet the message speaks of rights, so these have to be
        // examined before a window is attempted.
        const ProcessResult result = RunWithoutDisplay({argument});
        EXPECT_EQ(result.status, 1) << argument;
        EXPECT_THAT(result.errors, HasSubstr(refusal)) << argument;
    }
    // The switch and a folder exclude each other. That counts as misuse, status 2, and is reported
    // ahead of joe's lack of rights, which would give 1.
    EXPECT_EQ(RunWithoutDisplay({"--system", "folder"}).status, 2);
}

}  // namespace
}  // namespace orvane::test
