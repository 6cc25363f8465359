// Whoever holds a lock is named at every other workstation, whatever else the status has to say.

#include "tests/stories/ThreeWorkstations.h"

namespace orvane::test {
namespace {

using LockHolder = ThreeWorkstations;

TEST_F(LockHolder, IsNamedBesideAnOutOfDateOrEditedCopy) {
    Start("exclusive");
    ann.Write("lease.txt", "rent 900\n");
    ann.Do({"add", "lease.txt"});
    Note("lease.txt", "1.0", "rent 900\n");
    joe.Do({"checkout", "lease.txt"});
    ann.Do({"lock", "lease.txt"});
    EXPECT_EQ(StatusOf(joe, "lease.txt"), "Blocked by ann\t1.0");
    EXPECT_EQ(StatusOf(kim, "lease.txt"), "New; Blocked by ann\t1.0");

    CheckIn(ann, "lease.txt", "rent 950\n", {"-l"});
    EXPECT_EQ(StockLocker("lease.txt"), "ann");
    EXPECT_EQ(StatusOf(joe, "lease.txt"), "Updated; Blocked by ann\t1.1");
    EXPECT_EQ(StatusOf(ann, "lease.txt"), "Locked\t1.1");
    kim.Do({"checkout", "lease.txt"});
    kim.Write("lease.txt", "rent 950, heating included\n");
    EXPECT_EQ(StatusOf(kim, "lease.txt"), "Modified (Unlocked); Blocked by ann\t1.1");
    EXPECT_THAT(kim.Refused({"lock", "lease.txt"}), testing::HasSubstr("Blocked by ann"));

    ann.Do({"unlock", "lease.txt"});
    EXPECT_EQ(StatusOf(joe, "lease.txt"), "Updated\t1.1");
    EXPECT_EQ(StatusOf(kim, "lease.txt"), "Modified (Unlocked)\t1.1");
    ExpectEveryRevision(kim, "lease.txt");
}

}  // namespace
}  // namespace orvane::test
