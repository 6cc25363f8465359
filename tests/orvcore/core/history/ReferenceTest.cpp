/*
 * The shadow folder is a second copy of the trunk's head revisions, kept in the folder that the
 * project settings name. Each test first calls Shadow to set that folder, then works on files as
 * ann or joe and looks at what has arrived there. The copies follow check-ins, renames and
 * deletes, stay read-only, and can have line ends that differ from those of the work file.
 */
#include "platform/Files.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

class ShadowFolder : public TwoWorkstations {
protected:
    // The folder is set before more runs, so more can add to the settings or override them; an
    // empty more is skipped.
    void Shadow(const TestRepository::Edit& more = {}) {
        Configure([&](ProjectPrm& prm) {
            prm.refFolder.RefFolder = repository.Path("shadow");
            if (more) more(prm);
        });
    }
    std::string Copy(const std::string& name) const { return repository.Path("shadow\\" + name); }
};

TEST_F(ShadowFolder, FollowsCheckInsRenamesAndDeletes) {
    Shadow();
    ann.Add("sub\\plan.txt", "one\r\n");
    joe.CheckIn("sub\\plan.txt", "two\r\n");
    EXPECT_EQ(Content(Copy("sub\\plan.txt")), "two\r\n");
    EXPECT_TRUE(files::IsReadOnly(Copy("sub\\plan.txt")));

    ASSERT_EQ(joe.Open("sub\\plan.txt").SoftDelete(true, "gone"), Success);
    // Fetching an old revision of a deleted file must not bring its copy back. Once the file is
    // restored, the copy is the head "two" again and not the 1.0 that was fetched last.
    joe.Open("sub\\plan.txt").CheckOut({.revision = "1.0"});
    EXPECT_FALSE(files::Exists(Copy("sub\\plan.txt")));
    ASSERT_EQ(joe.Open("sub\\plan.txt").SoftDelete(false, "back"), Success);
    EXPECT_EQ(Content(Copy("sub\\plan.txt")), "two\r\n");

    ASSERT_EQ(joe.Open("sub\\plan.txt").Rename(repository.Work("final.txt"), true), Success);
    joe.Retrieve("final.txt");
    EXPECT_FALSE(files::Exists(Copy("sub\\plan.txt")));
    EXPECT_EQ(Content(Copy("final.txt")), "two\r\n");
}

TEST_F(ShadowFolder, NothingThatHappensOnABranchReachesIt) {
    Shadow();
    ann.Add("plan.txt", "trunk\r\n");
    ann.Branch("Draft", {"plan.txt"});
    ann.Switch("Draft");
    ann.CheckIn("plan.txt", "draft\r\n");
    ASSERT_EQ(ann.Open("plan.txt").SoftDelete(true, "gone"), Success);
    EXPECT_EQ(Content(Copy("plan.txt")), "trunk\r\n");
}

TEST_F(ShadowFolder, AStaleCopyOfTheSameSecondIsReplaced) {
    Shadow();
    ann.Add("plan.txt", "one\r\n");
    RCSFile& file = ann.Open("plan.txt");
    // "old" and "one" have the same length, and the copy gets the very time of the head. Neither
    // size nor time can show that it is stale, yet it has to be replaced.
    files::Replace(Copy("plan.txt"), "old\r\n");
    files::SetModifiedTime(Copy("plan.txt"), files::ModifiedTime(file.GetHeadRevision()));
    EXPECT_EQ(file.Work2Reference(true), Copy("plan.txt"));
    EXPECT_EQ(Content(Copy("plan.txt")), "one\r\n");

    // With a plain file in the place of the folder, the copy cannot be written, and Work2Reference
    // says so with an empty path.
    Put(Copy("sub"), "a file where the folder belongs");
    ann.Add("sub\\plan.txt", "one\r\n");
    EXPECT_EQ(ann.Open("sub\\plan.txt").Work2Reference(false), "");
}

TEST_F(ShadowFolder, TextGetsItsLineEndsAndBinariesKeepTheirs) {
    Shadow([](ProjectPrm& prm) { prm.refFolder.RefFolderUnixMode = true; });
    ann.Add("dos.txt", "a\r\nb\n");
    ann.Add("seal.png", "a\r\n");
    EXPECT_EQ(Content(Copy("dos.txt")), "a\nb\n");
    EXPECT_EQ(Content(Copy("seal.png")), "a\r\n");

    Shadow([](ProjectPrm& prm) {
        prm.refFolder.RefFolderUnixMode = false;
        prm.unixWorkFiles = true;
        // The head is not cached here, so the copy must get its CR LF ends without a cached file,
        // even though work files use bare LF.
        prm.cacheHeadRevision = false;
    });
    ann.Add("unix.txt", "a\nb\r\n");
    EXPECT_EQ(Content(Copy("unix.txt")), "a\r\nb\r\n");
    EXPECT_TRUE(files::IsReadOnly(Copy("unix.txt")));
}

TEST_F(ShadowFolder, ALinkToTheCopyStandsForAWorkFileThatIsNotLocked) {
    Shadow([](ProjectPrm& prm) { prm.WorkFileMethod = WorkFileHandling::ShadowLink; });
    ann.Add("plan.txt", "one\r\n");
    EXPECT_FALSE(files::Exists(repository.Work("plan.txt")));
    EXPECT_THAT(Content(repository.Work("plan.txt.lnk")), testing::HasSubstr("shadow/plan.txt"));
    // Locking replaces the link by a real work file that can be edited.
    ann.Lock("plan.txt");
    EXPECT_EQ(ann.Read("plan.txt"), "one\r\n");
}

}  // namespace
}  // namespace orvane::test
