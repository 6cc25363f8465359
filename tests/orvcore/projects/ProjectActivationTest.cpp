// What a project inherits, who may do what in it, and what two users' saves do to each other.

#include <filesystem>

#include "orvcore/projects/ItemTree.h"
#include "orvcore/projects/StateData.h"
#include "orvcore/setup/ServerClient.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Ascii.h"
#include "tests/orvcore/projects/ProjectTest.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using Action = UserGroup::GroupStateActions;

/// Makes a file fail to read, even for root, without being missing.
class Unreadable {
public:
    // A directory under the file's name makes the path exist while reading it as a file fails,
    // which permission bits would not achieve for root.
    explicit Unreadable(std::string path) : path_(std::move(path)) {
        EXPECT_TRUE(files::Move(path_, path_ + ".aside") && files::CreateDirectory(path_));
    }
    // The directory has to go first to free the name. If something was written into it, the
    // removal fails, the file stays aside and the test reports it.
    ~Unreadable() { EXPECT_TRUE(files::RemoveEmptyDirectory(path_) && files::Move(path_ + ".aside", path_)); }

private:
    std::string path_;
};

using ProjectActivation = ProjectTest;

TEST_F(ProjectActivation, SubProjectsInheritAnOptionUnlessTheySetTheirOwn) {
    AddProject("Heir", Work("Heir"));
    AddProject("Own", Work("Own"), [](ProjectPrm& prm) { prm.keywordScanLines = 3; });
    ProjectData::MasterPrj().prm.keywordScanLines = 9;
    // The option is set on the object in memory, so it has to be saved before another user can see
    // it.
    ASSERT_TRUE(RCSSetup::TheSetup().SaveArchive(true));
    ActAs("joe");
    EXPECT_EQ(Project("Heir").prm.keywordScanLines, 9);
    EXPECT_EQ(Project("Own").prm.keywordScanLines, 3);

    InAnotherProcess("ann", [] { Configure([](ProjectPrm& prm) { prm.keywordScanLines = 12; }); });
    EXPECT_EQ(Project("Heir").prm.keywordScanLines, 12) << "a reload takes in the change to the master too";
    EXPECT_EQ(Project("Own").prm.keywordScanLines, 3);
}

TEST_F(ProjectActivation, AUsersOwnTimeOutWinsButNotTheirWorkingMode) {
    // A copy, so that the project in memory keeps its values and the restart has to bring in the
    // stored ones.
    ProjectPrm own = Project().prm;
    own.infoCacheTimeout = 77;
    own.workingMode = WorkingMode::ConcurrentChanges;
    // Marks both fields as the user's own, so that the working mode is ignored because of what it
    // is and not because it was never marked.
    own.SetAllLocallyChanged();
    ASSERT_TRUE(own.WritePrmParams(true, Project()));
    Restart();
    EXPECT_EQ(Project().prm.infoCacheTimeout, 77);
    EXPECT_EQ(Project().GetWorkingMode(false), WorkingMode::ExclusiveLocks);
}

TEST_F(ProjectActivation, ASaveOverAnothersIsRefusedEvenWithinOneSecond) {
    // The rounds follow each other quickly, so a file time that counts whole seconds could not
    // tell one save from the next.
    for (int round = 1; round <= 3; ++round) {
        // Taken before the other process saves, so this object holds the older state when it tries
        // to add the milestone.
        ProjectData& mine = Project();
        InAnotherProcess("joe", [round] { Configure([round](ProjectPrm& prm) { prm.keywordScanLines = round; }); });
        user.Clear();
        EXPECT_FALSE(mine.AddMilestone(Milestone("Mine")));
        EXPECT_THAT(user.Ids(), ElementsAre(130));
        // The refusal has also brought in the other user's definition, which is why the same call
        // succeeds when it is repeated.
        EXPECT_EQ(mine.prm.keywordScanLines, round);
        EXPECT_TRUE(mine.AddMilestone(Milestone("Mine")));
    }
}

TEST_F(ProjectActivation, WhatAnotherUserRemovedIsNotWrittenBack) {
    Configure([](ProjectPrm& prm) {
        prm.keywordScanLines = 3;
        prm.components["Gone"] = ComponentType::Folder;
    });
    InAnotherProcess("joe", [] {
        Configure([](ProjectPrm& prm) {
            // Once no field is marked as the project's own, the 3 set above no longer applies and
            // the default shows through.
            prm.SetNoneLocallyChanged();
            prm.components.clear();
        });
    });
    // Saves from a process that had the component and the 3 in memory; writing that old state
    // whole would bring both back.
    Configure([](ProjectPrm& prm) { prm.description = "again"; });
    EXPECT_THAT(Project().prm.components, IsEmpty());
    EXPECT_EQ(Project().prm.keywordScanLines, ProjectOptions().keywordScanLines);
}

TEST_F(ProjectActivation, ADefinitionSavedBetweenLoadingAndFirstUseIsNotMissed) {
    Restart();
    // Nothing touches the project between the restart and this save, so what was loaded at the
    // start is already out of date at the first use.
    InAnotherProcess("joe", [] { Configure([](ProjectPrm& prm) { prm.description = "joe's"; }); });
    EXPECT_EQ(ProjectData::GetProject("Docs").prm.description, "joe's");
}

TEST_F(ProjectActivation, ASaveThatCannotWriteSaysSo) {
    // Fails the milestones file alone; the user must get both the false result and a message, as
    // the milestone would otherwise be lost unnoticed.
    const DiskFault full("MstData.stp");
    EXPECT_FALSE(Project().AddMilestone(Milestone("Lost")));
    EXPECT_THAT(user.Ids(), ElementsAre(485));
}

TEST_F(ProjectActivation, AFileThatCannotBeReadForNowIsNotTakenForMissing) {
    Configure(KeepEveryoneOut);
    // Puts a record into the milestones file that a save made during the outage could wipe out.
    ASSERT_TRUE(Project().AddMilestone(Milestone("Signed")));
    for (const auto name : {ProjectData::GroupsFileName, ProjectData::MilestonesFileName}) {
        ActAs("joe");
        user.Clear();
        {
            // Confined to the inner block, so that the file is back in place for the checks after
            // it.
            const Unreadable outage(Archive(name));
            EXPECT_FALSE(Project().GetPermissions().Any()) << name;
            EXPECT_FALSE(Project().GetPermissions("joe").Any());
            EXPECT_TRUE(Project().ProjectUnavilable());
            EXPECT_FALSE(Project().AddMilestone(Milestone("Blind")));
            // Four calls ran into the same outage, but the user is told once.
            EXPECT_THAT(user.Ids(), ElementsAre(503));
        }
        // The same session recovers by itself once the file can be read, with no restart in
        // between.
        EXPECT_TRUE(Project().MilestoneExists("Signed"));
        EXPECT_FALSE(Project().ProjectUnavilable());
    }
}

// The backup holds the rights of the save before, which may have been wider: it is offered, never taken.
TEST_F(ProjectActivation, ADamagedFileOfRightsKeepsTheProjectClosedUntilAGoodCopyIsBack) {
    // Counts up to 4, for two files with and without a backup, so that each save stores a state
    // text unlike the last, from "Draft 1" to "Draft 4".
    int round = 0;
    for (const auto name : {ProjectData::GroupsFileName, ProjectData::StatesFileName}) {
        for (const bool withBackup : {true, false}) {
            Configure([&round](ProjectPrm& prm) {
                prm.SetPermissions(UserGroup::All, {Right::Read});
                // Cuts the project off from rights granted further up, so that joe's rights come
                // from this definition alone and must equal Read at the end.
                prm.inheritPermissions = false;
                prm.states = {};
                prm.ResetStateMap();
                prm.LoadStateItem({0, "Drf\tDraft " + std::to_string(++round)}, 5, 0x112233, true);
                prm.SetPrmLocallyChanged(ProjectPrm::Fields::StateIsLocal);
                // Runs after the states are loaded, because it sets up the groups' actions for the
                // states that exist at that moment.
                StateData::InitGroupStates(prm);
            });
            const std::string file = Archive(name);
            const std::string backup = Archive(ReplaceExtension(name, "cpb"));
            const std::string good = Content(file);
            if (!withBackup) {
                // The assertion also proves that a backup was there to delete, so the two cases
                // really differ.
                ASSERT_TRUE(files::Delete(backup));
            }
            // Begins like a good file and then breaks off, which makes it damaged but neither
            // empty nor missing.
            const std::string cut = good.substr(0, 300);
            Put(file, cut);

            ActAs("joe");
            user.Clear();
            const std::string context = std::string(name) + (withBackup ? " with" : " without") + " a backup";
            EXPECT_FALSE(Project().GetPermissions("joe").Has(Right::Modify)) << context;
            EXPECT_TRUE(Project().ProjectUnavilable()) << context;
            EXPECT_THAT(user.Transcript(), AllOf(HasSubstr(OnHost(file)), HasSubstr("damaged"))) << context;
            if (withBackup) {
                EXPECT_THAT(user.Transcript(), HasSubstr(OnHost(backup))) << context;
            }
            // Finding the damage must change nothing: the file is not repaired from the backup,
            // nor moved to either recycle folder.
            EXPECT_EQ(Content(file), cut) << context;
            EXPECT_FALSE(files::Exists(Root("Recycled\\Invalid")) || files::Exists(Archive("Recycled\\Invalid")));

            Put(file, good);
            // Acting as joe again makes the project look at the restored file; ann then takes
            // over, as the next round's definition is hers to save.
            ActAs("joe");
            EXPECT_FALSE(Project().ProjectUnavilable()) << context;
            EXPECT_EQ(Project().GetPermissions("joe").Bits(), UserGroup::Permissions{Right::Read}.Bits()) << context;
            ActAs("ann");
        }
    }
}

TEST_F(ProjectActivation, MissingParametersAreNoErrorButUnreadableOnesAre) {
    Restart();
    {
        // Ends before the folder is removed below, since its destructor has to move the file back
        // into that folder.
        const Unreadable outage(Archive("prjprm.stp"));
        EXPECT_FALSE(Project().ProjectIsOnline());
        EXPECT_THAT(user.Ids(), ElementsAre(363));
    }
    // With the whole folder gone nothing is left to read, and the project counts as online.
    ASSERT_TRUE(files::RemoveDirectory(Archive()));
    EXPECT_TRUE(Project().ProjectIsOnline());
}

TEST_F(ProjectActivation, AnAdministratorWhoCannotBeReadIsNotNamed) {
    const std::string root = Path("elsewhere");
    ASSERT_TRUE(files::CreateDirectory(root));
    AddAltProject("Far", root, Work("Far"), KeepEveryoneOut);
    ActAs("joe");
    EXPECT_FALSE(Project("Far").MayRead());
    EXPECT_THAT(user.Transcript(), HasSubstr("project administrator ('ann')"));
    user.Clear();
    // Forgets the administrator's name learnt from the first refusal; otherwise the second message
    // could still show it.
    Restart();
    const Unreadable outage(JoinPath(root, "prjprm.stp"));
    EXPECT_FALSE(Project("Far").MayRead());
    EXPECT_THAT(user.Transcript(), HasSubstr("User 'joe' may not access Orvane project 'Far'"));
    // The placeholder for data not loaded must not reach the user as if it were a person's name.
    EXPECT_THAT(user.Transcript(), testing::Not(HasSubstr("Unloaded Yet")));
}

TEST(SingleUserProject, HasTheDefaultGroupsWhateverIsStored) {
    // Builds its own repository, because the single-user environment is chosen when the repository
    // is made.
    TestRepository repository({.users = {"ann"}, .environment = SetupEnvironment::SingleUser});
    const ProjectData& project = repository.Configure([](ProjectPrm& prm) { prm.AddGroup("Lawyers", {}, {}); });
    // The stored "Lawyers" is not among the two groups, so definitions saved with more groups do
    // not affect a single user.
    EXPECT_THAT(project.prm.groups, SizeIs(2));
    EXPECT_TRUE(project.IamAdmin());
    EXPECT_EQ(project.GetWorkingMode(false), WorkingMode::SingleOwner);
}

using ProjectRights = ProjectTest;

TEST_F(ProjectRights, AUserWithoutReadIsToldSoAndMayNotAddProjects) {
    Configure(KeepEveryoneOut);
    AddAltProject("Vault", Path("vault"), "C:\\Vault", KeepEveryoneOut);
    ActAs("joe");
    EXPECT_FALSE(Project().MayRead());
    EXPECT_FALSE(Project("Vault").MayRead());
    EXPECT_THAT(user.LastText(), HasSubstr("'joe' may not access Orvane project 'Vault'"));
    EXPECT_FALSE(TryAdd("Sub", Work("Sub")));
    EXPECT_THAT(user.LastText(), HasSubstr("(ann)"));
    // Everything shown so far: three refusals and three messages, none of them repeated.
    EXPECT_THAT(user.Ids(), ElementsAre(194, 431, 453));
    EXPECT_FALSE(ProjectData::ProjectExists("Sub"));
    EXPECT_FALSE(Project().MayEditDefinitions());
    // Asks about a named user while joe is the current one, so the answer must not come from joe's
    // rights.
    EXPECT_TRUE(Project().MayRead("ann"));
}

TEST_F(ProjectRights, HiddenProjectsVanishOnlyForThoseWhoMayNotReadThem) {
    AddProject("Secret", "C:\\Secret", KeepEveryoneOut);
    // Gives the number of menu entries for a user. The current user and the setting stay as the
    // last call left them, and the checks after the counts rely on that.
    const auto itemsShownTo = [&](const std::string& name, bool hide) {
        ActAs(name);
        RCSSetup::TheSetup().sysParam.hideProjects = hide;
        ItemTree tree;
        ProjectData::InitProjectMenu(tree, {});
        return tree.items.size();
    };
    EXPECT_EQ(itemsShownTo("ann", true), 3u);
    EXPECT_EQ(itemsShownTo("joe", false), 3u);
    // One entry fewer than with hiding off: "Secret" is gone for joe, while ann still sees it
    // above.
    EXPECT_EQ(itemsShownTo("joe", true), 2u);
    EXPECT_EQ(ProjectData::EnumProject({}, {}), "Docs");
    // Still joe with hiding on, so the walk through the projects ends after "Docs" and passes over
    // "Secret".
    EXPECT_EQ(ProjectData::EnumProject({}, "Docs"), "");
}

TEST_F(ProjectRights, RightsFlowDownUntilAProjectStopsThem) {
    const auto grant = [](Right right, bool inherit) {
        // Captures by value, because the returned function runs after the parameters of this one
        // are gone.
        return [=](ProjectPrm& prm) {
            prm.SetPermissions(UserGroup::All, {right});
            prm.inheritPermissions = inherit;
        };
    };
    AddProject("Open", Work("Open"), grant(Right::Rename, true));
    AddProject("Wall", Work("Wall"), grant(Right::MergeBranch, false));
    // Nested by its work folder below "Wall", which makes "Wall" and not "Docs" its parent.
    AddProject("Behind", Work("Wall\\Behind"), grant(Right::ViewLog, true));
    AddAltProject("Vault", Path("vault"), "C:\\Vault", grant(Right::Read, true));
    Configure(grant(Right::BreakLock, true));
    // "Open" takes BreakLock from "Docs". "Behind" takes MergeBranch from "Wall" and adds ViewLog,
    // but BreakLock stops at the wall; Read comes along although neither of the two grants it.
    // "Vault" has a root of its own and gets nothing from "Docs" in spite of inheriting.
    const std::pair<const char*, UserGroup::Permissions> expected[] = {
        {"Open", UserGroup::EveryonePermissions | UserGroup::Permissions{Right::BreakLock}},
        {"Behind", {Right::Read, Right::MergeBranch, Right::ViewLog}},
        {"Vault", {Right::Read}},
    };
    ActAs("joe");
    for (const auto& [name, rights] : expected) {
        EXPECT_EQ(Project(name).GetPermissions().Bits(), rights.Bits()) << name;
        EXPECT_EQ(Project(name).GetPermissions("joe").Bits(), rights.Bits()) << name;
    }
    std::string message;
    EXPECT_EQ(Project("Vault").GetPrjAccessMode(message), ProjectData::AccessMode::ReadOnly);
    EXPECT_TRUE(Project("Vault").IsReadOnly());
    // Rights given to the group of all users do not extend to a name the setup does not know.
    EXPECT_FALSE(Project("Open").GetPermissions("stranger").Any());
    EXPECT_FALSE(ProjectData::Null().GetPermissions().Any());
}

TEST_F(ProjectRights, OwnStatesAndTheirActionsSurviveARestartAndAreInherited) {
    AddProject("Legal", Work("Legal"));
    Configure([](ProjectPrm& prm) {
        prm.states = {};
        prm.ResetStateMap();
        // Symbol and shown name are separated by a tab: "Drf" is the symbol, "Draft" the name.
        prm.LoadStateItem({0, "Drf\tDraft"}, 5, 0x112233, true);
        prm.LoadStateItem({0, "Agr\tAgreed"}, 6, 0x445566, false);
        prm.SetPrmLocallyChanged(ProjectPrm::Fields::StateIsLocal);
        prm.AddGroup("Lawyers", {Right::Read}, {});
        prm.AddUser("Lawyers", "joe");
        StateData::InitGroupStates(prm);
        // "dead" is not among the states loaded above, and the action on it stays denied below
        // although the group is given it here.
        for (const char* state : {"Agr", "dead"}) prm.FindGroup("Lawyers")->SetState(state, {Action::SetStates});
        prm.FindGroup(UserGroup::All)->SetState("Drf", {Action::SetStates});
    });
    ActAs("joe");
    for (const char* name : {"Docs", "Legal"}) {
        ProjectData& project = Project(name);
        // The project's own states appear in the order they were loaded, between the two fixed
        // entries.
        EXPECT_THAT(project.prm.GetStateEnumStr(), HasSubstr("Redone\tDraft\tAgreed\tUndone"));
        EXPECT_EQ(project.prm.GetStateColor("Agr"), 0x445566u);
        // The second argument goes with the form of the state: false for the name "Agreed", true
        // for the symbol "Drf".
        EXPECT_FALSE(project.PermitSetStateAction("Agreed", false).denied);
        EXPECT_TRUE(project.PermitSetStateAction("Drf", true).denied) << "only groups that list the user count";
        EXPECT_TRUE(project.PermitSetStateAction("dead", true).denied);
    }
}

// A data folder copied from a disk that changed the case of every name: its files are still found, even the ones that
// are missing in Orvane's own spelling.
TEST_F(ProjectRights, DataFilesSpelledOtherwiseThanOrvaneNamesThemAreStillRead) {
    Configure([](ProjectPrm& prm) {
        prm.states = {};
        prm.ResetStateMap();
        prm.LoadStateItem({0, "Agr\tAgreed"}, 5, 0x445566, true);
        prm.SetPrmLocallyChanged(ProjectPrm::Fields::StateIsLocal);
        StateData::InitGroupStates(prm);
    });
    // The renaming works on host paths, because there a change of case alone is a real change of
    // name.
    const std::filesystem::path folder = OnHost(Archive());
    for (const std::string_view name : {ProjectData::ParametersFileName, ProjectData::GroupsFileName,
                                        ProjectData::MilestonesFileName, ProjectData::StatesFileName}) {
        for (const std::string& file : {std::string(name), ReplaceExtension(name, "cpb")}) {
            // Not each file needs to have a backup, so what is absent is passed over.
            if (files::ExistsAsSpelled(Archive(file))) {
                std::filesystem::rename(folder / file, folder / ToLower(file));
            }
        }
    }
    Restart();
    EXPECT_THAT(Project().prm.GetStateEnumStr(), HasSubstr("Agreed"));
    EXPECT_EQ(Project().prm.GetStateColor("Agr"), 0x445566u);
    // Reading has found the file under its lower-case name and left that name as it was.
    EXPECT_TRUE(std::filesystem::exists(folder / "statelst.stp"));
}

TEST_F(ProjectRights, TheNearestProjectWithNotificationsDecidesWhoIsMailed) {
    AddProject("Legal", Work("Legal"));
    // No project sets notifications yet, so the search upwards ends at the null project and not at
    // "Legal" itself.
    EXPECT_TRUE(Project("Legal").GetInheritNotificationPrj().IsNull());
    Configure([](ProjectPrm& prm) { prm.SetNotifications(UserGroup::Admin, UserGroup::DefaultNotifications); });
    EXPECT_EQ(Project("Legal").GetInheritNotificationPrj().ProjectName(), "Docs");
}

using ProjectWorkFolders = ProjectTest;

TEST_F(ProjectWorkFolders, ABranchWithItsOwnFolderIsFollowedBySubProjectsAndComponents) {
    AddProject("Legal", Work("Legal"));
    AddProject("Forms", "C:\\Forms");
    // "Forms" lies outside the work folder of "Docs" and is tied to it just by being a component.
    Configure([](ProjectPrm& prm) { prm.components["Forms"] = ComponentType::Project; });
    ASSERT_TRUE(Project().AddMilestone(Branch("Beta")));
    EXPECT_FALSE(Project().IsUniqueWorkDir("Beta"));
    ASSERT_TRUE(RCSSetup::SetLocalWorkDir("Docs", "Beta", "C:\\Beta"));
    EXPECT_TRUE(Project().IsUniqueWorkDir("Beta"));
    EXPECT_FALSE(Project().IsSameBranchWorkDir("Beta"));
    ASSERT_TRUE(ProjectData::SetBranch("Docs", "Beta"));

    Restart();
    // "Docs" comes last, so the other two must find its branch without it having been asked first.
    for (const char* name : {"Forms", "Legal", "Docs"}) EXPECT_EQ(Project(name).GetCurrentBranchSymName(), "B_Beta");
    EXPECT_EQ(Project("Legal").WorkstationWorkRoot(), "C:\\Beta\\Legal");
    EXPECT_EQ(Project("Legal").WorkstationWorkRoot(ProjectData::GetTrunkName()), Work("Legal"));
    // No folder was set for "Legal" on this branch: the path is worked out from that of "Docs",
    // and the " *" is added to it.
    EXPECT_EQ(Project("Legal").GetLocalWorkDir("Beta", true), "C:\\Beta\\Legal *");
    // The component follows the branch but keeps its own folder, which does not lie below that of
    // "Docs".
    EXPECT_EQ(Project("Forms").WorkstationWorkRoot(), "C:\\Forms");

    const auto match = ProjectData::LookupByWorkRoot("c:\\beta\\legal\\a\\b.txt");
    EXPECT_EQ(match.project.ProjectName(), "Legal");
    // The length of "C:\Beta\Legal". "C:\Beta" would match too, with 7, but the deepest folder
    // wins, and case does not matter.
    EXPECT_EQ(match.length, 13);

    ActAs("joe");
    // The branch and its folder were chosen by ann, so joe keeps the trunk's folder.
    EXPECT_EQ(Project("Legal").WorkstationWorkRoot(), Work("Legal"));
}

TEST_F(ProjectWorkFolders, AFolderOfAnotherProjectIsRefused) {
    AddProject("Other", "C:\\Other");
    EXPECT_FALSE(RCSSetup::SetLocalWorkDir("Docs", {}, "C:\\Other"));
    EXPECT_THAT(user.Ids(), ElementsAre(103));
    // The refused folder must not linger in the project's data either.
    EXPECT_EQ(ProjectData::GetProjectData("Docs")->localWorkDir, "");
}

TEST_F(ProjectWorkFolders, AChildOnAnotherBranchIsSwitchedThroughTheServer) {
    // Answers in place of the server program. The switch is really carried out, so the result can
    // be seen in the project; the other calls return fixed values.
    struct Server : IOrvanesrv {
        bool ORVANEValid() override { return true; }
        bool PrjSetChanged(bool) override { return true; }
        bool ClearCache(std::string_view, bool) override { return true; }
        std::shared_ptr<IOrvanesrvFiles> CreateFileSet() override { return nullptr; }
        bool SwitchBranch(std::string_view project, std::string_view branch) override {
            return ProjectData::SetBranch(project, branch);
        }
    };
    const AutomationServer server(ServerProgramId, std::make_shared<Server>());
    AddProject("Legal", Work("Legal"));
    // Moves "Docs" alone; as the message below shows, "Legal" is still on the trunk at this point.
    ASSERT_TRUE(Project().AddMilestone(Branch("Beta")) && Project().SetCurrentBranch("Beta"));
    // The answer has to be ready before the check, which asks its question while it runs.
    user.Answer(Text::SwitchChildBranch, Yes);
    Project().CheckChildBranch();
    EXPECT_THAT(user.LastText(), HasSubstr("'Legal' is currently on branch '<Trunk>'"));
    EXPECT_EQ(Project("Legal").GetCurrentBranch(), "Beta");
}

}  // namespace
}  // namespace orvane::test
