// Defining, removing and renaming projects, and the roots that result.

#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/setup/SetupContext.h"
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

using ProjectEditing = ProjectTest;

// The two conversions must undo each other exactly. A drive loses its colon and gains a leading
// backslash, so "C:\Docs\A" becomes "\C\Docs\A", and a server path drops one of its two leading
// backslashes. A bare drive and an empty string take the same round trip.
TEST(RepositoryForm, MapsDrivesAndServersBothWays) {
    const std::pair<std::string, std::string> forms[] = {
        {"C:\\Docs\\A", "\\C\\Docs\\A"}, {"C:", "\\C"}, {"\\\\srv\\share\\x", "\\srv\\share\\x"}, {"", ""}};
    for (const auto& [absolute, stored] : forms) {
        EXPECT_EQ(ProjectData::AbsoluteToRepository(absolute), stored);
        EXPECT_EQ(ProjectData::RepositoryToAbsolute(stored), absolute);
    }
}

// Each row breaks one rule and must produce exactly that rule's message. "DOCS" and "c:/work/docs"
// show that names and folders are compared without regard to case, and folders without regard to
// the kind of slash.
TEST_F(ProjectEditing, ABadDefinitionIsRefusedWithItsReasonAndLeavesNothing) {
    Put("C:\\plain.txt", "");
    const struct {
        std::string name;
        std::string workRoot;
        TextEntry reason;
    } cases[] = {
        {"", "C:\\New", Text::ProjectNameMissing},
        {"Components", "C:\\New", Text::ReservedProjectName},
        {"< All Documents >", "C:\\New", Text::ReservedProjectName},
        {"DOCS", "C:\\New", Text::ProjectAlreadyDefined},
        {"a\\b", "C:\\New", Text::IllegalInProjectName},
        {"New", "c:/work/docs", Text::WorkRootInUse},
        {"New", Root("inside"), Text::WorkRootInRepository},
        {"New", Path("x\\..\\repository\\hidden"), Text::FolderPathNotPlain},
        {"New", Path(".\\repository\\hidden"), Text::FolderPathNotPlain},
        {"New", "relative", Text::FolderNotAbsolute},
        {"New", "Q:\\unmounted", Text::FolderDoesNotExist},
        {"New", "C:\\plain.txt", Text::FolderIsAFile},
    };
    // The messages are cleared on each turn because ElementsAre compares the whole list, so one
    // left from an earlier row would fail the next.
    for (const auto& each : cases) {
        user.Clear();
        EXPECT_FALSE(TryAdd(each.name, each.workRoot));
        EXPECT_THAT(user.Ids(), ElementsAre(each.reason.id)) << each.name << " in " << each.workRoot;
    }
    // After twelve refusals the only project and the only definition file are those of Docs, and
    // the folder named inside the repository has not been created.
    EXPECT_THAT(ProjectData::GetProjectNames(), ElementsAre("Docs"));
    EXPECT_THAT(DefinitionFilesIn(Root()), SizeIs(1));
    EXPECT_FALSE(files::Exists(Root("inside")));
}

// Five of the six calls are refused and leave one message each, in call order. The accepted one,
// for Docs itself, adds none, so the list of ids at the end also proves its silence.
TEST_F(ProjectEditing, ArchiveRootsStayOnTheirSideOfTheCentralRepository) {
    std::string error;
    EXPECT_FALSE(ProjectData::ValidAltRepRoot("New", Root("x"), true, error));
    // Adding "2" to the root gives a sibling folder whose text still begins with the root.
    // Comparing mere text prefixes would take it for a folder inside the repository.
    EXPECT_FALSE(ProjectData::ValidRepRoot("New", Root() + "2\\x", error));
    EXPECT_FALSE(ProjectData::ValidRepRoot("New", Root("..\\escaped"), error));
    // The archives of Docs are refused to another project even when written with forward slashes,
    // and the reason names the holder. The same folder is accepted below when Docs itself asks for
    // it.
    EXPECT_FALSE(ProjectData::ValidRepRoot("New", ToSlashes(Archive()), error));
    EXPECT_THAT(error, HasSubstr("'Docs'"));
    EXPECT_TRUE(ProjectData::ValidRepRoot("Docs", Archive(), error));
    EXPECT_FALSE(ProjectData::AddSubProject("New", Root(), "ann", nullptr, {}, false, false, error));
    EXPECT_THAT(user.Ids(), ElementsAre(153, 155, Text::FolderPathNotPlain.id, 102, Text::FolderMissingFromForm.id));
}

// The folder is on the user's machine, so a drive that is not mounted here passes, while a path
// that climbs with ".." does not. The reason comes back in the string alone, and no message is
// shown.
TEST_F(ProjectEditing, AWebUsersFolderIsCheckedInSilenceAndNeverCreated) {
    std::string error;
    EXPECT_TRUE(ProjectData::ValidWorkRootServer("New", "Q:\\theirs", error));
    EXPECT_FALSE(ProjectData::ValidWorkRootServer("New", "C:\\a\\..\\..\\..\\etc", error));
    EXPECT_NE(error, "");
    // Docs already holds this folder, so the proposal is the same path with "_0" appended. It is
    // only a proposal, and nothing is made on disk.
    EXPECT_EQ(ProjectData::GetNewWorkRoot("New", WorkRoot), Work() + "_0");
    EXPECT_FALSE(files::Exists(Work() + "_0"));
    EXPECT_THAT(user.Messages(), IsEmpty());
}

// The archives are stored under the literal word USERNAME while the work folder expands to the
// current user's name. Joe and ann thus work in different folders on the same archives.
TEST_F(ProjectEditing, UsersOfAPerUserRootShareArchivesAndKeepTheirGroupsOnReconnecting) {
    AddProject("Home", "C:\\Home\\%USERNAME%", [](ProjectPrm& prm) { prm.keywordScanLines = 7; });
    ActAs("joe");
    EXPECT_EQ(Project("Home").RepositoryRoot(), Root("C\\Home\\USERNAME"));
    EXPECT_EQ(Project("Home").WorkstationWorkRoot(), "C:\\Home\\joe");

    ASSERT_TRUE(ProjectData::RemoveProject("Home"));
    // Joe adds the project under another name and sets no parameters. The administrator ann and
    // the value 7 can therefore only come from what the removed project left with its archives.
    ProjectData& again = AddProject("Again", "C:\\Home\\%USERNAME%");
    EXPECT_EQ(again.GetAdmin(), "ann");
    EXPECT_EQ(again.prm.keywordScanLines, 7);
}

// Each turn makes one of three files written by the first save fail: the definition, then two data
// files. Whichever it is, the project must be absent and the count of definitions must stay at
// one.
TEST_F(ProjectEditing, AFailedFirstSaveLeavesNoHalfProject) {
    for (const char* file : {"prj00002.vhq", "New/MstData.stp", "New/UsgData.stp"}) {
        // The fault lasts until the end of the loop body, so the final AddProject runs without it
        // and shows that the failed tries do not block the same name and folder.
        const DiskFault full(file);
        EXPECT_FALSE(TryAdd("New", "C:\\New")) << file;
        EXPECT_FALSE(ProjectData::ProjectExists("New"));
        EXPECT_THAT(DefinitionFilesIn(Root()), SizeIs(1));
    }
    EXPECT_EQ(AddProject("New", "C:\\New").GetAdmin(), "ann");
}

// Legal lies inside the folder of Docs, so Docs is its master and its milestones show there too.
// Once Docs is removed, Legal moves up to the top level and loses sight of them.
TEST_F(ProjectEditing, RemovingAMasterLeavesNothingPointingAtIt) {
    AddProject("Legal", Work("Legal"));
    // A component is held by name, so this entry outlives Docs. Looking through it must then find
    // nothing and must not fail.
    AddProject("Shell", "C:\\Shell", [](ProjectPrm& prm) { prm.components["Docs"] = ComponentType::Project; });
    ASSERT_TRUE(Project().AddMilestone(Milestone("Signed")));
    ASSERT_TRUE(Project("Legal").MilestoneExists("Signed"));

    ASSERT_TRUE(ProjectData::RemoveProject(Project().ProjectName()));
    EXPECT_TRUE(Project("Legal").GetMasterProject().IsMasterPrj());
    EXPECT_FALSE(Project("Legal").MilestoneExists("Signed"));
    EXPECT_TRUE(SetupContext::Get().GetPrjData(Work("a.txt"), false).IsNull());
    // A length of -1 means that no project's folder holds the path.
    EXPECT_EQ(ProjectData::LookupByWorkRoot(Work("a.txt")).length, -1);
    EXPECT_FALSE(Project("Shell").IsSubProject(Project("Legal"), false, true)) << "an unknown component holds nothing";
    EXPECT_FALSE(ProjectData::RemoveProject(ProjectData::GetAllDocsName()));
}

// Removing a project moves its definition below Recycled. When that move fails, the call returns
// false and the project stays usable.
TEST_F(ProjectEditing, AProjectWhoseDefinitionCannotBeMovedIsNotReportedRemoved) {
    const DiskFault full("Recycled");
    EXPECT_FALSE(ProjectData::RemoveProject("Docs"));
    EXPECT_TRUE(ProjectData::ValidateProject("Docs"));
}

TEST_F(ProjectEditing, MilestonesSurviveARenameWhetherItFailsOrNot) {
    ASSERT_TRUE(Project().AddMilestone(Milestone("First")));
    {
        const DiskFault full("prj00001.vhq");
        EXPECT_FALSE(ProjectData::RenameProject("Docs", "Papers"));
    }
    // This milestone is added after a failed rename, so it shows that the failure left the project
    // able to save its data.
    ASSERT_TRUE(Project().AddMilestone(Milestone("Second")));
    ASSERT_TRUE(ProjectData::RenameProject("Docs", "Papers"));
    // A change of case alone is accepted, although the new name equals the project's own when case
    // is ignored.
    ASSERT_TRUE(ProjectData::RenameProject("Papers", "PAPERS"));
    ASSERT_TRUE(Project("PAPERS").AddMilestone(Milestone("Third")));
    // The restart makes the checks below read what is on disk and not what this process still
    // remembers.
    Restart();
    EXPECT_THAT(ProjectData::GetProjectNames(), ElementsAre("PAPERS"));
    for (const char* name : {"First", "Second", "Third"}) EXPECT_TRUE(Project("PAPERS").MilestoneExists(name)) << name;
}

// Characters with a meaning in paths become underscores, and so do the dots of "..", which would
// otherwise lead out of the data folder.
TEST_F(ProjectEditing, ANameIsNeverAPath) {
    const std::string data = RCSSetup::GetDataPath();
    EXPECT_EQ(ProjectData::GetLocalPath("a:b\"c"), data + "a_b_c");
    EXPECT_EQ(ProjectData::GetLocalPath(".."), data + "__");
}

TEST_F(ProjectEditing, TheDocumentListIsReplacedWholeOrNotAtAll) {
    const std::string list = ProjectData::GetProjectFileName("Docs");
    Put("C:\\list", "one");
    ASSERT_TRUE(ProjectData::SaveProjectFile("Docs", "C:\\list"));
    // Source and target are the same file here, spelled in another case. The call must succeed
    // without emptying the file, as the content check further down confirms.
    EXPECT_TRUE(Project().SaveProjectFile(ToUpper(list)));
    Put("C:\\list", "two");
    {
        // The write of the new list fails halfway, so the old text "one" must still be there
        // afterwards, with message 186 as the only one.
        const DiskFault full("prjfs.stp");
        EXPECT_FALSE(Project().SaveProjectFile("C:\\list"));
    }
    EXPECT_THAT(user.Ids(), ElementsAre(186));
    EXPECT_EQ(Content(list), "one");

    Configure([](ProjectPrm& prm) { prm.includeSubFolders = false; });
    // With subfolders left out the reported time is 0, although a list was saved earlier.
    EXPECT_EQ(ProjectData::GetProjectFileTime("Docs"), 0);
    EXPECT_EQ(ProjectData::GetProjectFileName("Nothing"), "");
}

}  // namespace
}  // namespace orvane::test
