// The lists and trees of projects, and the repositories that they are grouped by.

#include "orvcore/projects/ItemTree.h"
#include "orvcore/setup/RepData.h"
#include "platform/HostPath.h"
#include "tests/orvcore/projects/ProjectTest.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

// Nested work folders give the tree: b and C lie under Docs, and deep lies under b. The mixed case
// of the names shows how each listing sorts.
class ProjectLists : public ProjectTest {
protected:
    ProjectLists() {
        AddProject("b", Work("b"));
        AddProject("C", Work("C"));
        AddProject("deep", Work("b\\deep"));
    }

    /// Each item as "name < parent".
    static std::vector<std::string> Edges(const ItemTree& tree) {
        std::vector<std::string> edges;
        for (const ItemTree::Item& item : tree.items) edges.push_back(item.name + " < " + item.parent);
        return edges;
    }

    // Puts a record straight into the loaded setup, without saving it. Its name is "at " and the
    // root, so an edge in the tree tells which record was chosen.
    static void AddRecord(const std::string& root, RepositoryImplementation kind) {
        RepData& record = RCSSetup::TheSetup().repositories[root];
        record.Root = root;
        record.Name = "at " + root;
        record.RepType = static_cast<int>(kind);
    }
};

// The optional flag limits an answer to direct children. GetProjectNames("b") includes b itself,
// while the call with the flag leaves Docs out. An unknown project counts as 0.
TEST_F(ProjectLists, CountsAndNamesFollowTheTree) {
    EXPECT_EQ(ProjectData::GetProjectNum(), 4);
    EXPECT_EQ(ProjectData::GetProjectNum(ProjectData::GetAllDocsName(), true), 1);
    EXPECT_EQ(ProjectData::GetProjectNum("unknown"), 0);
    EXPECT_THAT(ProjectData::GetProjectNames("b"), ElementsAre("b", "deep"));
    EXPECT_THAT(ProjectData::GetProjectNames("Docs", true), ElementsAre("b", "C"));

    std::vector<std::string> visited;
    // Returning false does not end the walk. Both projects are still visited, and only the overall
    // result becomes false.
    const auto refuse = [&](ProjectData& project) {
        visited.push_back(project.ProjectName());
        return false;
    };
    EXPECT_FALSE(ProjectData::DoForAllProjects(refuse, "b"));
    EXPECT_THAT(visited, ElementsAre("b", "deep"));
}

// With the flag set, a row holds the number, the name, the stored form of the repository root and
// whether the project has children. The starting project is -1, its children are 1 and 2, and deep
// as first child of 1 is 1.1. Without the flag the starting project is left out and the fields are
// quoted.
TEST_F(ProjectLists, TheHierarchyIsNumberedDepthFirst) {
    ASSERT_TRUE(ProjectData::GetProjectList("Docs", "C:\\list", true));
    EXPECT_EQ(files::ReadText("C:\\list"), "-1|Docs|\\C\\Work\\Docs|1\n"
                                           "1|b|\\C\\Work\\Docs\\b|1\n"
                                           "1.1|deep|\\C\\Work\\Docs\\b\\deep|0\n"
                                           "2|C|\\C\\Work\\Docs\\C|0\n");
    ASSERT_TRUE(ProjectData::GetProjectList("b", "C:\\list", false));
    EXPECT_EQ(files::ReadText("C:\\list"), "\"1\",\"deep\",\"0\"\n");
    EXPECT_FALSE(ProjectData::GetProjectList("b", "C:\\nowhere\\list", false));
}

TEST_F(ProjectLists, ANameAndParentListBecomesATreeUnderItsServer) {
    ASSERT_TRUE(ProjectData::GetProjectList({}, "C:\\list"));
    // The appended text brings carriage returns and an entry with an empty parent. Such an entry
    // hangs directly under the server.
    files::Append("C:\\list", "\r\norphan|\r\n");
    ItemTree tree;
    ProjectData::InitProjectMenuRep(tree, "C:\\list", "srv");
    EXPECT_THAT(Edges(tree), ElementsAre("srv < ", "C < Docs", "Docs < srv", "b < Docs", "deep < b", "orphan < srv"));

    // The tree is filled anew, so nothing of the previous call remains, and the prefix goes before
    // both project and parent.
    ProjectData::InitProjectMenu(tree, "deep", "b", "+");
    EXPECT_THAT(Edges(tree), ElementsAre("+b < ", "+deep < +b"));
}

// Roots are matched by whole folders and without regard to case. For "\\srv\docs\A\x" the record
// ending in "A\xy" only shares text, and the exact match is passed over because its kind is Cvs,
// so "\\SRV\docs\A" wins over the shorter "\\srv\docs".
TEST_F(ProjectLists, TheExplorerPutsEachProjectUnderTheRepositoryWithTheLongestRoot) {
    for (const char* volume : {"D:", "\\\\srv\\docs"}) ASSERT_TRUE(Mount(volume, HostPath()));
    AddAltProject("OnD", "D:\\archives", "C:\\OnD");
    AddAltProject("Shared", "\\\\srv\\docs\\A\\x", "C:\\Shared");
    for (const char* root : {"\\\\srv\\docs", "\\\\SRV\\docs\\A", "\\\\srv\\docs\\A\\xy"}) {
        AddRecord(root, RepositoryImplementation::LocalRcs);
    }
    AddRecord("\\\\srv\\docs\\A\\x", RepositoryImplementation::Cvs);

    ItemTree tree;
    ProjectData::InitProjectExplorer(tree);
    EXPECT_THAT(Edges(tree),
                IsSupersetOf({"Central Orvane Repository < < All Documents >", "Docs < Central Orvane Repository",
                              "b < Docs", "OnD < D:_ Repository", "Shared < at \\\\SRV\\docs\\A"}));
    // No record covers drive D, so one is made up for the display. Its saveFlag is off, which sets
    // it apart from records meant to be kept.
    EXPECT_FALSE(RepData::FindRepByName("d:_ repository").value().saveFlag);
}

}  // namespace
}  // namespace orvane::test
