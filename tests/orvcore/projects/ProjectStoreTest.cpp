// Finding, saving and recovering the set of projects.

#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/CArchive.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "tests/orvcore/projects/ProjectTest.h"
#include "tests/support/DiskFault.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The helpers cover the two ways in which projects come back: from the Recycled folder after a
// removal, and from a repository that has moved.
class ProjectStore : public ProjectTest {
protected:
    /// Each project as "name < master".
    static std::vector<std::string> Tree() {
        std::vector<std::string> lines;
        for (const std::string& name : ProjectData::GetProjectNames()) {
            lines.push_back(name + " < " + ProjectData::GetProject(name).GetMasterProjectName());
            // Each listing also validates its projects, so comparing two trees proves that the
            // projects can be used as well as named.
            EXPECT_TRUE(ProjectData::ValidateProject(name)) << name;
        }
        return lines;
    }

    // The answers are set up before the scan because it asks its questions while running. Ticking
    // the box in the first question leads to the one about restoring, and then each project found
    // takes the next reply from the list.
    void RescanRestoring(std::initializer_list<Message::Reply> retrieve) {
        user.Clear();
        user.Answer(Text::RescanProjects, YesAndTick);
        user.Answer(Text::ConfirmRestoring, Yes);
        user.Answer(Text::RetrieveProject, retrieve);
        ProjectData::ScanProjects();
    }

    // Saves the setup under the new root while passing the old one, so the save can tell what to
    // copy. The result is taken before the restart, which makes the projects load from the new
    // place.
    bool MoveRepositoryTo(const std::string& root) {
        RCSSetup::TheSetup().repositoryRoot = root;
        const bool saved = RCSSetup::TheSetup().SaveMaster(false, Root());
        Restart();
        return saved;
    }
};

// Inner is added before Legal, the folder that holds it, and must still end up beneath it. DocsOld
// begins with the text of Docs but is a sibling folder, so it stays at the top level.
TEST_F(ProjectStore, ANewProcessFindsTheSameTreeWhateverBecameOfTheIndex) {
    AddProject("Inner", Work("Legal\\Inner"));
    AddProject("Legal", Work("Legal"));
    AddProject("DocsOld", "C:\\Work\\DocsOld");
    AddAltProject("Vault", Path("vault"), "C:\\Vault");
    const auto tree = Tree();
    ASSERT_THAT(tree, ElementsAre("Docs < < All Documents >", "DocsOld < < All Documents >", "Inner < Legal",
                                  "Legal < Docs", "Vault < < All Documents >"));
    InAnotherProcess("joe", [&] { EXPECT_EQ(Tree(), tree); });

    const std::string index = Content(Root("prjdir.stp"));
    std::string newer = index;
    newer[10] = 0x7F;
    std::string shortCount = index;
    shortCount[13] = 1;
    // The index is tried empty, cut in half and with one byte changed at two different places.
    // Each time the tree is rebuilt from the definitions and the damaged index is deleted.
    for (const std::string& damaged : {std::string(), index.substr(0, index.size() / 2), newer, shortCount}) {
        Put(Root("prjdir.stp"), damaged);
        Restart();
        EXPECT_EQ(Tree(), tree);
        EXPECT_FALSE(files::Exists(Root("prjdir.stp")));
    }
    // One more start without any index gives the same tree, and none of this has shown the user a
    // message.
    Restart();
    EXPECT_EQ(Tree(), tree);
    EXPECT_THAT(user.Messages(), IsEmpty());
}

// Ann's process has not yet seen joe's project when it adds its own. VerifySetup then returns true
// because something was new, and the second call returns false because nothing has changed since.
TEST_F(ProjectStore, TwoUsersAddingProjectsDoNotHideEachOthers) {
    InAnotherProcess("joe", [] { AddProject("Joes", "C:\\Joe"); });
    ASSERT_TRUE(TryAdd("Anns", "C:\\Ann"));
    EXPECT_TRUE(RCSSetup::VerifySetup());
    EXPECT_THAT(ProjectData::GetProjectNames(), ElementsAre("Anns", "Docs", "Joes"));
    EXPECT_FALSE(RCSSetup::VerifySetup());
}

// With the index switched off for this user, adding a project must still keep an existing index
// from being believed by others, or joe would not see Second.
TEST_F(ProjectStore, AProjectAddedWithoutTheIndexIsNotHiddenByIt) {
    RCSSetup::SetUserKey("UseProjectsDirectory", 0);
    AddProject("Second", "C:\\Second");
    ActAs("joe");
    EXPECT_TRUE(ProjectData::ProjectExists("Second"));
}

TEST_F(ProjectStore, AChangedWorkFolderIsReported) {
    Project().SetProjectLocalWorkDir({}, "C:\\Mine");
    EXPECT_TRUE(ProjectData::ProjectSetupChanged(true));
    EXPECT_THAT(user.Ids(), ElementsAre(126));
}

TEST_F(ProjectStore, OfTwoDefinitionsWithOneRootTheLaterSurvives) {
    // The copy differs only in its name, so both files claim the same root. The higher file number
    // wins and the other moves to Recycled\Duplicate. "Components" is reserved, so the project is
    // loaded as "MyComponents".
    Put(Root("prj00007.vhq"), ReplaceAll(Content(Root(FirstDefinition)), "\"Docs\"", "\"Components\""));
    // Without the index the restart has to read the definition files themselves.
    files::Delete(Root("prjdir.stp"));
    Restart();
    EXPECT_THAT(ProjectData::GetProjectNames(), ElementsAre("MyComponents"));
    EXPECT_THAT(user.Ids(), ElementsAre(124));
    EXPECT_TRUE(files::Exists(Root("Recycled\\Duplicate\\prj00001.vhq")));
}

TEST_F(ProjectStore, ADamagedDefinitionComesBackFromItsBackupWithAWord) {
    // Saving without a change is enough to leave the backup that the loop depends on.
    Configure([](ProjectPrm&) {});
    const std::string whole = Content(Root(FirstDefinition));
    // Bytes that are no XML might be a definition of an older build, until they fail to read as one.
    for (const std::string& damaged : {whole.substr(0, whole.size() / 2), RandomBytes(whole.size(), 7),
                                       whole.substr(0, whole.find("<PrjVals>")) + "</XML>"}) {
        Put(Root(FirstDefinition), damaged);
        user.Clear();
        Restart();
        EXPECT_EQ(Project().WorkRoot(false), WorkRoot);
        EXPECT_THAT(user.Ids(), ElementsAre(Text::FileCameBack.id));
        // The damaged bytes are kept unaltered under Recycled\Invalid, and as the backup has taken
        // their place, no definition counts as unreadable.
        EXPECT_EQ(Content(Root("Recycled\\Invalid\\prj00001.vhq")), damaged);
        EXPECT_THAT(SetupContext::Get().UnreadableDefinitions(), IsEmpty());
    }
}

TEST_F(ProjectStore, ADefinitionThatNothingReplacesStaysInPlaceNamedAndUnavailable) {
    // This file is well-formed XML but names no root, which is as fatal to a definition as damaged
    // bytes.
    Put(Root("prj00002.vhq"), "<XML><PrjVals><ProjectName val=\"Rootless\"/></PrjVals></XML>");
    // The length is given because the text contains zero bytes. Without it the string would end
    // after the first two characters.
    Put(Root("prj00003.vhq"), std::string("\x01\x02\0\0garbage", 11));
    const std::string junk = RandomBytes(400, 7);
    Put(Root(FirstDefinition), junk);
    Put(Root("prj00001.cpb"), junk);
    files::Delete(Root("prjdir.stp"));
    user.Clear();
    Restart();
    EXPECT_THAT(ProjectData::GetProjectNames(), IsEmpty());
    EXPECT_THAT(user.Ids(),
                ElementsAre(Text::BackupDamagedToo.id, Text::DamagedWithoutBackup.id, Text::DamagedWithoutBackup.id));
    EXPECT_THAT(user.Transcript(), HasSubstr("prj00001.cpb"));
    EXPECT_THAT(SetupContext::Get().UnreadableDefinitions(),
                ElementsAre(Root(FirstDefinition), Root("prj00002.vhq"), Root("prj00003.vhq")));
    // With nothing to put in their place, the file and its backup stay where they are, byte for
    // byte, and nothing is moved to Recycled\Invalid.
    EXPECT_EQ(Content(Root(FirstDefinition)), junk);
    EXPECT_EQ(Content(Root("prj00001.cpb")), junk);
    EXPECT_THAT(DefinitionFilesIn(Root("Recycled\\Invalid")), IsEmpty());

    // Any of them may define the project that a new one would be.
    user.Clear();
    ProjectPrm prm;
    std::string error;
    EXPECT_FALSE(
        ProjectData::AddSubProject("Docs", WorkRoot, "ann", &prm, ProjectData::SaveAllOptions, true, false, error));
    EXPECT_THAT(user.Ids(), ElementsAre(Text::DefinitionUnreadable.id));
    // Still just the three unreadable files: the refused project has written no definition.
    EXPECT_THAT(DefinitionFilesIn(Root()), SizeIs(3));
}

TEST_F(ProjectStore, ABinaryDefinitionLoadsAndLosesNothingWhenItBecomesXml) {
    // The values are written in the order in which the loader reads them, so each must keep its
    // place and type. First come the version, the name, the root in its stored form, an empty text
    // and the administrator, then the creation time, one milestone and one pair of user and
    // milestone.
    CArchive old = CArchive::Storing();
    old.WriteDword(RCSSetup::BuildToArcVer(150));
    for (const char* text : {"Old\\One", "\\C\\Old", "", "joe"}) old.WriteString(text);
    old.WriteTime(900'000'000);
    old.WriteDword(1);
    for (const char* text : {"Beta", "joe"}) old.WriteString(text);
    for (const int time : {900'000'000, 0}) old.WriteTime(time);
    for (const char* text : {"", "second line of work"}) old.WriteString(text);
    old.WriteInt(0);
    for (const char* text : {"B_Beta", ""}) old.WriteString(text);
    old.WriteCount(1);
    for (const char* text : {"ann", "Beta"}) old.WriteString(text);
    Put(Root("prj00002.vhq"), old.Bytes());
    files::Delete(Root("prjdir.stp"));
    // The user's own folder is filed under the name with "|" for the backslash, the same form in
    // which the project is loaded, since a backslash is not allowed in a name.
    ProductKey(Hive::User).SetString("Project Old|One", "C:\\MyOld");

    Restart();
    // Renaming a project to its present name changes nothing but makes it save its definition, now
    // as XML. The restart then reads that file, so the checks below test the conversion and not
    // the binary loader.
    ASSERT_TRUE(ProjectData::RenameProject("Old|One", "Old|One"));
    ASSERT_THAT(Content(Root("prj00002.vhq")), HasSubstr("<PrjVals>"));
    Restart();
    ProjectData& project = Project("Old|One");
    EXPECT_EQ(project.CreateTime(), 900'000'000);
    EXPECT_EQ(project.GetAdmin(), "joe");
    EXPECT_EQ(project.GetCurrentBranchSymName(), "B_Beta");
    EXPECT_EQ(project.WorkstationWorkRoot(), "C:\\MyOld");
    // The personal folder is still known although its old entry is gone, so it has been carried
    // over to another place.
    EXPECT_FALSE(ProductKey(Hive::User).FindString("Project Old|One"));
}

// The old setup holds a count and then three strings for each project: name, archive root and work
// root. They become definitions only if no project exists yet.
TEST_F(ProjectStore, TheProjectsOfABinarySetupBecomeDefinitionsOnce) {
    CArchive old = CArchive::Storing();
    old.WriteDword(2);
    for (const std::string& text : {std::string("In"), Root("C\\In"), std::string("C:\\In")}) old.WriteString(text);
    for (const std::string& text : {std::string("Out"), Path("out"), std::string("C:\\Out")}) old.WriteString(text);
    // Each call reads the same bytes afresh. All of them must be consumed even when no project is
    // made from them, and dropping the index before the restart ensures that the names come from
    // definitions.
    const auto upgrade = [&] {
        CArchive archive = CArchive::Loading(old.Bytes());
        ProjectData::SerializeProjects(archive);
        EXPECT_EQ(archive.Remaining(), 0u);
        files::Delete(Root("prjdir.stp"));
        Restart();
        return ProjectData::GetProjectNames();
    };
    // Docs exists, so the old list is read and ignored. It takes effect once Docs has been
    // removed.
    EXPECT_THAT(upgrade(), ElementsAre("Docs"));
    ASSERT_TRUE(ProjectData::RemoveProject("Docs"));
    EXPECT_THAT(upgrade(), ElementsAre("In", "Out"));
    // In has its archives below the central root and is recognised as a central project, while Out
    // keeps the separate root it was written with.
    EXPECT_TRUE(Project("In").IsCentralRepProject());
    EXPECT_EQ(Project("Out").RepositoryRoot(), Path("out"));
}

TEST_F(ProjectStore, ARemovedProjectReturnsWithItsArchivesGroupsAndMilestones) {
    Configure([](ProjectPrm& prm) {
        prm.description = "contracts";
        prm.AddGroup("Lawyers", {Right::Read, Right::BreakLock}, {});
        prm.AddUser("Lawyers", "joe");
    });
    ASSERT_TRUE(Project().AddMilestone(Milestone("Signed")));
    // The archive is written before the removal and read back through the restored project's root,
    // which shows that removing a project leaves its archives in place.
    Put(Archive("deal.txt,v"), "history");
    AddAltProject("Vault", Path("vault"), "C:\\Vault");
    ASSERT_TRUE(ProjectData::RemoveProject("Docs") && ProjectData::RemoveProject("Vault"));
    Restart();
    ASSERT_EQ(ProjectData::GetProjectNum(), 0);

    RescanRestoring({Yes, Yes});
    // Questions 515 and 517 open the scan, and 413 comes once for each of the two removed
    // projects.
    EXPECT_THAT(user.Ids(), ElementsAre(515, 517, 413, 413)) << "a backup is not offered beside its definition";
    EXPECT_EQ(Project().prm.description, "contracts");
    EXPECT_TRUE(Project().HasPermission(Right::BreakLock, "joe"));
    EXPECT_TRUE(Project().MilestoneExists("Signed"));
    EXPECT_EQ(Content(JoinPath(Project().RepositoryRoot(), "deal.txt,v")), "history");
    EXPECT_EQ(Project("Vault").RepositoryRoot(), Path("vault"));
    // A restored definition is moved out of Recycled\Removed and not copied, so a later scan has
    // nothing to offer again.
    EXPECT_THAT(FilesIn(Root("Recycled\\Removed"), "*"), IsEmpty());
}

// The user agrees to restore Docs, but the name now belongs to a project elsewhere. The restoring
// is refused with a message and the present project keeps its folder.
TEST_F(ProjectStore, RestoringNeverRedefinesAProjectThatTookTheName) {
    ASSERT_TRUE(ProjectData::RemoveProject("Docs"));
    AddProject("Docs", "C:\\Elsewhere");
    RescanRestoring({Yes});
    EXPECT_TRUE(user.Saw(Text::ProjectAlreadyDefined));
    EXPECT_EQ(Project().WorkRoot(false), "C:\\Elsewhere");
}

// Next is defined after Docs has gone, so both removed definitions can bear the same file name.
// The second must not overwrite the first in the Recycled folder.
TEST_F(ProjectStore, ProjectsRemovedUnderOneFileNameCanAllBeRestored) {
    ASSERT_TRUE(ProjectData::RemoveProject("Docs"));
    AddProject("Next", "C:\\Next");
    ASSERT_TRUE(ProjectData::RemoveProject("Next"));
    RescanRestoring({Yes, Yes});
    EXPECT_THAT(ProjectData::GetProjectNames(), ElementsAre("Docs", "Next"));
}

TEST_F(ProjectStore, ARescanBringsBackADefinitionFromItsBackup) {
    // Only the backup is left under its own extension, so the restart finds no Docs until the scan
    // turns the backup into a definition again.
    files::Move(Root(FirstDefinition), Root("prj00001.cpb"));
    files::Delete(Root("prjdir.stp"));
    Restart();
    AddProject("Other", "C:\\Other");
    // A plain Yes without the tick scans the repository and does not lead to the question about
    // removed projects.
    user.Answer(Text::RescanProjects, Yes);
    ProjectData::ScanProjects();
    EXPECT_THAT(ProjectData::GetProjectNames(), ElementsAre("Docs", "Other"));
    EXPECT_FALSE(files::Exists(Root("prjprm.vhq")));
}

TEST_F(ProjectStore, AMovedRepositoryLoadsItsProjectsAndLeavesTheOldOneAlone) {
    AddProject("Legal", Work("Legal"));
    ASSERT_TRUE(Project().AddMilestone(Milestone("Signed")));
    Put(Archive("deal.txt,v"), "history");
    // The time is noted before the move. Finding it unchanged at the end shows that the old
    // repository was read but not rewritten.
    const std::time_t oldTime = files::ModifiedTime(Root("prj00002.vhq"));
    Restart();

    user.Answer(Text::CopyToNewRoot, Yes);
    user.Answer(Text::ConfirmLongOperation, Yes);
    ASSERT_TRUE(MoveRepositoryTo(Path("moved")));
    EXPECT_THAT(user.Ids(), ElementsAre(139, 140));
    EXPECT_THAT(Tree(), ElementsAre("Docs < < All Documents >", "Legal < Docs"));
    // A central project's root follows the new repository while its work folder stays, so the part
    // "C\Work\Docs" is the same under both roots.
    EXPECT_EQ(Project().RepositoryRoot(), Path("moved\\C\\Work\\Docs"));
    EXPECT_EQ(Content(Path("moved\\C\\Work\\Docs\\deal.txt,v")), "history");
    EXPECT_TRUE(Project("Legal").MilestoneExists("Signed"));
    EXPECT_EQ(files::ModifiedTime(Root("prj00002.vhq")), oldTime);
}

// The copy fails for the archives but the move itself still succeeds. Answering Yes to the last
// question turns Docs into a project with its own root, which is the old archive folder.
TEST_F(ProjectStore, AfterAFailedCopyTheProjectsCanStayWithTheOldArchives) {
    Put(Archive("deal.txt,v"), "history");
    user.Answer(Text::CopyToNewRoot, Yes);
    user.Answer(Text::ConfirmLongOperation, Yes);
    user.Answer(Text::MapToOldRoot, Yes);
    // The fault covers only the archive folders below the new root, so the definitions can still
    // be written there.
    const DiskFault full("moved/C/Work");
    ASSERT_TRUE(MoveRepositoryTo(Path("moved")));
    EXPECT_TRUE(user.Saw(Text::RepositoryNotCopied));
    EXPECT_FALSE(Project().IsCentralRepProject());
    EXPECT_EQ(Project().RepositoryRoot(), Archive());
    EXPECT_EQ(Project().WorkRoot(false), WorkRoot);
    EXPECT_EQ(Project().GetAdmin(), "ann");
}

}  // namespace
}  // namespace orvane::test
