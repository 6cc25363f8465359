// `orvane branch`, `switch` and `merge`.

#include "tests/programs/TwoTerminals.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using BranchVerbs = TwoTerminals;

TEST_F(BranchVerbs, MergeLetsTheSlowerOfTwoWritersCheckIn) {
    Start("concurrent");
    Share("plan.txt", "a\n-\nb\n");
    ann.Write("plan.txt", "A\n-\nb\n");
    ann.Do({"checkin", "plan.txt"});
    joe.Write("plan.txt", "a\n-\nB\n");
    joe.Refused({"checkin", "plan.txt"});
    EXPECT_EQ(joe.Do({"merge", "plan.txt"}), "plan.txt: merged 1.1\n");
    EXPECT_EQ(joe.Do({"merge", "plan.txt"}), "plan.txt: up to date\n");
    joe.Do({"checkin", "plan.txt"});
    EXPECT_EQ(ann.Do({"merge", "plan.txt"}), "plan.txt: checked out 1.2\n");
    EXPECT_EQ(ann.Read("plan.txt"), "A\n-\nB\n");

    ann.Write("plan.txt", "X\n-\nB\n");
    ann.Do({"checkin", "plan.txt"});
    joe.Write("plan.txt", "Y\n-\nB\n");
    EXPECT_THAT(joe.Refused({"merge", "plan.txt"}), HasSubstr("merged 1.3 with conflicts"));
    EXPECT_EQ(joe.Read("plan.txt"), "<<<<<<< 1.3\nX\n=======\nY\n>>>>>>> Working copy\n-\nB\n");
}

TEST_F(BranchVerbs, ABinaryWithEditsIsLeftToItsOwner) {
    Start("concurrent");
    Share("logo.gif", "one");
    ann.Write("logo.gif", "two");
    ann.Do({"checkin", "logo.gif"});
    joe.Write("logo.gif", "mine");
    EXPECT_THAT(joe.Refused({"merge", "logo.gif"}), HasSubstr("Manual Merge"));
    EXPECT_EQ(joe.Read("logo.gif"), "mine");
}

TEST_F(BranchVerbs, WorkOnABranchComesBackToTheTrunk) {
    Start();
    Share("plan.txt", "a\n-\nb\n");
    Share("old.txt", "old\n");
    EXPECT_EQ(ann.Do({"branch", "Second draft"}), "created branch Second draft\n");
    EXPECT_EQ(ann.Do({"switch", "Second draft"}), "on branch Second draft\n");
    ann.Write("plan.txt", "A\n-\nb\n");
    EXPECT_EQ(ann.Do({"checkin", "plan.txt"}), "plan.txt: checked in as 1.0.1.1\n");
    ann.Write("sub\\new.txt", "new\n");
    ann.Do({"add", "sub"});
    ann.Do({"remove", "old.txt"});
    EXPECT_THAT(ann.Refused({"merge", "-b", "Second draft", "plan.txt"}), HasSubstr("'orvane switch trunk'"));
    joe.Write("plan.txt", "a\n-\nB\n");
    joe.Do({"checkin", "plan.txt"});

    EXPECT_EQ(ann.Do({"switch", "trunk"}), "on the trunk\n");
    EXPECT_EQ(ann.Do({"status"}),
              "Archived\t1.0\told.txt\nArchived\t1.1\tplan.txt\nAdded on Branch\t1.0\tsub/new.txt\n");
    EXPECT_FALSE(files::Exists(ann.Path("sub\\new.txt")));
    EXPECT_THAT(ann.Refused({"merge", "-b", "Second draft", "old.txt"}), HasSubstr("deleted on the branch"));
    ann.Do({"merge", "-b", "Second draft", "plan.txt", "sub/new.txt"});
    EXPECT_THAT(ann.Refused({"merge", "-b", "Second draft", "plan.txt"}), HasSubstr("not checked in"));
    ann.Do({"checkin", "plan.txt"});
    ann.Do({"add", "sub/new.txt"});

    joe.Do({"checkout", "."});
    EXPECT_EQ(joe.Read("plan.txt"), "A\n-\nB\n");
    EXPECT_EQ(joe.Read("sub\\new.txt"), "new\n");
}

TEST_F(BranchVerbs, ABranchMergeNeedsTheRightAndBuildsOnAHeadThatTheWorkFileLacked) {
    Start();
    Share("plan.txt", "a\n-\nb\n");
    ann.Do({"branch", "Draft"});
    joe.Do({"switch", "Draft"});
    joe.Write("plan.txt", "A\n-\nb\n");
    joe.Do({"checkin", "plan.txt"});
    joe.Do({"switch", "trunk"});
    joe.Write("plan.txt", "a\n-\nB\n");
    joe.Do({"checkin", "plan.txt"});
    EXPECT_THAT(joe.Refused({"merge", "-b", "Draft", "plan.txt"}), HasSubstr("permission denied"));

    ann.Do({"merge", "-b", "Draft", "plan.txt"});
    EXPECT_EQ(ann.Do({"checkin", "plan.txt"}), "plan.txt: checked in as 1.2\n");
    EXPECT_EQ(ann.Read("plan.txt"), "A\n-\nB\n");
}

TEST_F(BranchVerbs, SwitchingKeepsEditsAndMergeCarriesThemOver) {
    Start();
    Share("plan.txt", "a\n-\nb\n");
    ann.Do({"branch", "Draft"});
    ann.Do({"switch", "Draft"});
    ann.Write("plan.txt", "A\n-\nb\n");
    ann.Do({"checkin", "plan.txt"});

    joe.Write("plan.txt", "a\n-\nB\n");
    joe.Write("notes.txt", "never added");
    EXPECT_EQ(joe.Do({"switch", "Draft"}), "plan.txt: keeps its changes\non branch Draft\n");
    EXPECT_EQ(joe.Read("notes.txt"), "never added");
    joe.Refused({"checkin", "plan.txt"});
    joe.Do({"merge", "plan.txt"});
    EXPECT_EQ(joe.Do({"checkin", "plan.txt"}), "plan.txt: checked in as 1.0.1.2\n");
    EXPECT_EQ(joe.Read("plan.txt"), "A\n-\nB\n");
}

TEST_F(BranchVerbs, NamesMustBeNewOrKnown) {
    Start();
    ann.Do({"branch", "a b"});
    EXPECT_THAT(ann.Refused({"branch", "a b"}), HasSubstr("is taken"));
    EXPECT_THAT(ann.Refused({"branch", "a.b"}), HasSubstr("too much like 'a b'"));
    EXPECT_EQ(ann.Run({"branch", "trunk"}).status, 2);
    EXPECT_THAT(ann.Refused({"switch", "c"}), HasSubstr("no branch 'c'"));
}

}  // namespace
}  // namespace orvane::test
