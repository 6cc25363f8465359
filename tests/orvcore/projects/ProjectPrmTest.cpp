/*
 * Exercises a project's parameters in memory, without defining a project: how they are inherited
 * from a master, copied, adapted to the kind of repository and turned into user rights. A mask of
 * locally changed fields decides which options CopyInheritedFields leaves alone, while the
 * workflow range carries a flag of its own. Choosing a repository kind replaces or limits what
 * hangs on it, such as the listing cache, the FTP client and the rights. The last tests cover the
 * notification words, the numbering of workflow states and the reading of a state file, whose
 * entries end up in the same parameters.
 */
#include "orvcore/projects/ProjectPrm.h"

#include <gmock/gmock.h>

#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/RepositoryFactory.h"
#include "orvcore/projects/StateData.h"
#include "platform/Registry.h"
#include "platform/Scramble.h"
#include "platform/Seam.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using Fields = ProjectPrm::Fields;
using Kind = RepositoryImplementation;
using Permissions = UserGroup::Permissions;
using enum UserGroup::GroupPermissions;

class Parameters : public testing::Test {
protected:
    // Declared before the parameters, so it is constructed first and destroyed last, and the
    // parameters live wholly within it.
    TestHome home;
    ProjectPrm prm;
};

/// A value that differs from the option's default and fits its type.
int Changed(const ProjectOption& option) {
    // Options are read and written as integers here, and 0 and 1 fit switches and numbers alike. A
    // default of 0 gives 1, and any other default gives 0.
    return option.get(ProjectOptions()) == 0 ? 1 : 0;
}

TEST_F(Parameters, EachOptionIsInheritedUnlessItsOwnBitIsSet) {
    ProjectPrm master;
    // The master differs from the defaults in every option, so an option that fails to be
    // inherited shows up as unequal.
    for (const ProjectOption& option : AllProjectOptions()) option.set(master, Changed(option));

    for (const ProjectOption& own : AllProjectOptions()) {
        ProjectPrm project;
        project.SetPrmLocallyChanged(own.field);
        project.CopyInheritedFields(master);
        for (const ProjectOption& option : AllProjectOptions()) {
            // The options are told apart by address, so this relies on AllProjectOptions handing
            // out the same objects on each call. Two options sharing one mask bit would fail here,
            // as the second would also stay uninherited.
            EXPECT_EQ(option.get(project) == option.get(master), &option != &own)
                << option.key << " beside " << own.key;
        }
    }
}

// The workflow range and the state list are tested in opposite settings: first the mask is full
// and the range's flag is on, then the mask is empty and the flag is off. Each must follow only
// its own switch.
TEST_F(Parameters, TheRangeAndTheStatesAreInheritedEachByItsOwnFlag) {
    ProjectPrm master;
    master.InitStateMap();
    master.CreateDefaultGroups();
    master.workflow = {"Alpha", "Beta", false};
    master.netUsername = "joe";
    master.description = "All";
    master.diffWrap = 2;
    prm.AddGroup(UserGroup::Admin, UserGroup::AdminPermissions, {});

    prm.SetAllLocallyChanged();
    prm.CopyInheritedFields(master);
    // The range arrives although every mask bit is set. The third member stays true while the
    // master's is false, so the flag itself is not copied.
    EXPECT_EQ(prm.workflow, (WorkflowData{"Alpha", "Beta", true}));
    EXPECT_FALSE(prm.StateExists("Exp"));

    prm.SetNoneLocallyChanged();
    prm.workflow = {"Own", "", false};
    prm.CopyInheritedFields(master);
    EXPECT_EQ(prm.workflow.StartPoint, "Own");
    // When the states are inherited, the project's own Admin group receives its actions for them.
    // The master's groups, account, description and diffWrap are not passed on, as the next lines
    // check.
    EXPECT_EQ(prm.FindGroup(UserGroup::Admin)->GetStateActions("Exp"), UserGroup::AdminStateActions);
    EXPECT_FALSE(prm.FindGroup(UserGroup::All));
    EXPECT_EQ(prm.netUsername + prm.description, "");
    EXPECT_EQ(prm.diffWrap, ProjectPrm::ShowAllLines);
}

// The listing cache works with a timeout of its own, so inheriting the field must also update the
// cache. With 0 a listing just looked up has already expired.
TEST_F(Parameters, AnInheritedTimeoutReachesTheListingCache) {
    ProjectPrm master;
    master.infoCacheTimeout = 0;
    prm.CopyInheritedFields(master);
    prm.GetFileCachePrm().LookupEx("C:", "a.txt");
    EXPECT_TRUE(prm.GetFileCachePrm().InfoExpired("C:"));
}

// A copy takes the components and the mask but starts with an empty listing cache and no account
// name, so work on one object cannot change what the other has listed.
TEST_F(Parameters, ACopySharesNoListingAndNoNetworkAccount) {
    prm.netUsername = "ann";
    prm.components["Tools"] = ComponentType::Project;
    prm.SetPrmLocallyChanged(Fields::KeyExpand);
    ASSERT_EQ(prm.GetFileCachePrm().LookupEx("C:", "a.txt"), LsFileCache::NoSuchFile);

    const ProjectPrm copy(prm);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_TRUE(copy.GetFileCachePrm().InfoExpired("C:"));
    EXPECT_TRUE(copy.HasComponents());
    EXPECT_EQ(copy.GetLocalPrmMask(), prm.GetLocalPrmMask());
    EXPECT_EQ(copy.netUsername, "");

    prm.SetRepositoryImplementation(Kind::LocalRcs);
    EXPECT_FALSE(prm.GetFileCachePrm().InfoExpired("C:"));
    // The number 17 matches none of the kinds. The lookup then answers CannotTell and not
    // NoSuchFile, which would claim that the file is absent.
    prm.SetRepositoryImplementation(static_cast<Kind>(17));
    EXPECT_EQ(prm.GetFileCachePrm().LookupEx("C:", "a.txt"), LsFileCache::CannotTell);
}

TEST_F(Parameters, TheFtpClientFollowsTheConnection) {
    // Notes the host at the moment a client is made and leaves the making to the base class, so
    // the behaviour stays the same while the calls are counted.
    struct Recorder : RepositoryFactory {
        FtpAccess MakeFtpAccess(ProjectPrm& owner) override {
            hosts.push_back(owner.remote.Host);
            return RepositoryFactory::MakeFtpAccess(owner);
        }
        std::vector<std::string> hosts;
    } factory;
    const Installation<RepositoryFactory> installation(factory);

    prm.SetRepositoryImplementation(Kind::Ftp);
    // Setting the host does not make a new client. That takes ConnectionChanged, hence the
    // recorded hosts: "" when Ftp was chosen, "files" after the change and "files" again for the
    // copy.
    prm.remote.Host = "files";
    prm.ConnectionChanged();
    const ProjectPrm copy(prm);
    EXPECT_THAT(factory.hosts, testing::ElementsAre("", "files", "files"));
    EXPECT_NE(&copy.GetFtpClient(), &prm.GetFtpClient());
}

// For a project that is not on a network the call returns false and marks nothing. Otherwise it
// sets defaults by repository kind, such as a timeout of 25 for Ftp and 100 for Cvs without
// administrative data.
TEST_F(Parameters, NetworkDefaultsLeaveAProjectsOwnChoices) {
    EXPECT_FALSE(prm.InitNetworkProject());
    EXPECT_EQ(prm.GetLocalPrmMask(), 0U);

    prm.SetRepositoryImplementation(Kind::Ftp);
    EXPECT_TRUE(prm.InitNetworkProject());
    EXPECT_EQ(prm.infoCacheTimeout, 25);
    // The timeout is marked as the project's own, so a later inheritance from the master will not
    // overwrite it.
    EXPECT_TRUE(prm.IsPrmLocallyChanged(Fields::InfoCacheTimeout));
    EXPECT_FALSE(prm.keyExpand);

    prm.SetRepositoryImplementation(Kind::Cvs);
    prm.cvs.SetSaveAdminData(false);
    // Marking the option beforehand is what keeps doQuickLock at its value when the defaults are
    // applied.
    prm.SetPrmLocallyChanged(Fields::DoQuickLock);
    EXPECT_TRUE(prm.InitNetworkProject());
    EXPECT_TRUE(prm.keyExpand);
    EXPECT_TRUE(prm.doQuickLock);
    EXPECT_EQ(prm.infoCacheTimeout, 100);
}

// The last argument decides whether the rights of the All group are added: joe has Modify and
// Delete without it, and Read as well with it. User names are compared exactly, so "Joe" only gets
// the rights of All.
TEST_F(Parameters, RightsAreTheUnionOfAUsersGroups) {
    prm.AddGroup(UserGroup::All, {Read}, {});
    prm.AddGroup("Editors", {Modify}, {});
    prm.AddGroup("Cleaners", {Delete}, {});
    // A group name can be used once. The refused call must not change the rights of the existing
    // group, and joe's result below still shows just Modify from Editors.
    EXPECT_FALSE(prm.AddGroup("Editors", UserGroup::AdminPermissions, {}));
    for (const char* group : {"Editors", "Cleaners"}) EXPECT_TRUE(prm.AddUser(group, "joe"));
    EXPECT_FALSE(prm.AddUser("Editors", "joe"));
    EXPECT_FALSE(prm.AddUser("Nobody", "joe"));

    EXPECT_EQ(prm.GetUserPermissions("joe", false), (Permissions{Modify, Delete}));
    EXPECT_EQ(prm.GetUserPermissions("joe", true), (Permissions{Read, Modify, Delete}));
    EXPECT_EQ(prm.GetUserPermissions("Joe", true), Permissions{Read});

    prm.SetPermissions("Editors", {Rename});
    prm.SetPermissions("Cleaners", {});
    // Read is part of the result here although neither call to SetPermissions names it and the All
    // group is not asked for.
    EXPECT_EQ(prm.GetUserPermissions("joe", false), (Permissions{Read, Rename}));
}

TEST_F(Parameters, AServerLimitsEvenAnAdministrator) {
    prm.CreateDefaultGroups();
    prm.AddUser(UserGroup::Admin, "ann");
    // The rights are asked for anew at each call. A limit is worked out from the present
    // repository kind and never written into the group, so the full set returns when the kind
    // changes to SourceSafe.
    const auto rights = [this] { return prm.GetUserPermissions("ann", true); };

    prm.SetRepositoryImplementation(Kind::Cvs);
    // The intersection looks at four rights only. With Cvs an administrator keeps BreakLock of
    // these and loses the other three.
    EXPECT_EQ((rights() & Permissions{ChangeHistory, SetTitle, ViewLog, BreakLock}), Permissions{BreakLock});
    prm.cvs.SetSaveAdminData(false);
    EXPECT_EQ(rights(), (Permissions{Read, CreateMilestone}));

    prm.SetRepositoryImplementation(Kind::SourceSafe);
    EXPECT_EQ(rights(), UserGroup::AdminPermissions);
    prm.remote.ReadOnly = true;
    EXPECT_EQ(rights(), (Permissions{Read, CreateMilestone, EditMilestone}));
}

// The specification packs host, user, password and folder into one string. The tabs inside the
// password and the folder must come back unchanged, and a text with nothing but a host leaves the
// other three fields empty.
TEST_F(Parameters, AShadowFolderOnAServerKeepsItsPasswordScrambled) {
    prm.refFolder.RefFolder = RefFolderPrm::MakeRefFolderSpec({"files", "ann", "se\tcret", "pub\tlic"});
    EXPECT_THAT(prm.refFolder.RefFolder, testing::Not(testing::HasSubstr("cret")));
    EXPECT_THAT(prm.refFolder.GetFtpParams(), testing::FieldsAre("files", "ann", "se\tcret", "pub\tlic"));
    EXPECT_THAT(RefFolderPrm::ParseRefFolderSpec("files"), testing::FieldsAre("files", "", "", ""));
}

TEST_F(Parameters, ACvsProjectIsUsedUnderItsRememberedLogin) {
    prm.SetRepositoryImplementation(Kind::Cvs);
    prm.cvs.Init(CvsUtils::ServerMode::Pserver, "srv", "/repo", "proj/mod");
    // Two entries work together: the one with def_login gives the user name joe, and the one under
    // joe's own root gives the password, kept in scrambled form.
    ProductKey(Hive::User).SetString(":pserver:def_login@srv:/repo", "joe");
    ProductKey(Hive::User).SetString(":pserver:joe@srv:/repo", EncriptStr("secret"));

    EXPECT_EQ(prm.CurrentUserName(), "joe");
    EXPECT_EQ(prm.cvs.CvsUserPassword(), "secret");
    // The displayed root has the word "user" where the login name would be.
    EXPECT_EQ(prm.cvs.DisplayCvsRoot(), ":pserver:user@srv:/repo");
    EXPECT_EQ(prm.cvs.RepositoryRoot("srv:/repo\\proj/mod"), "/repo");
    // The module is found without regard to case or slashes, and the tail is returned as spelled
    // in the path. Only whole folder names count, so "proj\module" does not match "Proj/Mod" and
    // the path comes back whole.
    EXPECT_EQ(CvsUtils::GetPathTail("C:\\Work\\proj\\mod\\sub", "Proj/Mod"), "proj\\mod\\sub");
    EXPECT_EQ(CvsUtils::GetPathTail("C:\\Work\\proj\\module", "Proj/Mod"), "C:\\Work\\proj\\module");
}

// Words are matched with their exact case, so "checkin" is Unknown. A number with no word of its
// own also gives "Unknown".
TEST(NotificationWords, AreExactAndFallBackOnUnknown) {
    using Action = UserGroup::GroupNotification;
    EXPECT_EQ(UserGroup::GetNotificationEnum("UnLock"), Action::UnLock);
    EXPECT_EQ(UserGroup::GetNotificationEnum("checkin"), Action::Unknown);
    EXPECT_EQ(UserGroup::GetNotificationAction(Action::CheckIn), "CheckIn");
    EXPECT_EQ(UserGroup::GetNotificationAction(static_cast<Action>(7)), "Unknown");
}

// States have two numberings. In the shown list Undone and Deleted come last, which puts Undone at
// 9. In the stored order it stands before the workflow's own states, at 3, with Exp at 5 and
// Released at 10.
TEST(WorkflowStates, AProjectsOwnAreShownAmidTheBuiltInOnes) {
    StateInfo states;
    states.InitStateMap();
    EXPECT_EQ(states.GetStateEnumStr(),
              "Unknown\tUndetermined\tRedone\tExperimental\tCode Reviewed\tTested\tDocumented\tPassed QA\tReleased\t"
              "Undone\tDeleted");
    EXPECT_EQ(states.StateToVisualEnum("Undone"), 9);
    EXPECT_EQ(states.StrStateToEnum("Undone"), 3);
    EXPECT_EQ(states.StrNameToEnum("Released"), 10);
    EXPECT_EQ(states.GetNormalState(), "Exp");
    EXPECT_EQ(states.GetBaseState(), 5);

    EXPECT_TRUE(states.StateNameExists("experimental"));
    // StateNameExists ignores case, but turning a name into its abbreviation needs the exact
    // spelling. Number 11 lies one past the last state and gives an empty name.
    EXPECT_EQ(states.StateNameToAbbr("experimental"), std::nullopt);
    EXPECT_EQ(states.StateEnumToName(11), "");

    StateInfo renamed = states;
    EXPECT_TRUE(states.HasSameStatesAsMe(renamed));
    renamed.items["Rel"].name = "Shipped";
    EXPECT_FALSE(states.HasSameStatesAsMe(renamed));
}

TEST_F(Parameters, AHandEditedStateFileIsPutInOrder) {
    prm.AddGroup("Testers", {Read}, {});
    // The file is out of order on purpose. It has built-in positions of -1, one of them for an
    // abbreviation that is not built in, a group the project lacks and an order number too large
    // for 32 bits.
    Put("C:\\StateLst.stp", R"(<XML enc="0"><StateList num="6">
        <State order="-1"><color val="7"/><abbr>dead</abbr><isBase val="1"/><name>Gone</name></State>
        <State order="-1"><abbr>NotBuiltIn</abbr></State>
        <State order="2"><abbr>C</abbr></State>
        <State order="0"><abbr>A</abbr><GroupList><Group name="Testers" val="8"/><Group name="X" val="1"/></GroupList></State>
        <State order="1"><abbr>B</abbr></State>
        <State order="99999999999"><abbr>Gap</abbr></State>
        </StateList></XML>)");

    ASSERT_TRUE(StateData::ReadStateListFile(prm, "C:\\StateLst.stp"));
    // The five built-in states keep their fixed places even when the file leaves them out. The
    // others follow by their order numbers, 0, 1, 2 and then the oversized one, and NotBuiltIn is
    // dropped.
    EXPECT_THAT(prm.states.order,
                testing::ElementsAre("Unknown", "Undet", "Redone", "Undone", "dead", "A", "B", "C", "Gap"));
    // For a built-in state only the colour 7 is taken from the file. The name "Gone" and the base
    // mark give way to the built-in values.
    EXPECT_EQ(*prm.states.FindState("dead"), (StateItem{"Deleted", "dead", 7, "", false, 4}));
    EXPECT_TRUE(prm.HasStateMail("A"));
    EXPECT_FALSE(prm.HasStateMail("B"));
    // Group X is named in the file but is unknown to the project, and reading the file does not
    // create it.
    EXPECT_EQ(prm.groups.size(), 1U);
}

}  // namespace
}  // namespace orvane::test
