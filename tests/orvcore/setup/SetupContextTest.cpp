/*
 * Checks which project owns a path and how paths translate between work folders, repositories and
 * reference folders. The lookups work on a table of project roots that SetUp fills with three
 * projects and a restart loads anew. GetRcsPath and GetWorkPath answer with the root on the other
 * side and the position in the given path where the remainder starts.
 */
#include "orvcore/setup/SetupContext.h"

#include "orvcore/projects/ProjectData.h"
#include "platform/Files.h"
#include "tests/orvcore/setup/SetupFixture.h"

namespace orvane::test {
namespace {

using namespace ::testing;

/// "Docs" is central and has a reference folder; "Flat", inside it, leaves out its sub-folders; "Alt" has a repository
/// of its own.
class RootTable : public LoadedSetup {
protected:
    void SetUp() override {
        LoadedSetup::SetUp();
        ASSERT_TRUE(files::CreateDirectory("C:\\W\\Flat") && files::CreateDirectory("C:\\A"));
        constexpr auto all = ProjectData::SaveAllOptions;
        std::string message;
        ProjectPrm prm = ProjectData::MasterPrj().prm;
        ASSERT_TRUE(ProjectData::AddAltProject("Alt", "C:\\AltRep", "C:\\A", "ann", &prm, all, true));
        // The one prm serves all three calls, so their order matters: Docs gets the reference
        // folder, which is then cleared again before Flat is added.
        prm.refFolder.RefFolder = "C:\\Ref";
        ASSERT_TRUE(ProjectData::AddSubProject("Docs", "C:\\W", "ann", &prm, all, true, false, message));
        prm.refFolder = {};
        prm.includeSubFolders = false;
        ASSERT_TRUE(ProjectData::AddSubProject("Flat", "C:\\W\\Flat", "ann", &prm, all, true, false, message));
        ASSERT_TRUE(Restart());
        ASSERT_TRUE(ProjectData::GetProject("Flat").ProjectIsOnline());
    }

    static SetupContext& Context() { return SetupContext::Get(); }
};

TEST_F(RootTable, TheLongestRootOnAPathBoundaryOwnsAPath) {
    const auto owner = [](const std::string& path, bool byRepository = false) {
        return Context().GetPrjName(path, byRepository).value_or("nobody");
    };
    EXPECT_EQ(Context().GetProjectNum(), 3);
    EXPECT_EQ(owner("c:/w/sub/a.txt"), "Docs");
    // "C:\W\Flat" is a prefix of this path too, but it ends in the middle of a folder name and so
    // does not count.
    EXPECT_EQ(owner("C:\\W\\Flatter\\a.txt"), "Docs");
    EXPECT_EQ(owner("C:\\W\\Flat\\a.txt"), "Flat");
    // Flat is still the longest matching root, and as it leaves out sub-folders, the path has no
    // owner instead of falling back to Docs.
    EXPECT_EQ(owner("C:\\W\\Flat\\sub\\a.txt"), "nobody");
    EXPECT_EQ(owner("C:\\Work\\a.txt"), "nobody");
    EXPECT_EQ(owner(Shared("C\\W\\a.txt,v"), true), "Docs");
    EXPECT_EQ(owner(Shared("C\\Work\\a.txt,v"), true), "nobody");

    Context().ForgetProject(ProjectData::GetProject("Flat"));
    EXPECT_EQ(owner("C:\\W\\Flat\\a.txt"), "Docs");
}

TEST_F(RootTable, PathsMapBetweenWorkRepositoryAndReferenceFolders) {
    // 4 is the length of "C:\A", so "\x" is left to append to "C:\AltRep". A path outside all
    // projects gets the common root and 0.
    EXPECT_THAT(Context().GetRcsPath("C:\\A\\x"), FieldsAre("C:\\AltRep", 4U));
    EXPECT_THAT(Context().GetRcsPath("C:\\elsewhere"), FieldsAre(root, 0U));
    EXPECT_THAT(Context().GetWorkPath("c:\\altrep\\x"), Optional(FieldsAre("C:\\A", 9U)));
    EXPECT_THAT(Context().GetWorkPath(Shared("D\\x")), Optional(FieldsAre("", root.size())));
    EXPECT_FALSE(Context().ValidRcsPath("C:\\elsewhere"));
    EXPECT_EQ(Context().ShadowPathToWorkPath("C:\\Ref\\sub\\a.txt"), "C:\\W\\sub\\a.txt");
    EXPECT_EQ(Context().ShadowPathToWorkPath("C:\\Ref"), std::nullopt);
}

TEST_F(RootTable, ANewProjectIsProposedInsideItsParentsRepository) {
    ProjectPrm prm;
    std::string admin;
    std::string repository;
    Context().GetPrjPrm("New", "C:\\A\\sub", prm, admin, repository);
    EXPECT_EQ(repository, "C:\\AltRep\\sub");
    EXPECT_EQ(admin, "ann");
    EXPECT_TRUE(prm.FindUser(UserGroup::Admin, "ann"));
    EXPECT_EQ(prm.GetLocalPrmMask(), 0U);
}

}  // namespace
}  // namespace orvane::test
