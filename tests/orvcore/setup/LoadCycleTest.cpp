/*
 * Follows the one setup of a process through its life: created, saved, loaded by a second process,
 * refreshed after foreign changes, merged with them at a save, and dropped when a load fails or
 * the user is refused. Restart makes the process load again and Loaded() gives the result, while
 * InAnotherProcess changes the same repository behind its back. The ids of the messages shown tell
 * why a load was refused, and an unchanged list of ids tells that nothing new was reported.
 */
#include "orvcore/projects/ProjectData.h"
#include "platform/Files.h"
#include "tests/orvcore/setup/SetupFixture.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using namespace ::testing;

TEST(ArchiveVersion, EveryNumberingLeadsBackToItsBuild) {
    EXPECT_EQ(RCSSetup::ArcVerToBuild(RCSSetup::BuildToArcVer(285)), 285);
    // No single subtraction leads back to the build: 20640 is 20500 above its build, 20120 is
    // 20000 above, 10300 is 10200 above and 10079 is 10000 above.
    EXPECT_EQ(RCSSetup::ArcVerToBuild(20640), 140);
    EXPECT_EQ(RCSSetup::ArcVerToBuild(20120), 120);
    EXPECT_EQ(RCSSetup::ArcVerToBuild(10300), 100);
    EXPECT_EQ(RCSSetup::ArcVerToBuild(10079), 79);
    EXPECT_FALSE(RCSSetup::ArcVerGeBuild(9999, 1));
}

TEST_F(BareWorkstation, WithoutARepositoryLookupsFailSoftly) {
    EXPECT_FALSE(Restart());
    EXPECT_THAT(user.Ids(), ElementsAre(118));
    EXPECT_TRUE(Loaded().IsNull());
    EXPECT_EQ(Loaded().GetProgramDir(true), "\\System");
    EXPECT_EQ(RCSSetup::SuffixLength(), 0U);
    EXPECT_FALSE(Loaded().IsValidUser("ann"));
}

TEST_F(BareWorkstation, ASecondProcessLoadsANewRepositoryAsItsAdministrator) {
    RCSSetup& created = RCSSetup::NewSetup();
    EXPECT_EQ(&created, RCSSetup::GetSetup());
    EXPECT_EQ(created.repositoryRoot, "C:\\RCS");
    // A new setup proposes C:\RCS as its root. Setting the root before the save is what brings the
    // three files into the test's repository.
    created.repositoryRoot = root;
    ASSERT_TRUE(created.SaveMaster());
    for (const char* name : {"ORVANE.stp", "VHUSERS.stp", "VHEXT.stp"}) EXPECT_TRUE(files::IsFile(Shared(name)));

    InAnotherProcess([&, signature = created.GetSignature()] {
        const RCSSetup* setup = RCSSetup::LoadSetup(true, true);
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->currentUser, "ann");
        EXPECT_TRUE(setup->currentUserIsAdmin);
        EXPECT_TRUE(setup->IsMultiUser());
        EXPECT_EQ(setup->repositoryRoot, root);
        EXPECT_EQ(setup->programBase, "C:\\Program Files\\Varnholt\\Orvane");
        EXPECT_EQ(setup->GetSignature(), signature);
        EXPECT_THAT(user.Ids(), IsEmpty());
    });
}

TEST_F(BareWorkstation, ARepositoryThatCouldNotBeWrittenIsNotReportedAsCreated) {
    RCSSetup::NewSetup().repositoryRoot = root;
    // The fault concerns the users file, not the master: the save counts as done only if the files
    // beside the master are written too.
    const DiskFault full("VHUSERS");
    EXPECT_FALSE(Loaded().SaveMaster());
    EXPECT_FALSE(RCSSetup::GetLastServerState());
}

TEST_F(LoadedSetup, AfterARefusedUserOnlyTheProductsOwnProgramsTryAgain) {
    {
        const ScopedEnvironment stranger("LOGNAME", "Mallory");
        EXPECT_FALSE(Restart());
        EXPECT_FALSE(RCSSetup::SetupLoaded());
        EXPECT_THAT(user.Ids(), ElementsAre(115));
        EXPECT_THAT(user.LastText(), StartsWith("'mallory' is not an authorized user"));
    }
    host::SetIdentity({.commandLine = "winword.exe plan.doc"});
    // The stranger's scope has ended, so a real attempt would succeed, as it does for FolioMan.exe
    // below. The refusal is remembered for this foreign host program, and the message count of 1
    // shows that it is not reported again.
    EXPECT_FALSE(Restart());
    EXPECT_THAT(user.Ids(), SizeIs(1));

    host::SetIdentity({.commandLine = R"("C:\Orvane\System\FolioMan.exe" -p x)"});
    EXPECT_TRUE(Restart());
    host::SetIdentity({.commandLine = "winword.exe plan.doc"});
    // The successful load has cleared the refusal, so the same foreign host now gets the setup as
    // well.
    EXPECT_TRUE(Restart());
}

TEST_F(LoadedSetup, UsersAddedByAnotherProcessAreSeenEvenWithinOneSecond) {
    // With the clock stopped at the master's own time, the saves below fall into one second. They
    // are noticed only if a save moves the file time on regardless of the clock.
    clock.StopAt(files::ModifiedTime(master));
    EXPECT_FALSE(RCSSetup::VerifySetup());
    for (const char* name : {"joe", "eve"}) {
        InAnotherProcess([&] { EXPECT_TRUE(Restart() && Loaded().AddRemoveUser(name, true)); });
        EXPECT_TRUE(RCSSetup::VerifySetup());
        EXPECT_TRUE(Loaded().IsValidUser(name));
        // Each change is reported once; the second call finds the tables up to date.
        EXPECT_FALSE(RCSSetup::VerifySetup());
    }
    EXPECT_TRUE(Loaded().AddRemoveUser("bob", true));
    EXPECT_FALSE(RCSSetup::VerifySetup()) << "a process's own save is no news to it";

    // A marked change waits while the last server state is bad and is picked up as soon as the
    // state is good again.
    RCSSetup::MarkSetupChanged();
    RCSSetup::SetLastServerState(false);
    EXPECT_FALSE(RCSSetup::VerifySetup());
    RCSSetup::SetLastServerState(true);
    EXPECT_TRUE(RCSSetup::VerifySetup());
}

TEST_F(LoadedSetup, ASaveFromOldTablesUndoesNobodyElsesChanges) {
    for (const char* name : {"joe", "kim", "lee"}) ASSERT_TRUE(Loaded().AddRemoveUser(name, true));
    InAnotherProcess([] {
        ASSERT_TRUE(Restart());
        EXPECT_TRUE(Loaded().AddRemoveUser("new", true) && Loaded().AddRemoveUser("kim", false));
        EXPECT_TRUE(Loaded().SetUserPassword("joe", "secret"));
        Loaded().getExtensionData("theirs.png");
        EXPECT_TRUE(Loaded().SaveSetupIfChanged());
    });
    // This process still knows kim and has not heard of new. Writing its table as it stands would
    // bring kim back, drop new and undo joe's password, so a save has to apply just its own
    // changes to what is on disk: lee goes, gif and bmp are added.
    ASSERT_TRUE(Loaded().AddRemoveUser("lee", false));
    for (const char* file : {"mine.gif", "mine.bmp"}) {
        Loaded().getExtensionData(file);
        ASSERT_TRUE(Loaded().SaveSetupIfChanged());
    }

    ASSERT_TRUE(Restart());
    EXPECT_THAT(Loaded().users, ElementsAre(Key("ann"), Key("joe"), Key("new")));
    EXPECT_TRUE(Loaded().IsValidUser("joe", "secret"));
    EXPECT_THAT(Loaded().GetExtensions(), ElementsAre(Key("bmp"), Key("gif"), Key("png")));
}

TEST_F(LoadedSetup, EveryChangeToTheUsersReportsAFailedSaveAndCanBeRepeated) {
    std::string error;
    ASSERT_TRUE(Loaded().CreateUser("joe", "old", "", error, true));
    {
        const DiskFault unwritable("/rep/");
        EXPECT_FALSE(Loaded().AddRemoveUser("eve", true));
        EXPECT_FALSE(Loaded().SetUserPassword("joe", "new"));
        // Asking for the same password again must fail too. A call that compared only with memory
        // would find nothing to change and report success for something never stored.
        EXPECT_FALSE(Loaded().SetUserPassword("joe", "new"));
        EXPECT_FALSE(Loaded().CreateUser("bob", "", "", error, true));
        EXPECT_THAT(user.Ids(), Not(IsEmpty()));

        // SaveArchive(false) succeeds on the unwritable disk, yet the save stays due, as the
        // failing call after it shows.
        EXPECT_TRUE(Loaded().SaveArchive(false));
        EXPECT_FALSE(Loaded().SaveSetupIfChanged());
    }
    // The fault is gone by now, and the reload has to store the pending change before it reads.
    // Reading first would bring back the password "old".
    ASSERT_TRUE(RCSSetup::ReloadSetup()) << "the save is still due";
    EXPECT_TRUE(Loaded().IsValidUser("joe", "new"));
}

TEST_F(LoadedSetup, ARemovedUserLosesTheSetupAtTheNextReload) {
    ASSERT_TRUE(Loaded().AddRemoveUser("joe", true));
    const ScopedEnvironment joe("LOGNAME", "joe");
    ASSERT_TRUE(Restart());
    EXPECT_FALSE(Loaded().AddRemoveUser("eve", true)) << "only an administrator writes";

    InAnotherProcess([] {
        const ScopedEnvironment ann("LOGNAME", "ann");
        EXPECT_TRUE(Restart() && Loaded().AddRemoveUser("joe", false));
    });
    // False here does not mean that nothing changed: the reload took place, joe was refused, and
    // no setup remains.
    EXPECT_FALSE(RCSSetup::VerifySetup());
    EXPECT_FALSE(RCSSetup::SetupLoaded());
    EXPECT_THAT(user.Ids(), ElementsAre(115));
}

TEST_F(LoadedSetup, AFailedReloadLeavesNothingBehind) {
    Edit(master, "<DateCheck val=\"", "<DateCheck val=\"0x");
    EXPECT_FALSE(RCSSetup::ReloadSetup());
    EXPECT_THAT(user.Ids(), ElementsAre(127));
    EXPECT_FALSE(RCSSetup::SetupLoaded());
    // The master project is filled by the load as well, so a failed reload has to empty it, or the
    // groups of the previous load would linger.
    EXPECT_THAT(ProjectData::MasterPrj().prm.groups, IsEmpty());
}

TEST_F(LoadedSetup, TakingOverReplacesThePreviousAdministrator) {
    const ScopedEnvironment joe("LOGNAME", "joe");
    ASSERT_TRUE(Loaded().SaveMaster(true, root));
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(Loaded().currentUserIsAdmin);
    EXPECT_THAT(Loaded().users, ElementsAre(Key("joe")));
}

TEST_F(LoadedSetup, ASetupNeverWritesIntoARepositoryThatWasRegisteredAfterIt) {
    // The registered location changes while a setup is loaded. The save has to follow the root of
    // the loaded setup, and "other" must not even be created.
    RCSSetup::SetSetupFileName(home.Path("other"));
    ASSERT_TRUE(Loaded().AddRemoveUser("joe", true));
    EXPECT_FALSE(files::Exists(home.Path("other")));
    EXPECT_THAT(Content(Shared("VHUSERS.stp")), HasSubstr("joe"));
}

TEST_F(LoadedSetup, TheEnvironmentDecidesLockingInTheMasterParameters) {
    const auto masterAfter = [&](SetupEnvironment environment) {
        Loaded().environment = environment;
        // The save and the restart make sure that the parameters come from the files and not from
        // memory. The order of the three cases switches both values there and back.
        EXPECT_TRUE(Loaded().SaveArchive(true) && Restart());
        const ProjectPrm& prm = ProjectData::MasterPrj().prm;
        return std::pair(prm.workingMode, prm.doQuickLock);
    };
    EXPECT_THAT(masterAfter(SetupEnvironment::MultiUserNoQuickLock), Pair(WorkingMode::ExclusiveLocks, false));
    EXPECT_THAT(masterAfter(SetupEnvironment::SingleUser), Pair(WorkingMode::SingleOwner, true));
    EXPECT_THAT(masterAfter(SetupEnvironment::MultiUser), Pair(WorkingMode::ExclusiveLocks, true));
}

}  // namespace
}  // namespace orvane::test
