/*
 * Checks the "Advanced" page on three levels: the system sheet sets values, a project inherits or
 * replaces them, and a user's workstation sheet replaces some of them for that user alone. The
 * scripts change the page through WithSystemSheet, WithPage or WithOwnOptions, and Prm() then
 * tells which value is in force. Some tests also look at the parameter files or at the cache
 * server, because a right value on the page doesn't prove that it was stored in the right place.
 */
#include "orvcore/setup/ServerClient.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "tests/orvcore/ui/projects/SheetFixture.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using Fields = ProjectPrm::Fields;

class AdvancedPage : public SheetFixture {
protected:
    /// Unlike the other sheets it is not followed by a restart.
    static void WithOwnOptions(const Act& act) {
        WithDialog([] { EXPECT_TRUE(TestRepository::Project().WorkstationProperties()); },
                   [&](Window& sheet) {
                       sheet.TurnTo("Advanced");
                       act(sheet);
                       sheet.Click("OK");
                   });
    }
};

TEST_F(AdvancedPage, AProjectInheritsWhatTheSystemSheetSets) {
    WithSystemSheet(true, [](Window& sheet) {
        sheet.TurnTo("Advanced");
        // The system sheet is the top level, so there is nothing to inherit, and its first entry
        // reads "Default" where a project's reads "Inherit".
        EXPECT_FALSE(sheet.IsEnabled("Inherit All"));
        EXPECT_EQ(sheet.Entries("Project select threshold").front(), "Default (5000)");
        sheet.Choose("Project select threshold", "7500");
        sheet.Click("OK");
    });
    WithPage("Advanced", [](Window& sheet) {
        // The text follows the level above: 7500 was set on the system sheet, and the project has
        // no value of its own.
        EXPECT_EQ(sheet.Text("Project select threshold"), "Inherit (7500)");
        EXPECT_THAT(sheet.Entries("Check-In Time Mode"),
                    ElementsAre("Inherit (CurrentTime)", "CurrentTime", "ArchiveTime"));
        sheet.Choose("Check-In Time Mode", "ArchiveTime");
        sheet.Choose("Calculate status on open", "False");
        sheet.Screenshot("page-advanced");
    });
    EXPECT_EQ(Prm().prjSelectMaxFiles, 7500);
    // The value in force is equal to the inherited one, so only this tells inheriting from a copy
    // of 7500 stored in the project.
    EXPECT_FALSE(Prm().IsPrmLocallyChanged(Fields::PrjSelectMaxFiles));
    EXPECT_EQ(Prm().ciTimeMode, TimeMode::ArchiveTime);
    EXPECT_FALSE(Prm().calcOnExpStartup);
}

TEST_F(AdvancedPage, InheritAllSparesDisabledRowsAndAnUnlistedValueInherits) {
    TestRepository::Configure([](ProjectPrm& prm) {
        prm.workingMode = WorkingMode::ConcurrentChanges;
        prm.sharedWorkFolderMode = SharedWorkFolderMode::WindowsPermissions;
        // 3000 is not among the choices of the list, so the page shows the row as inheriting 5000.
        prm.prjSelectMaxFiles = 3000;
        prm.keyExpand = true;
    });
    WithPage("Advanced", [](Window& sheet) {
        EXPECT_EQ(sheet.Text("Project select threshold"), "Inherit (5000)");
        EXPECT_EQ(sheet.Text("Keyword expansion"), "True");
        sheet.Click("Inherit All");
    });
    EXPECT_EQ(Prm().prjSelectMaxFiles, 5000);
    // "Inherit All" drops the project's own True. The two modes checked next keep their values, as
    // their rows are disabled and so passed over.
    EXPECT_FALSE(Prm().keyExpand);
    EXPECT_EQ(Prm().sharedWorkFolderMode, SharedWorkFolderMode::WindowsPermissions);
    EXPECT_EQ(Prm().workingMode, WorkingMode::ConcurrentChanges);
}

TEST_F(AdvancedPage, AStoredTrueFalseValueOtherThanOneIsFalseOnThePageAndInUse) {
    TestRepository::Configure([](ProjectPrm& prm) { prm.keyExpand = true; });
    const std::string file = TestRepository::Project().GetGlobalPrmFile();
    const std::string stored = Content(file);
    // Without this text the replacement below would change nothing, and the loop would test the
    // value 1.
    ASSERT_TRUE(Contains(stored, "<keyExpand value=\"1\"")) << stored;
    for (const char* value : {"2", "-1"}) {
        // Starts from the text stored at first, not from the last round's file, which the page has
        // written anew.
        Put(file, ReplaceAll(stored, "<keyExpand value=\"1\"", Concat("<keyExpand value=\"", value, "\"")));
        // The file was changed behind the program's back, so it has to be loaded again.
        repository.Restart();
        EXPECT_FALSE(Prm().keyExpand) << value;
        WithPage("Advanced", [&](Window& sheet) { EXPECT_EQ(sheet.Text("Keyword expansion"), "False") << value; });
        // Checked again because the page has been confirmed in between. It must store a False of
        // the project's own rather than go back to inheriting, as the next check shows.
        EXPECT_FALSE(Prm().keyExpand) << value;
        EXPECT_TRUE(Prm().IsPrmLocallyChanged(Fields::KeyExpand)) << value;
    }
}

TEST_F(AdvancedPage, AUsersOwnValuesStayTheirOwn) {
    TestRepository::Configure([](ProjectPrm& prm) { prm.infoCacheTimeout = 50; });
    WithOwnOptions([](Window& sheet) {
        EXPECT_TRUE(sheet.Shows(Text::ChangesAreLocal.text));
        // These settings are shared by everyone on the project, so a user can't set them for one
        // workstation.
        for (const char* control : {"Default", "Use shared workfolder", "Exclusive locks on binary files",
                                    "Scan keywords", "Optimized lock/unlock", "Get file name from title"}) {
            EXPECT_FALSE(sheet.IsEnabled(control)) << control;
        }
        EXPECT_EQ(sheet.Text("Refresh file status"), "Inherit (50)");
        sheet.Choose("Create backup files", "False");
    });
    // Another page now has the shared file written.
    WithPage("Notification", [](Window& sheet) { sheet.Choose("Wrapping Lines:", "2"); });
    // Writing the shared file must not lose Ann's own value, nor pass it on: for Joe it is still
    // true, while the shared timeout of 50 holds for him too.
    EXPECT_FALSE(Prm().createBackupFiles);

    repository.ActAs("joe");
    EXPECT_TRUE(Prm().createBackupFiles);
    EXPECT_EQ(Prm().infoCacheTimeout, 50);
}

TEST_F(AdvancedPage, DefaultDeletesBothParameterFiles) {
    // Creates the shared file, and the user's own options below create the local one, so that both
    // exist before "Default" is clicked.
    TestRepository::Configure([](ProjectPrm& prm) { prm.keyExpand = true; });
    WithOwnOptions([](Window& sheet) { sheet.Choose("Create backup files", "False"); });
    WithPage("Advanced", [](Window& sheet) {
        sheet.Click("Default");
        EXPECT_EQ(sheet.Text("Keyword expansion"), "False");
    });
    EXPECT_FALSE(files::Exists(TestRepository::Project().GetGlobalPrmFile()));
    EXPECT_FALSE(files::Exists(TestRepository::Project().GetLocalPrmFile()));
}

TEST_F(AdvancedPage, DefaultOnTheSystemSheetRestoresTheBuiltInValuesAndKeepsTheWorkflow) {
    ProjectData::MasterPrj().prm.keywordScanLines = 10;
    ProjectData::MasterPrj().prm.states.items.at("Exp").name = "Draft";
    // The changed values are saved first, so that the sheet has something stored to restore from.
    ASSERT_TRUE(RCSSetup::TheSetup().SaveArchive(true));
    WithSystemSheet(true, [](Window& sheet) {
        sheet.TurnTo("Advanced");
        sheet.Click("Default");
        sheet.Click("OK");
    });
    // The scan limit goes from 10 back to 50, but the renamed state belongs to the workflow and
    // keeps its name.
    EXPECT_EQ(Prm().keywordScanLines, 50);
    EXPECT_EQ(Prm().StateAbbrToName("Exp"), "Draft");
}

TEST_F(AdvancedPage, SharingALocalFolderIsQuestionedAndTurningTheCacheOffClearsIt) {
    // Answers as a valid server and leaves only ClearCache to be checked.
    struct Server : IOrvanesrv {
        bool ORVANEValid() override { return true; }
        bool PrjSetChanged(bool) override { return true; }
        std::shared_ptr<IOrvanesrvFiles> CreateFileSet() override { return nullptr; }
        MOCK_METHOD(bool, ClearCache, (std::string_view, bool), (override));
    };
    const auto server = std::make_shared<Server>();
    // Offers the server under its program id for as long as this object lives, so it has to be
    // there before the sheet is confirmed.
    const AutomationServer running(ServerProgramId, server);
    // Set before the sheet opens, since the call has to come while it is being confirmed.
    EXPECT_CALL(*server, ClearCache(std::string_view("Docs"), true));
    // The OK inside the script meets No, which leaves the sheet open. WithPage confirms it once
    // more afterwards and meets Yes.
    user.Answer(Text::SharedFolderNotRecommended, {No, Yes});

    WithPage("Advanced", [](Window& sheet) {
        sheet.Choose("Use shared workfolder", "NTFS permissions");
        sheet.Choose("Use local cache", "False");
        sheet.Click("OK");
    });
    EXPECT_EQ(Prm().sharedWorkFolderMode, SharedWorkFolderMode::NtfsPermissions);
}

}  // namespace
}  // namespace orvane::test
