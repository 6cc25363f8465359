// Whoever holds a lock is named at every other workstation, whatever else the status has to say.

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"

namespace orvane::test {
namespace {

using LockHolder = ThreeWorkstations;

// Two kinds of copy are followed through one lock: Joe's, checked out at 1.0 and never edited, and
// Kim's, which does not exist at first and is later edited without a lock.
TEST_F(LockHolder, IsNamedBesideAnOutOfDateOrEditedCopy) {
    Start("exclusive");
    ann.Write("lease.txt", "rent 900\n");
    ann.Do({"add", "lease.txt"});
    Note("lease.txt", "1.0", "rent 900\n");
    joe.Do({"checkout", "lease.txt"});
    ann.Do({"lock", "lease.txt"});
    EXPECT_EQ(StatusOf(joe, "lease.txt"), "Blocked by ann\t1.0");
    // Kim has no copy, so her own state comes first and the holder is joined to it with "; ".
    // Joe's current copy has nothing else to report, so his line is the holder alone.
    EXPECT_EQ(StatusOf(kim, "lease.txt"), "New; Blocked by ann\t1.0");

    // With -l Ann keeps the lock across the check-in, so 1.1 makes Joe's copy out of date while
    // she still blocks it.
    CheckIn(ann, "lease.txt", "rent 950\n", {"-l"});
    EXPECT_EQ(StockLocker("lease.txt"), "ann");
    EXPECT_EQ(StatusOf(joe, "lease.txt"), "Updated; Blocked by ann\t1.1");
    EXPECT_EQ(StatusOf(ann, "lease.txt"), "Locked\t1.1");
    kim.Do({"checkout", "lease.txt"});
    kim.Write("lease.txt", "rent 950, heating included\n");
    EXPECT_EQ(StatusOf(kim, "lease.txt"), "Modified (Unlocked); Blocked by ann\t1.1");
    EXPECT_THAT(kim.Refused({"lock", "lease.txt"}), testing::HasSubstr("Blocked by ann"));

    // Releasing the lock takes away only the holder's part; the states of both copies stay as they
    // were.
    ann.Do({"unlock", "lease.txt"});
    EXPECT_EQ(StatusOf(joe, "lease.txt"), "Updated\t1.1");
    EXPECT_EQ(StatusOf(kim, "lease.txt"), "Modified (Unlocked)\t1.1");
    ExpectEveryRevision(kim, "lease.txt");
}

TEST_F(LockHolder, IsNamedWhileABranchIsMergedAndRefusesRenameAndRemoval) {
    Start("exclusive");
    ann.Write("plan.txt", "a\n-\nb\n");
    ann.Do({"add", "plan.txt"});
    Note("plan.txt", "1.0", "a\n-\nb\n");
    kim.Do({"checkout", "plan.txt"});
    kim.Do({"lock", "plan.txt"});
    EXPECT_THAT(ann.Refused({"rename", "plan.txt", "draft.txt"}), testing::HasSubstr("Blocked by kim"));
    EXPECT_THAT(ann.Refused({"remove", "plan.txt"}), testing::HasSubstr("Blocked by kim"));

    // Kim's lock is on the trunk, so Ann can lock the same document on the branch.
    ann.Do({"branch", "Draft"});
    ann.Do({"switch", "Draft"});
    ann.Do({"lock", "plan.txt"});
    // Ann changes only the first line and Kim, later, only the third. The "-" between them keeps
    // the edits apart, so both merges succeed and end in "A\n-\nB\n".
    CheckIn(ann, "plan.txt", "A\n-\nb\n");
    Note("plan.txt", "1.0.1.0", "a\n-\nb\n");
    ann.Do({"switch", "trunk"});
    EXPECT_EQ(ann.Do({"merge", "-b", "Draft", "plan.txt"}), "plan.txt: merged 1.0.1.1\n");
    // The merge changes Ann's work file and makes no revision: the trunk stays at 1.0 and Kim's
    // lock still stands.
    EXPECT_EQ(StatusOf(ann, "plan.txt"), "Modified (Unlocked); Blocked by kim\t1.0");

    // This check-in has no -l, so Kim's lock ends with it and no holder is named from here on.
    CheckIn(kim, "plan.txt", "a\n-\nB\n");
    EXPECT_EQ(StatusOf(ann, "plan.txt"), "Updated; edited\t1.1");
    EXPECT_EQ(ann.Do({"merge", "plan.txt"}), "plan.txt: merged 1.1\n");
    CheckIn(ann, "plan.txt", "A\n-\nB\n");
    EXPECT_EQ(StatusOf(joe, "plan.txt"), "New\t1.2");
    ExpectEveryRevision(joe, "plan.txt");
}

TEST_F(LockHolder, IsNamedOnTheBranchWhereTheLockIsAndNowhereElse) {
    Start("exclusive");
    ann.Write("plan.txt", "a\n");
    ann.Do({"add", "plan.txt"});
    Note("plan.txt", "1.0", "a\n");
    ann.Do({"branch", "Draft"});
    // Kim stays on the trunk, as the one who must not see Ann's lock.
    for (const Desk* desk : {&ann, &joe}) desk->Do({"switch", "Draft"});
    ann.Do({"lock", "plan.txt"});
    EXPECT_EQ(StatusOf(joe, "plan.txt"), "Blocked by ann\t1.0.1.0");
    EXPECT_EQ(StatusOf(ann, "plan.txt"), "Locked\t1.0.1.0");
    EXPECT_EQ(StatusOf(kim, "plan.txt"), "New\t1.0");

    ann.Write("plan.txt", "A\n");
    EXPECT_EQ(ann.Do({"checkin", "-l", "-m", "draft", "plan.txt"}), "plan.txt: checked in as 1.0.1.1\n");
    Note("plan.txt", "1.0.1.0", "a\n");
    Note("plan.txt", "1.0.1.1", "A\n");
    EXPECT_EQ(StatusOf(joe, "plan.txt"), "Updated; Blocked by ann\t1.0.1.1");
    EXPECT_EQ(StatusOf(ann, "plan.txt"), "Locked\t1.0.1.1");
    kim.Do({"checkout", "plan.txt"});
    // The newer revision on the branch does not make a trunk copy out of date.
    EXPECT_EQ(StatusOf(kim, "plan.txt"), "Archived\t1.0");
    EXPECT_EQ(kim.Do({"lock", "plan.txt"}), "plan.txt: locked 1.0\n");
    EXPECT_EQ(StatusOf(ann, "plan.txt"), "Locked\t1.0.1.1");
    ExpectEveryRevision(kim, "plan.txt");
}

// A lock file of another program whose time lies ahead, as a clock set wrong elsewhere makes it, is not five minutes
// old before five minutes after that time; the refusal says so, and not that it was made a moment ago.
TEST_F(LockHolder, AStockLockFileDatedAheadIsSaidToLieAhead) {
    Start("exclusive");
    ann.Write("plan.txt", "rent 900\n");
    ann.Do({"add", "plan.txt"});
    const std::string lockFile = (std::filesystem::path(Archive("plan.txt")).parent_path() / ",plan.txt,").string();
    std::ofstream(lockFile).close();
    // The time is set after the file is closed, since creating it stamps it with the present. The
    // 100 seconds leave room for the time to lie ahead still when Joe's command runs.
    std::filesystem::last_write_time(lockFile,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(100));
    // The time is read back in whole seconds, as the file system holds it: one stored as 12:01:40
    // makes the lock due at 12:06:40.
    struct stat made {};
    ASSERT_EQ(stat(lockFile.c_str(), &made), 0);
    const std::time_t due = made.st_mtime + 300;
    std::array<char, 16> text{};
    std::tm local{};
    localtime_r(&due, &local);
    // strftime returns the length without the closing null, here 8, which is just what the string
    // takes from the buffer.
    const std::string dueText(text.data(), std::strftime(text.data(), text.size(), "%H:%M:%S", &local));

    const Said refused = joe.Apart({"lock", "plan.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, testing::HasSubstr(Concat("seconds ahead of this computer's clock, and is taken over at ",
                                                       dueText, ", five minutes after that time")))
        << refused;
    EXPECT_THAT(refused.err, testing::Not(testing::HasSubstr(" ago")));
    EXPECT_EQ(StockLocker("plan.txt"), "");
}

}  // namespace
}  // namespace orvane::test
