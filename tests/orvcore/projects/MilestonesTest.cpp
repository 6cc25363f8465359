// A project's milestones and branches, and which branch each user is on.

#include "orvcore/projects/ProjectWindows.h"
#include "platform/Dates.h"
#include "platform/Registry.h"
#include "tests/orvcore/projects/ProjectTest.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;
using testing::Not;

// Tests how milestone and branch records are stored, shared between a project and its
// sub-projects, and offered to a user as a tree of branches. A record goes in through one user's
// project, and a restart or a change of user comes before the read wherever the stored copy
// matters and not the one in memory. The later tests follow the current branch, which belongs to a
// single user and is kept either in the registry or in the project's definition, depending on a
// setting.
class Milestones : public ProjectTest {
protected:
    /// A branch that left `parent` at a given time.
    static MilestoneData BranchOf(std::string_view parent, std::string_view name) {
        MilestoneData record = Branch(name);
        record.milestoneTime = 1'600'000'000;
        // The parent is given by its plain name, such as "Beta", while a lookup by symbolic name
        // answers "B_Beta".
        record.symbolicName = parent;
        return record;
    }
};

TEST_F(Milestones, ARecordReachesAnotherUserWhole) {
    MilestoneData made;
    // The name and description hold what XML must escape, and "]]>" would end a CDATA section
    // early.
    made.name = "Rel <2> & \"final\"";
    made.Reset(Project());
    made.type = MilestoneData::Type::Branch;
    made.description = "first\r\nsecond ]]>";
    made.workflow = {"Start", std::string(WorkflowData::EndName), false};
    made.CalcBranchSymName();
    // Too large for a signed 32-bit time, so a narrowing anywhere on the way would show. The check
    // below stops at the month, as the day and hour depend on the time zone.
    made.SetLastMergeTime(4'000'000'000);
    EXPECT_TRUE(made.IsNow());
    ASSERT_TRUE(Project().AddMilestone(made));

    ActAs("joe");
    // Looked up by the symbolic name, which is "B_" and the name with its spaces turned into
    // underscores.
    const auto read = Project().GetMilestone("B_Rel_<2>_&_\"final\"", true);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, made.name);
    EXPECT_EQ(read->createdBy, "ann");
    EXPECT_EQ(read->GetMilestoneTime(), made.createTime);
    EXPECT_EQ(read->DefinedOnBranch(), "<Trunk>");
    EXPECT_EQ(read->description, made.description);
    EXPECT_EQ(read->workflow, made.workflow);
    EXPECT_EQ(read->lastMergeTime, made.lastMergeTime);
    EXPECT_THAT(read->lastMergeTimeStr, testing::StartsWith("2096.10."));
    // Without a time of its own the branch counted as "now" until it was stored; read back, it has
    // its creation time.
    EXPECT_FALSE(read->IsNow());
}

TEST_F(Milestones, AHandEditedFileIsTidiedAsItIsRead) {
    // The nameless record is dropped, the one inside an unknown element is still found, its tab
    // becomes an underscore and its bare line feed a CR LF pair.
    Put(Archive("MstData.stp"), "<XML enc=\"0\"><Milestone name=\"\"/><Old><Milestone name=\"a&#9;b\"><new/>"
                                "<description><![CDATA[one\ntwo]]></description></Milestone></Old></XML>");
    Restart();
    EXPECT_THAT(Project().GetMilestoneMap(), ElementsAre(Key("<WorkflowEndFloat>"), Key("a_b")));
    EXPECT_EQ(Project().GetMilestone("a_b")->description, "one\r\ntwo");
}

TEST_F(Milestones, ASubProjectBorrowsItsMastersRecordsAndNeverStoresThem) {
    ASSERT_TRUE(Project().AddMilestone(Milestone("Shared")));
    ASSERT_TRUE(AddProject("Sub", Work("Sub")).AddMilestone(Milestone("Own")));
    EXPECT_TRUE(Project("Sub").MilestoneExists("Shared"));
    // "Float" stands for the built-in "<WorkflowEndFloat>", which is in the map without being in
    // the file.
    EXPECT_THAT(Content(Archive("Sub\\MstData.stp")),
                testing::AllOf(Not(HasSubstr("Shared")), Not(HasSubstr("Float"))));

    ASSERT_TRUE(Project().DeleteMilestone("Shared"));
    EXPECT_FALSE(Project("Sub").MilestoneExists("Shared"));
    EXPECT_TRUE(Project("Sub").MilestoneExists("Own"));
}

TEST_F(Milestones, RenamingReplacesARecordButNeverLosesOneToAnEmptyName) {
    ASSERT_TRUE(Project().AddMilestone(Branch("A")) && Project().AddMilestone(Milestone("B")));
    // "A" is taken, so an update under that name is refused; the rename to the equally taken "B"
    // goes through.
    EXPECT_FALSE(Project().UpdateMilestone(Milestone("A"), true, true));
    EXPECT_FALSE(Project().RenameMilestone("A", ""));
    EXPECT_FALSE(Project().AddMilestone(Milestone("")));
    EXPECT_TRUE(Project().RenameMilestone("A", "B"));

    Restart();
    EXPECT_FALSE(Project().DeleteMilestone("A"));
    // The branch "A" has replaced the milestone "B" but keeps its symbolic name, so existing uses
    // of "B_A" still resolve.
    EXPECT_EQ(Project().GetMilestoneName("B_A"), "B");
}

TEST_F(Milestones, AListFileStaysInTheProjectsFolderAndGoesWithAReset) {
    MilestoneData record = Milestone("../up:é");
    const std::string list = record.GetListFileName(Project());
    // The slash and the colon give one underscore each and the two UTF-8 bytes of "é" give two.
    // The dots may stay, since without a separator they lead nowhere.
    EXPECT_EQ(list, Archive(".._up___.mst"));

    Put(list, "stale");
    files::SetReadOnly(list, true);
    record.Reset(Project());
    EXPECT_FALSE(files::Exists(list));
    // At most 50 characters of the name go into the symbolic name, after the "B_".
    EXPECT_EQ(Branch(std::string(60, 'x')).branchSymName, "B_" + std::string(50, 'x'));
}

TEST_F(Milestones, AMergeTimeReachesEverySubProjectThatHasTheBranch) {
    const std::time_t merged = 1'650'000'000;
    AddProject("Sub", Work("Sub"));
    ASSERT_TRUE(Project("Sub").AddMilestone(Branch("OnlySub")) && Project().AddMilestone(Branch("Both")));
    Restart();

    EXPECT_TRUE(Project().SetMilestoneLastMergeTime("Both", merged, false));
    // False because the master lacks this branch, yet the sub-project's record gets the time all
    // the same, as the loop below shows.
    EXPECT_FALSE(Project().SetMilestoneLastMergeTime("OnlySub", merged, false));
    ActAs("joe");
    for (const char* branch : {"Both", "OnlySub"}) {
        EXPECT_EQ(Project("Sub").GetMilestoneLastMergeTime(branch), merged + GetZoneBias()) << branch;
    }
}

TEST_F(Milestones, BranchesFormATreeFromWhichTheUserChooses) {
    for (const auto& record : {BranchOf("<Trunk>", "Beta"), BranchOf("Beta", "Fix"), Milestone("Tag")}) {
        ASSERT_TRUE(Project().AddMilestone(record));
    }
    EXPECT_EQ(Project().GetMilestoneParent("B_Fix", true), "B_Beta");
    EXPECT_EQ(Project().GetMilestoneParent("Beta"), "");
    EXPECT_EQ(Project().GetTrunk("Beta"), "<Trunk>");
    EXPECT_EQ(Project().GetTrunk("Tag"), "");

    ItemTree all;
    Project().InitMilestoneMenu(all, "Tag");
    // One item more than the chooser gets below, where "Tag" is left out because it is no branch.
    EXPECT_EQ(all.items.size(), 4U);

    // Takes the place of the selection window: it keeps the tree it was handed and always picks
    // "Fix".
    struct Chooser : ProjectWindows {
        std::optional<std::string> SelectFromTree(const TreeSelection& selection) override {
            shown = selection.tree;
            return "Fix";
        }
        ItemTree shown;
    } chooser;
    const Installation<ProjectWindows> installation(chooser);
    std::string branch;
    EXPECT_TRUE(ProjectData::SelectBranch(ProjectName, branch));
    EXPECT_EQ(branch, "Fix");
    EXPECT_EQ(chooser.shown.selected, "<Trunk>");
    EXPECT_THAT(chooser.shown.items, ElementsAre(ItemTree::Item{"<Trunk>", ""}, ItemTree::Item{"Beta", "<Trunk>"},
                                                 ItemTree::Item{"Fix", "Beta"}));
    EXPECT_FALSE(ProjectData::SelectBranch(ProjectName, branch)) << "the same choice again is no change";
}

TEST_F(Milestones, OnlyAnExistingBranchCanBeSwitchedToAndOnlyForOneUser) {
    ASSERT_TRUE(Project().AddMilestone(Branch("Beta")) && Project().AddMilestone(Milestone("Tag")));
    EXPECT_FALSE(ProjectData::SetBranch(ProjectName, "Tag"));
    EXPECT_FALSE(ProjectData::SetBranch(ProjectName, "Unknown"));
    EXPECT_FALSE(ProjectData::SetBranch("Unknown", "Beta"));
    // An empty symbolic name means the trunk, whereas a path outside the work folder gives no
    // value at all.
    EXPECT_EQ(Project().GetBranchSymName(Work("a.txt")), "");

    EXPECT_TRUE(ProjectData::SetBranch(ProjectName, "Beta"));
    Restart();
    EXPECT_EQ(Project().GetBranchSymName(Work("a.txt")), "B_Beta");
    EXPECT_EQ(Project().GetBranchSymName("\\\\elsewhere\\share\\a.txt"), std::nullopt);
    ActAs("joe");
    EXPECT_EQ(Project().GetCurrentBranch(), "<Trunk>");
}

TEST_F(Milestones, ASwitchThatCannotBeStoredDoesNotHappen) {
    ASSERT_TRUE(Project().AddMilestone(Branch("Beta")));
    for (const bool inRegistry : {true, false}) {
        ProductKey(Hive::User).SetBool("SaveCurrentBranchOnReg", inRegistry);
        Restart();
        // Loaded before the disk fails, so that the fault hits the switch and not the loading.
        ProjectData& project = Project();
        const DiskFault fullDisk(HostPath());
        EXPECT_FALSE(project.SetCurrentBranch("Beta")) << inRegistry;
        EXPECT_EQ(project.GetCurrentBranch(), "<Trunk>") << inRegistry;
    }
}

TEST_F(Milestones, ABranchKeptInTheDefinitionLeavesItForTheRegistry) {
    ASSERT_TRUE(Project().AddMilestone(Branch("Beta")));
    ProductKey(Hive::User).SetBool("SaveCurrentBranchOnReg", false);
    Restart();
    ASSERT_TRUE(ProjectData::SetBranch(ProjectName, "Beta"));

    ProductKey(Hive::User).SetBool("SaveCurrentBranchOnReg", true);
    Restart();
    EXPECT_EQ(Project().GetCurrentBranch(), "Beta");
    ASSERT_TRUE(ProjectData::SetBranch(ProjectName, "<Trunk>"));
    // With the registry value gone, a "Beta" left behind in the definition would come back after
    // the restart.
    Project().GetRegistry().DeleteValue("CurrentBranch");
    Restart();
    EXPECT_EQ(Project().GetCurrentBranch(), "<Trunk>");
}

}  // namespace
}  // namespace orvane::test
