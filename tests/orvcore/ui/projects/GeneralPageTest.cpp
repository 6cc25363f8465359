/*
 * Drives the General page of the project sheet by its visible labels and then checks what was
 * stored. Each test hands a lambda to a fixture helper, which opens the sheet and passes its
 * window in; once the helper returns, the saved parameters are read back through Prm or
 * TestRepository. Messages shown on the way collect in the shared `user` object. Connections and
 * remote stores that a test replaces are installed before the sheet opens. The flag of
 * WithNewProject is true where the sheet ends accepted and false where the test cancels it.
 */
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectWindows.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Process.h"
#include "tests/orvcore/ui/projects/SheetFixture.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using GeneralPage = SheetFixture;

// Fills the two fields a new project needs and confirms nothing, so a test can call it again on
// the same sheet to replace both values after a refusal.
void Describe(Window& sheet, std::string_view name, std::string_view workFolder) {
    sheet.Type("Project name:", name);
    sheet.Type("Work folder:", workFolder);
}

TEST_F(GeneralPage, ACentralProjectMadeInTheSheetTakesACheckInThatRlogReads) {
    WithNewProject(true, [&](Window& sheet) {
        EXPECT_EQ(sheet.Title(), "Project Properties (New Project)");
        EXPECT_THAT(sheet.Pages(),
                    ElementsAre("General", "Components", "Security", "Shadow", "Notification", "Workflow"));
        EXPECT_THAT(sheet.Entries("Repository:"),
                    ElementsAre("Central Orvane Repository", "Alternate RCS Repository", "CVS Repository",
                                "Orvane Repository on FTP Server", "Internet Repository"));
        Describe(sheet, "Contracts", repository.HostPath("contracts/"));
        sheet.Type("Description:", "Signed agreements\nand their drafts");
        sheet.Screenshot("page-general");
        // Every page is visited without being edited, so a page that spoiled or rejected untouched
        // values would make the OK below fail.
        for (const std::string& page : sheet.Pages()) sheet.TurnTo(page);
        sheet.Click("OK");
    });
    EXPECT_THAT(user.Ids(), IsEmpty());
    // The line break typed as \n is stored as \r\n.
    EXPECT_EQ(Prm("Contracts").description, "Signed agreements\r\nand their drafts");
    // The folder was typed as a host path with a trailing slash; it is stored in the program's own
    // path form without one.
    EXPECT_EQ(TestRepository::Project("Contracts").WorkRoot(false), repository.Path("contracts"));

    const std::string lease = repository.Path("contracts\\lease.txt");
    Put(lease, "Ten years.\r\n");
    ASSERT_EQ(RCSFile::CreateRCSFile(lease)->Create({.message = "First draft"}), OperationReturnState::Success);
    // rlog is a native program, so it needs the host form of the archive's path. Its output shows
    // that the archive is readable outside this program, with ann as the author.
    const ProcessResult log = RunProgram({.program = "rlog", .arguments = {OnHost(RCSFile::GetRCSName(lease))}});
    EXPECT_THAT(log.output, AllOf(HasSubstr("author: ann"), HasSubstr("First draft"))) << log.errors;
}

TEST_F(GeneralPage, EachRefusalKeepsTheSheetOpenOnTheControlAtFault) {
    // Builds a folder whose length plus that of the repository root equals `total`. With a root of
    // 20 characters and a total of 249, "C:\" and 226 letters make 229, and 229 + 20 = 249. The
    // total must be at least the root's length plus 3, because the unsigned subtraction would
    // otherwise wrap to a huge count.
    const auto workFolderOf = [&](std::size_t total) {
        return "C:\\" + std::string(total - repository.Root().size() - 3, 'w');
    };
    WithNewProject(true, [&](Window& sheet) {
        // Clearing the messages first ties the comparison to this one click. An empty list
        // therefore means that the sheet stayed open without any message, with only the focus
        // pointing at the control.
        const auto expectRefusal = [&](std::string_view control, const std::vector<int>& messages) {
            user.Clear();
            sheet.Click("OK");
            EXPECT_TRUE(sheet.HasFocus(control)) << control;
            EXPECT_EQ(user.Ids(), messages) << user.Transcript();
        };
        expectRefusal("Project name:", {Text::ProjectNameMissing.id});
        // A total of 249 is one too many; the same helper with 248 is accepted at the end of this
        // test, so the pair pins the limit from both sides.
        Describe(sheet, "Docs", workFolderOf(249));
        expectRefusal("Work folder:", {Text::CentralRootTooLong.id});
        // Both the name and the folder belong to the existing project, yet only the name is
        // reported: the checks stop at the first failure. The same folder under the free name
        // "Long" then brings up the work folder message.
        Describe(sheet, "Docs", "C:\\Work\\Docs");
        expectRefusal("Project name:", {Text::ProjectAlreadyDefined.id});
        Describe(sheet, "__SSImport__", "C:\\Work\\Docs");
        expectRefusal("Project name:", {});
        Describe(sheet, "Long", "C:\\Work\\Docs");
        expectRefusal("Work folder:", {Text::WorkRootInUse.id});

        sheet.Type("Work folder:", workFolderOf(248));
        sheet.Choose("Repository:", "Alternate RCS Repository");
        // Adding the root's length cancels the subtraction in the helper, so this path is itself
        // 249 characters long. The limit tested here is on the repository folder alone, not on a
        // sum.
        sheet.Type("Repository folder:", workFolderOf(249 + repository.Root().size()));
        expectRefusal("Repository folder:", {Text::RootTooLong.id});
        sheet.Type("Repository folder:", repository.Root("inside"));
        expectRefusal("Repository folder:", {Text::AlternateRootInRepository.id});
        // The FTP kind has no connection yet, so the refusal puts the focus on the button that
        // opens its options.
        sheet.Choose("Repository:", "Orvane Repository on FTP Server");
        expectRefusal("Options ...", {Text::OptionsNotConfigured.id});

        // Back on the central kind, the 248 total typed earlier is still in the work folder field,
        // and the click closes the sheet.
        sheet.Choose("Repository:", "Central Orvane Repository");
        sheet.Click("OK");
    });
    // Two other kinds were chosen and refused before the sheet was accepted, and neither may leave
    // a trace in the saved project.
    EXPECT_TRUE(TestRepository::Project("Long").IsCentralRepProject());
    EXPECT_TRUE(Prm("Long").IsRawRcsRepository()) << "the kind of the refused attempt survived";
}

TEST_F(GeneralPage, ConnectingToWhatTheRepositoryHoldsEndsTheSheet) {
    const std::string archives = repository.Path("elsewhere");
    // The 500 lines mark these parameters. Removing the project takes away its definition but
    // leaves the parameters in the archive folder, and finding 500 under the new name proves they
    // were taken over.
    TestRepository::AddAltProject("Old", archives, "C:\\Old", [](ProjectPrm& prm) { prm.keywordScanLines = 500; });
    ASSERT_TRUE(ProjectData::RemoveProject("Old"));
    repository.Restart();
    // One answer is used for each attempt to leave the page: the first declines the connection,
    // the second accepts it.
    user.Answer(Text::ConnectToExistingProject, {No, Yes});

    WithNewProject(true, [&](Window& sheet) {
        Describe(sheet, "Again", "C:\\Again");
        sheet.Choose("Repository:", "Alternate RCS Repository");
        sheet.Click("Choose the repository folder", [&](Window& picker) { picker.Pick({OnHost(archives)}); });
        // After the No the page does not turn and the focus goes to the repository folder. After
        // the Yes the sheet ends by itself, which is why nothing clicks OK.
        sheet.TurnTo("Shadow");
        EXPECT_TRUE(sheet.HasFocus("Repository folder:"));
        sheet.TurnTo("Shadow");
    });
    EXPECT_EQ(Prm("Again").keywordScanLines, 500);
}

TEST_F(GeneralPage, SingleOwnerLeavesTheCurrentUserAsTheOnlyAdministrator) {
    TestRepository::Configure([](ProjectPrm& prm) { prm.AddUser(UserGroup::Admin, "joe"); });
    // The lambda never clicks OK, yet its change is found in the stored parameters afterwards, so
    // WithPage is what confirms the sheet.
    WithPage("General", [](Window& sheet) {
        EXPECT_FALSE(sheet.IsEnabled("Project name:"));
        // joe was added as an administrator above, so the mode change has someone to drop; ann,
        // the current user, stays.
        sheet.Choose("Work mode:", "Single Owner");
    });
    EXPECT_EQ(Prm().workingMode, WorkingMode::SingleOwner);
    EXPECT_THAT(Prm().FindGroup(UserGroup::Admin)->GetUserList(), ElementsAre("ann"));
}

TEST_F(GeneralPage, CvsForcesItsDefaultsAndPutsTheModuleAtTheEndOfTheWorkFolder) {
    ScriptedConnections connections;
    // Replaces the options dialog: it sets up the connection, supplies the text for the repository
    // folder field and returns true as if confirmed. WillOnce makes a second opening fail the
    // test.
    EXPECT_CALL(connections, EditCvs).WillOnce([](CvsUtils& cvs, CvsOptionFields& fields) {
        EXPECT_TRUE(fields.serverDefinitionsEnabled);
        cvs.Init(CvsUtils::ServerMode::Pserver, "host", "/cvs", "legal");
        fields.displayText = cvs.GetDisplayRep();
        return true;
    });
    WithNewProject(false, [&](Window& sheet) {
        Describe(sheet, "Legal", repository.HostPath("checkout"));
        // Cleared first, so that finding it ticked and greyed below proves the CVS choice forced
        // it.
        sheet.Check("Include sub-folders", false);
        sheet.Choose("Repository:", "CVS Repository");
        EXPECT_EQ(sheet.Text("Work mode:"), "Concurrent Changes (CVS)");
        EXPECT_TRUE(sheet.IsChecked("Include sub-folders") && !sheet.IsEnabled("Include sub-folders"));

        sheet.Click("Options ...");
        EXPECT_EQ(sheet.Text("Repository folder:"), "host:/cvs/legal");
        sheet.Screenshot("page-general-cvs");
        // The module "legal" was appended to the typed folder: checkout became checkout/legal.
        EXPECT_EQ(sheet.Text("Work folder:"), repository.HostPath("checkout/legal"));
        // A mode other than the CVS one is answered with a recommendation and the focus on the
        // mode, and the sheet stays open, so it has to be cancelled.
        sheet.Choose("Work mode:", "Exclusive Locks");
        sheet.Click("OK");
        EXPECT_THAT(user.Ids(), ElementsAre(Text::CvsModeRecommended.id));
        EXPECT_TRUE(sheet.HasFocus("Work mode:"));
        sheet.Click("Cancel");
    });
}

TEST_F(GeneralPage, ACvsProjectMadeInTheSheetKeepsItsOptionsInTheModule) {
    const std::string cvsRoot = repository.HostPath("cvs");
    // The options dialog is the real one in this test, so it needs a repository that the cvs
    // program has initialised. The test cannot go on without that program.
    ASSERT_TRUE(RunProgram({.program = "cvs", .arguments = {"-d", cvsRoot, "init"}}).Succeeded());

    WithNewProject(true, [&](Window& sheet) {
        Describe(sheet, "Legal", repository.HostPath("checkout"));
        sheet.Choose("Repository:", "CVS Repository");
        sheet.Click("Options ...", [&](Window& options) {
            options.Check("Local");
            options.Type("CVS Root:", cvsRoot);
            options.Type("Module:", "legal");
            options.Click("OK");
        });
        sheet.Click("OK");
    });
    // Opens the saved project a second time: its repository kind is now fixed, and the value set
    // on the Advanced page has to find its way into the CVS project's options.
    WithPage(
        "General",
        [](Window& sheet) {
            EXPECT_FALSE(sheet.IsEnabled("Repository:"));
            sheet.TurnTo("Advanced");
            EXPECT_FALSE(sheet.IsEnabled("Keyword expansion"));
            sheet.Choose("Scan keywords", "1000");
        },
        "Legal");
    EXPECT_THAT(user.Ids(), IsEmpty()) << user.Transcript();

    // Reading back as another user shows that the options are shared with the project and not kept
    // for ann alone.
    repository.ActAs("joe");
    EXPECT_TRUE(Prm("Legal").IsCvsRepository());
    EXPECT_EQ(Prm("Legal").keywordScanLines, 1000);
    EXPECT_EQ(TestRepository::Project("Legal").WorkRoot(false), repository.Path("checkout\\legal"));
}

TEST_F(GeneralPage, AnInternetServerThatRefusesTheProjectKeepsTheSheetOpen) {
    // Refuses each project and names the module in its error. The sheet has to show that text as
    // it stands, here "No room for legal".
    struct RefusingServer : InternetStore {
        bool CreateProject(RemoteFolderParams& server, std::string_view, std::string& error) override {
            error = "No room for " + server.Module;
            return false;
        }
    } server;
    // Locals are destroyed in reverse order, so the installation ends before the server it refers
    // to.
    const Installation<InternetStore> installed(server);
    ScriptedConnections connections;
    EXPECT_CALL(connections, EditInternet).WillOnce([](InternetOptionFields& fields) {
        fields = {.serverUrl = "http://server.invalid", .project = "legal", .user = "ann"};
        return true;
    });
    WithNewProject(false, [&](Window& sheet) {
        Describe(sheet, "Legal", "C:\\Legal");
        sheet.Choose("Repository:", "Internet Repository");
        sheet.Click("Options ...");
        EXPECT_EQ(sheet.Text("Repository folder:"), "http://server.invalid/legal");
        sheet.Click("OK");
        EXPECT_EQ(user.LastText(), "No room for legal");
        sheet.Click("Cancel");
    });
}

TEST_F(GeneralPage, AnImportThatWasCalledOffDoesNotRun) {
    struct Database : SourceSafeStore {
        MOCK_METHOD(bool, ImportProject, (std::string_view, std::string_view, bool), (override));
    } database;
    const Installation<SourceSafeStore> installed(database);
    // Without a count or an action, gmock expects exactly one call. An import for "Empty" would
    // match no expectation and fail the test.
    EXPECT_CALL(database, ImportProject(ImportStagingProject, std::string_view("Imported"), false));
    ScriptedConnections connections;
    EXPECT_CALL(connections, EditSourceSafe).WillRepeatedly([](SourceSafeOptionFields& fields) {
        fields.databasePath = "C:\\Database";
        return true;
    });

    // Both rounds take the same steps up to the last tick: "Empty" clears the import again before
    // OK, "Imported" leaves it set. The loop variable is a string, not a literal, so that it can
    // be appended to "C:\\".
    for (const std::string name : {"Empty", "Imported"}) {
        WithNewProject(true, [&](Window& sheet) {
            Describe(sheet, name, "C:\\" + name);
            sheet.Check("Import from VSS");
            // The first OK comes before the import options are set and must be refused, so the
            // sheet is still open for the next steps.
            sheet.Click("OK");
            EXPECT_TRUE(user.Saw(Text::ImportNotConfigured));
            sheet.Click("Set the import options");
            // Turning the page with the import configured is enough to create the staging project,
            // before anything is confirmed.
            sheet.TurnTo("Components");
            EXPECT_TRUE(ProjectData::ProjectExists(ImportStagingProject)) << user.Transcript();
            sheet.TurnTo("General");
            sheet.Check("Import from VSS", name == "Imported");
            sheet.Click("OK");
        });
        // The staging project must be gone in both rounds, whether the import ran or was called
        // off.
        EXPECT_FALSE(ProjectData::ProjectExists(ImportStagingProject));
    }
}

// Sets up a single-user environment with ann as the only user, where the list of work modes offers
// just "Single Owner".
class SingleUserSheet : public SheetFixture {
protected:
    SingleUserSheet() : SheetFixture({.users = {"ann"}, .environment = SetupEnvironment::SingleUser}) {}
};

TEST_F(SingleUserSheet, AWorkModeThatIsNotOnOfferStaysAsItWas) {
    // Works on a copy of the parameters and runs the sheet directly, so the results are read from
    // the sheet object and not from the repository.
    ProjectPrm prm = Prm();
    prm.workingMode = WorkingMode::ExclusiveLocks;
    ProjectSheet sheet("Docs", prm);
    sheet.pages = {SheetPage::General};
    // The folder ends in two backslashes, and both must be gone after OK.
    sheet.general = {.name = "Docs", .workRoot = "C:\\Work\\Docs\\\\"};

    WithDialog([&] { EXPECT_TRUE(Installed<ProjectWindows>().RunSheet(sheet)); },
               [](Window& window) {
                   EXPECT_THAT(window.Entries("Work mode:"), ElementsAre("Single Owner"));
                   window.Click("OK");
               });
    // The list could not show the exclusive mode. Confirming must not replace it with the one
    // entry on offer.
    EXPECT_EQ(sheet.general.workMode, WorkingMode::ExclusiveLocks);
    EXPECT_EQ(sheet.general.workRoot, "C:\\Work\\Docs");
}

}  // namespace
}  // namespace orvane::test
