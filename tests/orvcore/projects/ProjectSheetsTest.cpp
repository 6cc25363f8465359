// What the programs' commands make of the user's answers in the windows.

#include "orvcore/projects/ProjectWindows.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/setup/RepData.h"
#include "platform/HostPath.h"
#include "tests/orvcore/projects/ProjectTest.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum SheetPage;

// Stands in for the windows. RunSheet notes the title and pages and then lets fillIn edit the
// sheet and decide between confirming and cancelling, while both name questions answer with the
// same member.
struct ScriptedWindows : ProjectWindows {
    bool RunSheet(ProjectSheet& sheet) override {
        title = sheet.title;
        pages = sheet.pages;
        return fillIn(sheet);
    }
    std::optional<std::string> SelectFromTree(const TreeSelection&) override { return name; }
    std::optional<std::string> AskProjectName(std::string_view) override { return name; }

    // By default each sheet is cancelled, so a test must ask for confirmation explicitly.
    std::function<bool(ProjectSheet&)> fillIn = [](ProjectSheet&) { return false; };
    std::optional<std::string> name;
    std::string title;
    std::vector<SheetPage> pages;
    // Installs this object for as long as it lives. Being the last member, it is set up after the
    // others and taken down before them, so the windows are never reachable with members missing.
    Installation<ProjectWindows> installation{*this};
};

class ProjectSheets : public ProjectTest {
protected:
    // Makes the next sheets end in confirmation after the given edit. The edit is moved into the
    // stored function, as it runs long after this call has returned.
    void Confirm(std::function<void(ProjectSheet&)> edit) {
        windows.fillIn = [edit = std::move(edit)](ProjectSheet& sheet) {
            edit(sheet);
            return true;
        };
    }

    ScriptedWindows windows;
    bool isNew = false;
};

// A folder that belongs to a project fills in the name without any window, which the still empty
// title proves. With neither given, the chosen name fills in the folder. Only the third call opens
// the sheet, and cancelling it leaves the count at 1.
TEST_F(ProjectSheets, AKnownFolderNeedsNoSheetAndACancelledOneCreatesNothing) {
    std::string project;
    std::string work = "c:\\work\\docs";
    EXPECT_TRUE(RCSSetup::VerifyProject(project, work, isNew, {}));
    EXPECT_EQ(project, "Docs");
    EXPECT_EQ(windows.title, "");

    project = work = "";
    windows.name = "Docs";
    EXPECT_TRUE(RCSSetup::VerifyProject(project, work, isNew, {}));
    EXPECT_EQ(work, WorkRoot);

    EXPECT_FALSE(RepData::HandlePrjRepAdd("some repository", false));
    EXPECT_EQ(windows.title, "Project Properties (New Project)");
    EXPECT_THAT(windows.pages, ElementsAre(General, Components, Security, Shadow, Notification, Workflow));
    EXPECT_EQ(ProjectData::GetProjectNum(), 1);
}

TEST_F(ProjectSheets, AConfirmedSheetCreatesTheProjectAndRunsTheStagedImport) {
    struct Importer : SourceSafeStore {
        bool ImportProject(std::string_view source, std::string_view target, bool writeRevisionTags) override {
            EXPECT_FALSE(writeRevisionTags);
            // Both projects must exist at this moment: the staging project as the source and the
            // new one, fully set up, as the target.
            imported = ProjectData::ProjectExists(source) && ProjectData::ValidateProject(target);
            // The import reports failure, yet VerifyProject below still returns true, so a failed
            // import does not take back the new project.
            return false;
        }
        bool imported = false;
    } importer;
    const Installation<SourceSafeStore> installation(importer);
    Confirm([&](ProjectSheet& sheet) {
        sheet.general.name = "Vault";
        sheet.general.isCentral = false;
        sheet.general.repositoryRoot = Path("vault");
        sheet.general.workMode = WorkingMode::ConcurrentChanges;
        // The staging project is added while the sheet is open, as if the import had been prepared
        // there. After the restart only Docs and Vault are left, so it is gone once the import has
        // run.
        EXPECT_TRUE(TryAdd(ImportStagingProject, "C:\\Temp\\SSImport"));
    });
    std::string project;
    std::string work = "C:\\Vault";
    ASSERT_TRUE(RCSSetup::VerifyProject(project, work, isNew, {}));
    EXPECT_TRUE(isNew && importer.imported);

    Restart();
    EXPECT_THAT(ProjectData::GetProjectNames(), ElementsAre("Docs", "Vault"));
    EXPECT_EQ(Project(project).RepositoryRoot(), Path("vault"));
    EXPECT_EQ(Project(project).GetWorkingMode(false), WorkingMode::ConcurrentChanges);
    EXPECT_EQ(Project(project).GetWorkingMode(true), WorkingMode::ExclusiveLocks);
}

// The group and the scan lines are both edited, but only the Advanced page is reported as changed.
// The group is therefore lost, the 4 is kept, and the description on the general page is saved
// without being listed.
TEST_F(ProjectSheets, OnlyTheFilesOfChangedPagesAreSaved) {
    Confirm([](ProjectSheet& sheet) {
        sheet.general.description = "contracts";
        sheet.prm.AddGroup("Unreported", {}, {});
        sheet.prm.keywordScanLines = 4;
        sheet.prm.SetPrmLocallyChanged(ProjectPrm::Fields::KeywordScanLines);
        sheet.changed = {Advanced};
    });
    ASSERT_TRUE(RepData::HandlePrjRepAdd("Docs", true));
    EXPECT_EQ(windows.pages.back(), Advanced);
    EXPECT_EQ(Project().prm.description, "contracts");
    EXPECT_EQ(Project().prm.keywordScanLines, 4);
    EXPECT_EQ(Project().prm.FindGroup("Unreported"), nullptr);
}

// Admin holds ann and joe before the sheet is confirmed. Choosing a single owner leaves only ann,
// the user who confirmed it.
TEST_F(ProjectSheets, ASingleOwnerBecomesTheOnlyAdministrator) {
    Configure([](ProjectPrm& prm) { prm.AddUser(UserGroup::Admin, "joe"); });
    Confirm([](ProjectSheet& sheet) { sheet.general.workMode = WorkingMode::SingleOwner; });
    ASSERT_TRUE(RepData::HandlePrjRepAdd("Docs", true));
    EXPECT_THAT(Project().prm.FindGroup(UserGroup::Admin)->GetUserList(), ElementsAre("ann"));
}

TEST_F(ProjectSheets, AcceptingTheAdviceForANetworkFolderLasts) {
    ASSERT_TRUE(Mount("\\\\srv\\share", HostPath()));
    AddProject("Net", "\\\\srv\\share\\net");
    // The edit is empty, so the new mode can only come from answering Yes to the suggestion.
    Confirm([](ProjectSheet&) {});
    user.Answer(Text::SuggestSharedWorkFolder, Yes);
    ASSERT_TRUE(RepData::HandlePrjRepAdd("Net", true));
    EXPECT_EQ(Project("Net").prm.sharedWorkFolderMode, SharedWorkFolderMode::NtfsPermissions);
}

// Every opening adds one to the value, whether confirmed or not. Three openings with one
// confirmation must give exactly one step up.
TEST_F(ProjectSheets, MasterParametersAreSavedOnlyWhenConfirmed) {
    bool confirm = false;
    windows.fillIn = [&](ProjectSheet& sheet) {
        EXPECT_TRUE(sheet.prm.IsMasterPrm());
        sheet.prm.keywordScanLines += 1;
        sheet.changed = {Advanced};
        return confirm;
    };
    const int before = Project().prm.keywordScanLines;
    EXPECT_FALSE(ProjectData::EditMasterParams());
    EXPECT_EQ(windows.title, "Project Properties (Default)");
    confirm = true;
    // The confirmed change is made in another process, so this one sees it only after VerifySetup
    // has read the setup again.
    InAnotherProcess("ann", [] { EXPECT_TRUE(ProjectData::EditMasterParams()); });
    ASSERT_TRUE(RCSSetup::VerifySetup());
    EXPECT_EQ(Project().prm.keywordScanLines, before + 1);

    confirm = false;
    // This cancelled edit comes just before another setting is saved. Had it stayed in memory,
    // SetDeleteEnabled could have written it along, and joe would see a second step.
    ProjectData::EditMasterParams();
    ASSERT_TRUE(RCSSetup::TheSetup().SetDeleteEnabled(true));
    ActAs("joe");
    EXPECT_EQ(Project().prm.keywordScanLines, before + 1);
    EXPECT_TRUE(Project().HasPermission(Right::PermanentDelete));
}

// Both the folder and the timeout are kept for ann alone. Joe still gets the project's work root
// and a timeout other than 77.
TEST_F(ProjectSheets, WorkstationSettingsConcernOneUser) {
    Confirm([](ProjectSheet& sheet) {
        sheet.prm.infoCacheTimeout = 77;
        sheet.prm.SetPrmLocallyChanged(ProjectPrm::Fields::InfoCacheTimeout);
        sheet.changed = {Advanced};
        sheet.newWorkRoot = {"", "C:\\Mine"};
    });
    ASSERT_TRUE(Project().WorkstationProperties());
    EXPECT_EQ(windows.title, "Docs - Workstation Properties");
    EXPECT_EQ(Project().WorkstationWorkRoot(), "C:\\Mine");
    EXPECT_EQ(Project().prm.infoCacheTimeout, 77);
    // The personal folder now counts as the project's folder, also with a trailing backslash, so
    // there is neither a conflict nor a message.
    EXPECT_TRUE(RCSSetup::VerifyProject("Docs", "C:\\Mine\\", false, isNew));
    EXPECT_THAT(user.Messages(), IsEmpty());

    ActAs("joe");
    EXPECT_EQ(Project().WorkstationWorkRoot(), WorkRoot);
    EXPECT_NE(Project().prm.infoCacheTimeout, 77);
}

// An empty name fails even when creating is allowed, and a new project fails when it is not.
// Neither shows a message, since the ids at the end belong to the two conflicts alone.
TEST_F(ProjectSheets, VerifyingWithoutTheSheetCreatesOnRequestAndReportsConflicts) {
    EXPECT_FALSE(RCSSetup::VerifyProject("", "C:\\New", true, isNew));
    EXPECT_FALSE(RCSSetup::VerifyProject("New", "C:\\New", false, isNew));
    auto mode = WorkingMode::SingleOwner;
    EXPECT_TRUE(RCSSetup::VerifyProjectEx("New", "C:\\New\\", true, isNew, false, mode) && isNew);
    // The mode is an output. It went in as SingleOwner and comes back as the one the new project
    // has.
    EXPECT_EQ(mode, WorkingMode::ExclusiveLocks);
    EXPECT_TRUE(RCSSetup::VerifyAltProject("Vault", Path("vault"), "C:\\Vault", true, isNew) && isNew);
    EXPECT_TRUE(ProjectData::ValidateProject("New") && ProjectData::ValidateProject("Vault"));

    // No ends the first conflict after message 123. Yes lets the second go past its own 123, and
    // it then fails on the different archive root with 128.
    user.Answer(Text::WorkPathConflict, {No, Yes});
    EXPECT_FALSE(RCSSetup::VerifyProject("New", "C:\\Other", true, isNew));
    EXPECT_FALSE(RCSSetup::VerifyAltProject("Vault", Path("other"), "C:\\Other", true, isNew));
    EXPECT_THAT(user.Ids(), ElementsAre(123, 123, 128));
}

TEST_F(ProjectSheets, TheCallerLearnsTheNewNameOnlyWhenTheRenameWorked) {
    AddProject("Taken", "C:\\Taken");
    std::string name = "Docs";
    // A taken name gives 129 and a reserved one 185, while an empty answer is refused without a
    // message. The caller's string must still say "Docs" after each.
    for (const char* refused : {"Taken", "Components", ""}) {
        windows.name = refused;
        EXPECT_FALSE(RepData::HandlePrjRename(name));
        EXPECT_EQ(name, "Docs");
    }
    EXPECT_THAT(user.Ids(), ElementsAre(129, 185));
    windows.name = "Papers";
    EXPECT_TRUE(RepData::HandlePrjRename(name));
    // The removal uses the string as the rename left it, so it works only if the new name was
    // passed back.
    EXPECT_TRUE(RepData::HandlePrjRemove(name));
}

}  // namespace
}  // namespace orvane::test
