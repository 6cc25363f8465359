/*
 * Checks the pages of a project's sheets that deal with folders: its components, its shadow folder
 * and the work folder of a workstation. Each script works one page and may click OK too early to
 * see that a wrong entry keeps the sheet open; the helper confirms the sheet at the end, and the
 * stored parameters are read after that. Paths typed or picked are in the host's form, while most
 * stored ones are compared in the program's own.
 */
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/util/text/ListTexts.h"
#include "platform/Files.h"
#include "tests/orvcore/ui/projects/SheetFixture.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;
using testing::Not;

using ComponentsPage = SheetFixture;
using ShadowPage = SheetFixture;

// Clicks OK before a project is selected, which must leave the dialog open, or the selection after
// it would have no list to work on.
void AddProject(Window& sheet, std::string_view name) {
    sheet.Click("Add Project...", [&](Window& dialog) {
        dialog.Click("OK");
        dialog.SelectRow("Projects", name);
        EXPECT_TRUE(dialog.Shows("Local work directory root: <default>"));
        dialog.Screenshot("select-project");
        dialog.Click("OK");
    });
}

TEST_F(ComponentsPage, SubProjectsAreListedButOnlyComponentsComeAndGo) {
    // Drafts lies inside the work folder of Docs and so is listed without being added. Logos and
    // Fonts lie outside and have to be added as components.
    TestRepository::AddProject("Drafts", TestRepository::Work("Drafts"));
    TestRepository::AddProject("Logos", "C:\\Logos");
    TestRepository::AddProject("Fonts", "C:\\Fonts");
    files::CreateDirectory(repository.Root("shared"));
    user.Answer(Text::RemoveListItem, {No, Yes});

    WithPage("Components", [&](Window& sheet) {
        sheet.SelectRow("Components", "Drafts");
        EXPECT_FALSE(sheet.IsEnabled("Delete Item..."));
        // Drafts is listed already and Logos comes twice, yet a single message is shown and the
        // report further down has each of them once.
        for (const char* name : {"Drafts", "Logos", "Logos", "Fonts"}) AddProject(sheet, name);
        EXPECT_THAT(user.Ids(), ElementsAre(Text::ComponentAlreadyDefined.id));
        // The first click is answered with No and keeps the item, the second with Yes, which
        // removes Fonts.
        sheet.Click("Delete Item...");
        sheet.Click("Delete Item...");
        EXPECT_THAT(Report(sheet, "Report ..."), ElementsAre("Drafts|Project", "Logos|Project"));
        sheet.Click("Add Folder...", [&](Window& picker) { picker.Pick({OnHost(repository.Root("shared"))}); });
        sheet.Screenshot("page-components");
    });
    // Drafts was on the page but is not stored, because it follows from its folder and not from
    // the component list.
    EXPECT_THAT(Prm().components, ElementsAre(Key("Logos"), Key(repository.Root("shared"))));
}

TEST_F(ComponentsPage, AFileIsAddedByItsArchiveWhichMustStillExistOnOK) {
    const std::string plan = TestRepository::Work("plan.txt"), loose = TestRepository::Work("loose.txt");
    Put(plan, "plan\r\n");
    Put(loose, "loose\r\n");
    // Only plan.txt gets an archive. The loose file has none, which is what the check on OK has to
    // find.
    ASSERT_EQ(RCSFile::CreateRCSFile(plan)->Create(), OperationReturnState::Success);
    user.Answer(Text::AddComponentFileNow, Yes);
    user.Answer(Text::RemoveListItem, Yes);

    WithPage("Components", [&](Window& sheet) {
        sheet.Click("Add File...", [&](Window& picker) { picker.Pick({OnHost(plan), OnHost(loose)}); });
        sheet.Click("OK");
        // The first message comes while the files are being added and the last from OK, which
        // refuses the sheet because the loose file still has no archive.
        EXPECT_THAT(user.Ids(),
                    ElementsAre(Text::AddComponentFileNow.id, Text::ServerNotLoaded.id, Text::ComponentFileMissing.id));
        // The row bears the archive name even though the work file was picked, so it has to be
        // looked up by that name.
        sheet.SelectRow("Components", OnHost(RCSFile::GetRCSName(loose)));
        sheet.Click("Delete Item...");
    });
    EXPECT_THAT(Prm().components, ElementsAre(Key(RCSFile::GetRCSName(plan))));
}

TEST_F(ComponentsPage, EighteenFilesAreTakenAtOnce) {
    std::vector<std::string> chosen;
    // Counts from 0 to 18, which makes 19 files, one more than the limit. Archives are picked
    // directly, and empty ones will do.
    for (int i = 0; i < 19; ++i) {
        Put(repository.Archive(std::to_string(i) + ".txt,v"), "");
        chosen.push_back(OnHost(repository.Archive(std::to_string(i) + ".txt,v")));
    }
    WithPage("Components",
             [&](Window& sheet) { sheet.Click("Add File...", [&](Window& picker) { picker.Pick(chosen); }); });
    EXPECT_EQ(user.Transcript(), "The 'Add' command is limited to 18 files.\n");
    // The surplus file is dropped with a message, and the first 18 are not refused along with it.
    EXPECT_EQ(Prm().components.size(), 18U);
}

TEST_F(ShadowPage, LinksNeedAShadowFolderThatIsValid) {
    constexpr std::string_view Linked = "Are linked to the shadow folder";
    TestRepository::AddProject("Logos", "C:\\Logos");
    WithPage("Shadow", [&](Window& sheet) {
        EXPECT_FALSE(sheet.IsEnabled(Linked));
        // This is the folder of the project Logos, so it can't serve as a shadow folder: OK leaves
        // the sheet open and puts the focus back here.
        sheet.Type("Folder:", "C:\\Logos");
        sheet.Check(Linked);
        sheet.Click("OK");
        EXPECT_TRUE(sheet.HasFocus("Folder:"));
        sheet.Type("Folder:", "");
        // Links need a folder, so emptying the field moves the choice from linked back to
        // read-only.
        EXPECT_TRUE(sheet.IsChecked("Are read-only"));

        sheet.Type("Folder:", repository.HostPath("shadow"));
        sheet.Check(Linked);
        sheet.Check("Use UNIX line-break sequence");
        sheet.Screenshot("page-shadow");
    });
    // The path was typed in the host's form and is stored in the program's. The last value stands
    // for the UNIX line breaks.
    EXPECT_EQ(Prm().refFolder, (RefFolderPrm{RefFolderPrm::Mode::WindowsFolder, repository.Path("shadow"), true}));
    EXPECT_EQ(Prm().WorkFileMethod, WorkFileHandling::ShadowLink);
}

TEST_F(ShadowPage, AnFtpPasswordIsNeitherShownNorStoredInTheClear) {
    ScriptedConnections connections;
    EXPECT_CALL(connections, EditFtp).WillOnce([](FtpOptionFields& fields) {
        // The folder typed before is a Windows one, so nothing of it may turn up in the FTP
        // fields.
        EXPECT_EQ(fields.host, "");
        fields = {.host = "ftp.invalid", .user = "ann", .password = "sesame", .remoteFolder = "/pub"};
        return true;
    });
    WithPage("Shadow", [](Window& sheet) {
        sheet.Type("Folder:", "C:\\Shadow");
        sheet.Check("FTP");
        sheet.Click("Choose the shadow folder");
        // The field shows a fixed text in place of the connection, so neither host nor password
        // can be read from it.
        EXPECT_EQ(sheet.Text("Folder:"), Text::FtpShadowPlaceholder.text);
    });
    EXPECT_THAT(Prm().refFolder.RefFolder, Not(HasSubstr("sesame")));
    // The stored text must not contain the password as typed, but GetFtpParams still has to give
    // it back for the connection.
    EXPECT_EQ(Prm().refFolder.GetFtpParams().password, "sesame");
}

class WorkFolderPage : public SheetFixture {
protected:
    // Confirms the sheet after the script, so a script that clicks OK itself relies on that click
    // being refused.
    void WithWorkstation(const Act& act, std::string_view project = "Docs") {
        WithSheet([&] { return TestRepository::Project(project).WorkstationProperties(); }, true,
                  [&](Window& sheet) {
                      act(sheet);
                      sheet.Click("OK");
                  });
    }
};

TEST_F(WorkFolderPage, ALocalFolderCarriesSubProjectsAndIsProposedAgainLater) {
    TestRepository::AddProject("Drafts", TestRepository::Work("Drafts"));
    WithWorkstation([&](Window& sheet) {
        EXPECT_EQ(sheet.Title(), "Docs - Workstation Properties");
        EXPECT_FALSE(sheet.IsEnabled("Local folder"));
        sheet.Check("Use local:");
        // A local folder has been asked for but not named, so the sheet stays open with the focus
        // on the empty field.
        sheet.Click("OK");
        EXPECT_TRUE(sheet.HasFocus("Local folder"));
        sheet.Type("Local folder", repository.HostPath("mine"));
        sheet.Screenshot("page-work-folder");
    });
    EXPECT_EQ(TestRepository::Project().WorkstationWorkRoot(), repository.Path("mine"));

    // The sub-project keeps its place below its parent: with Docs moved to "mine", the default for
    // Drafts becomes "mine/Drafts".
    WithWorkstation([&](Window& sheet) { EXPECT_EQ(sheet.Text("Default folder"), repository.HostPath("mine/Drafts")); },
                    "Drafts");
    WithWorkstation([](Window& sheet) { sheet.Click("Use default:"); });
    EXPECT_EQ(TestRepository::Project().WorkstationWorkRoot(), TestRepository::WorkRoot);
    // The default is in use again, but the former local folder is still kept and offered, so it
    // need not be typed again.
    WithWorkstation([&](Window& sheet) {
        EXPECT_TRUE(sheet.IsChecked("Use default:"));
        EXPECT_EQ(sheet.Text("Local folder"), repository.HostPath("mine"));
    });
}

TEST_F(WorkFolderPage, ABranchFallsBackOnTheTrunksFolderUntilItHasItsOwn) {
    MilestoneData branch;
    branch.name = branch.symbolicName = "Review";
    branch.type = MilestoneData::Type::Branch;
    ASSERT_TRUE(TestRepository::Project().AddMilestone(branch));
    // Gives only the trunk a local folder, so the branch has nothing of its own when the sheet
    // opens.
    ASSERT_TRUE(RCSSetup::SetLocalWorkDir("Docs", ProjectData::GetTrunkName(), repository.Path("mine")));

    WithWorkstation([&](Window& sheet) {
        sheet.Choose("Branch:", "Review");
        EXPECT_TRUE(sheet.IsChecked("Use default:"));
        // The default for the branch is the trunk's local folder, not the work folder of the
        // project.
        EXPECT_EQ(sheet.Text("Default folder"), repository.HostPath("mine"));
        sheet.Check("Use local:");
        sheet.Type("Local folder", repository.HostPath("review"));
    });
    // From now on the two are separate: the branch has its own folder, and the trunk's is
    // unchanged.
    EXPECT_EQ(TestRepository::Project().WorkstationWorkRoot("Review"), repository.Path("review"));
    EXPECT_EQ(TestRepository::Project().WorkstationWorkRoot(), repository.Path("mine"));
}

}  // namespace
}  // namespace orvane::test
