#include "platform/Files.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class Branches : public TwoWorkstations {
protected:
    Branches() {
        ann.Add("plan.txt", "one\r\n");
        ann.CheckIn("plan.txt", "two\r\n");
    }
};

TEST_F(Branches, WithLocksOnBothLinesEachCheckInLandsOnItsOwn) {
    ann.Lock("plan.txt");
    ann.Branch("draft", {"plan.txt"});
    EXPECT_EQ(ann.Status("plan.txt"), "Locked");

    ann.Switch("draft");
    EXPECT_EQ(ann.Open("plan.txt").GetHeadRevNum(), "1.1.1.0");
    EXPECT_EQ(ann.Status("plan.txt"), "Archived");
    ann.CheckIn("plan.txt", "draft\r\n", {.lock = true});
    EXPECT_EQ(ann.Open("plan.txt").GetHeadRevNum(), "1.1.1.1");

    ann.Switch({});
    EXPECT_EQ(ann.Status("plan.txt"), "Locked");
    EXPECT_EQ(ann.Read("plan.txt"), "two\r\n");
    ann.CheckIn("plan.txt", "three\r\n");

    EXPECT_EQ(ann.Revision("plan.txt", "1.2"), "three\r\n");
    EXPECT_EQ(ann.Revision("plan.txt", "1.1.1.0"), "two\r\n");
    EXPECT_EQ(ann.Revision("plan.txt", "B_draft"), "draft\r\n");
    // The entry is followed directly by the access list, so the branch lock is the last one listed
    // and ann's older lock on 1.1 is gone.
    EXPECT_THAT(StockRlog("plan.txt"), AllOf(HasSubstr("Branch Anchor"), HasSubstr("ann: 1.1.1.1\naccess")));
}

TEST_F(Branches, AFileCreatedOnABranchIsAddedOnBranchOnTheLinesAbove) {
    ann.Branch("draft", {});
    ann.Switch("draft");
    ann.Branch("sketch", {});
    ann.Switch("sketch");
    ann.Write("annex.txt", "annex\r\n");
    ASSERT_EQ(ann.Open("annex.txt").Create({.lock = true}), Success);
    EXPECT_EQ(ann.Status("annex.txt"), "Locked");
    EXPECT_FALSE(ann.IsReadOnly("annex.txt"));
    EXPECT_EQ(ann.Open("annex.txt").GetHeadRevNum(), "1.0.1.0.1.0");

    for (const char* line : {"draft", ""}) {
        ann.Switch(line);
        EXPECT_EQ(ann.Status("annex.txt"), "Added on Branch");
        EXPECT_FALSE(files::Exists(TestRepository::Work("annex.txt")));
    }
    ann.Switch("sketch");
    EXPECT_EQ(ann.Status("annex.txt"), "Locked");
    EXPECT_EQ(ann.Read("annex.txt"), "annex\r\n");
}

TEST_F(Branches, ASwitchNeverTakesAnEditedWorkFile) {
    for (const char* name : {"changed.txt", "absent.txt", "clean.txt"}) ann.Add(name, "one\r\n");
    ann.Branch("draft", {"plan.txt", "changed.txt"});
    joe.Switch("draft");
    joe.CheckIn("changed.txt", "joe's\r\n");

    for (const char* name : {"plan.txt", "changed.txt", "absent.txt"}) ann.Write(name, "edited\r\n");
    ann.Switch("draft");
    // Draft starts at the text "two", so the edit shows as such. Joe's check-in put the head of
    // changed.txt past ann's copy, hence Updated, and absent.txt was not put on the branch.
    EXPECT_EQ(ann.Status("plan.txt"), "Modified (Unlocked)");
    EXPECT_EQ(ann.Status("changed.txt"), "Updated");
    EXPECT_EQ(ann.Status("absent.txt"), "Not In Archive");
    for (const char* name : {"plan.txt", "changed.txt", "absent.txt"}) EXPECT_EQ(ann.Read(name), "edited\r\n") << name;

    // Not on the branch either, but without edits, so the switch takes the work file away.
    EXPECT_EQ(ann.Status("clean.txt"), "Not In Archive");
    EXPECT_FALSE(files::Exists(TestRepository::Work("clean.txt")));
}

TEST_F(Branches, ASwitchKeepsTheWorkFileOfAnUnreadableArchive) {
    ann.Branch("draft", {});
    Put(Archive("plan.txt"), "damaged");
    ann.Switch("draft");
    ann.Open("plan.txt");
    EXPECT_EQ(ann.Read("plan.txt"), "two\r\n");
}

TEST_F(Branches, AnOutdatedWorkFileDoesNotPassForTheAnchor) {
    joe.CheckIn("plan.txt", "three\r\n");
    ann.Branch("draft", {"plan.txt"});
    ann.Switch("draft");
    // Ann's file still held "two" of 1.1 while the anchor came from joe's 1.2, so the switch had
    // to fetch "three".
    EXPECT_EQ(ann.Status("plan.txt"), "Archived");
    EXPECT_EQ(ann.Read("plan.txt"), "three\r\n");
}

TEST_F(Branches, ANameOnAnotherRevisionsBranchDoesNotCountAsThisBranch) {
    ann.CheckIn("plan.txt", "ten\r\n", {.revision = "1.10"});
    RCSFile& plan = ann.Open("plan.txt");
    ASSERT_EQ(plan.CreateBranch("1.10", "B", false), Success);
    EXPECT_EQ(plan.CreateBranch("1.10", "B", false, "again", false), "1.10.1.0");
    // B exists on 1.10, whose number begins with the characters 1.1. A search by bare prefix would
    // find it here and make no branch on 1.1.
    EXPECT_EQ(plan.CreateBranch("1.1", "B", false, "moved", false), "1.1.1.0");
    EXPECT_EQ(plan.CreateBranch("1.1", "C", false, "second", false), "1.1.2.0");
    EXPECT_THAT(StockRlog("plan.txt"), Not(HasSubstr("again")));
}

TEST_F(Branches, ABranchThatCannotBeMadeSaysWhy) {
    RCSFile::MaxSingleBranchNum = 1;
    RCSFile& plan = ann.Open("plan.txt");
    EXPECT_EQ(plan.CreateBranch("1.7", "A", false), Failure);
    EXPECT_THAT(user.LastText(), HasSubstr("Error: CheckOut(1.7, "));
    EXPECT_EQ(plan.CreateBranch("1.1", "A", false), Success);
    // A took number 1, the limit set above, so B would need 1.1.2.
    EXPECT_EQ(plan.CreateBranch("1.1", "B", false), Failure);
    EXPECT_THAT(user.LastText(), HasSubstr("Too many branches; rev = 1.1"));
    EXPECT_EQ(plan.WorkFileName(), TestRepository::Work("plan.txt"));
}

}  // namespace
}  // namespace orvane::test
