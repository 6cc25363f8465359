// An old revision in the work folder: out of date while nobody touches it, and never a way to undo the work of others.

#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

using OldRevisions = ThreeWorkstations;

constexpr std::string_view Older = "has changes, but revision 1.1 is newer than what they were made to";

class OldRevisionInEachMode : public ThreeWorkstations, public testing::WithParamInterface<const char*> {};

TEST_P(OldRevisionInEachMode, IsOutOfDateUntilLockBringsTheHead) {
    Start(GetParam());
    ann.Write("lease.txt", "rent 900\n");
    ann.Write("logo.png", RandomBytes(3000, 1));
    ann.Do({"add", "."});
    Note("lease.txt", "1.0", "rent 900\n");
    Note("logo.png", "1.0", RandomBytes(3000, 1));
    for (const char* name : {"lease.txt", "logo.png"}) ann.Do({"lock", name});
    CheckIn(ann, "lease.txt", "rent 950\n");
    CheckIn(ann, "logo.png", RandomBytes(3000, 2));

    for (const std::string name : {"lease.txt", "logo.png"}) {
        SCOPED_TRACE(name);
        joe.Do({"checkout", name});
        EXPECT_EQ(joe.Do({"checkout", "-r", "1.0", name}), name + ": checked out 1.0\n");
        EXPECT_TRUE(joe.Read(name) == Retrieved(kim, name, "1.0"));
        EXPECT_EQ(StatusOf(joe, name), "Updated\t1.1");
        EXPECT_EQ(joe.Do({"lock", name}), name + ": locked 1.1\n");
        EXPECT_TRUE(joe.Read(name) == Retrieved(kim, name, "1.1"));
        EXPECT_EQ(joe.Do({"checkin", "-m", "note", name}), name + ": unchanged\n");
        EXPECT_EQ(StockRevisions(name), (std::vector<std::string>{"1.1", "1.0"}));
        EXPECT_EQ(StockLocker(name), "");
    }
    ExpectEveryRevision(kim, "lease.txt");
    ExpectEveryRevision(kim, "logo.png", false);
}

TEST_P(OldRevisionInEachMode, EditedItIsUpdatedAndEditedUntilMerged) {
    Start(GetParam());
    ann.Write("lease.txt", "rent 900\n-\none year\n");
    ann.Do({"add", "lease.txt"});
    Note("lease.txt", "1.0", "rent 900\n-\none year\n");
    ann.Do({"lock", "lease.txt"});
    CheckIn(ann, "lease.txt", "rent 950\n-\none year\n");

    joe.Do({"checkout", "-r", "1.0", "lease.txt"});
    joe.Write("lease.txt", "rent 900\n-\ntwo years\n");
    EXPECT_EQ(joe.Do({"status"}), "Updated; edited\t1.1\tlease.txt\n");
    EXPECT_THAT(joe.Refused({"lock", "lease.txt"}), HasSubstr(Older));
    EXPECT_EQ(joe.Do({"merge", "lease.txt"}), "lease.txt: merged 1.1\n");
    EXPECT_EQ(StatusOf(joe, "lease.txt"), "Modified (Unlocked)\t1.1");
    ExpectEveryRevision(kim, "lease.txt");
}

INSTANTIATE_TEST_SUITE_P(Modes, OldRevisionInEachMode, testing::Values("single", "exclusive", "concurrent"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(OldRevisions, EditsMadeToAnOldRevisionAreRefusedAtLockAndCheckIn) {
    Start("exclusive");
    const std::string first = "rent 900\n-\none year\n";
    const std::string edited = "rent 900\n-\ntwo years\n";
    ann.Write("lease.txt", first);
    ann.Do({"add", "lease.txt"});
    Note("lease.txt", "1.0", first);
    CheckIn(ann, "lease.txt", "rent 950\n-\none year\n");

    // Once without the lock, once with the lock taken before the old revision came.
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        joe.Do({"checkout", "-f", locked ? "-l" : "-f", "lease.txt"});
        joe.Do({"checkout", "-r", "1.0", "lease.txt"});
        joe.Write("lease.txt", edited);
        EXPECT_THAT(joe.Refused({"lock", "lease.txt"}), HasSubstr(Older));
        EXPECT_THAT(joe.Refused({"checkin", "-m", "note", "lease.txt"}), HasSubstr(Older));
        EXPECT_EQ(joe.Read("lease.txt"), edited);
        EXPECT_EQ(StockLocker("lease.txt"), locked ? "joe" : "");
        EXPECT_EQ(StockRevisions("lease.txt"), (std::vector<std::string>{"1.1", "1.0"}));
    }
    // Merging the edits into the head is the way on.
    EXPECT_EQ(joe.Do({"merge", "lease.txt"}), "lease.txt: merged 1.1\n");
    EXPECT_EQ(joe.Read("lease.txt"), "rent 950\n-\ntwo years\n");
    EXPECT_EQ(joe.Do({"checkin", "-m", "two years", "lease.txt"}), "lease.txt: checked in as 1.2\n");
    Note("lease.txt", "1.2", "rent 950\n-\ntwo years\n");
    ExpectEveryRevision(kim, "lease.txt");
}

// Whatever verb meets an old revision that nobody touched, it acts as on any out-of-date copy, and nothing of the
// head is undone.
TEST_F(OldRevisions, EachVerbTakesAnUntouchedOldRevisionForOutOfDate) {
    struct Row {
        Desk::Words words;   ///< What Joe does; FILE stands for the file's name.
        bool locked;         ///< Joe took the lock before the old revision came.
        std::string holds;   ///< What the file then holds.
        std::string status;  ///< Its status, without the head revision.
        bool refused = false;
    };
    Start("exclusive");
    const std::vector<Row> rows = {
        {{"checkout", "FILE"}, false, "rent 950\n", "Archived"},
        {{"checkout", "-f", "FILE"}, false, "rent 950\n", "Archived"},
        {{"merge", "FILE"}, false, "rent 950\n", "Archived"},
        // It would undo the revision since, so the check-in refuses it and keeps the lock.
        {{"checkin", "-m", "none", "FILE"}, true, "rent 900\n", "Updated", true},
        {{"unlock", "FILE"}, true, "rent 900\n", "Updated"},
        {{"rename", "FILE", "renamed-FILE"}, false, "rent 950\n", "Archived"},
        // The file has to be there when the branch is made.
        {{"switch", "Renewal"}, false, "rent 950\n", "Archived"},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words.front());
        const std::string name = Concat("lease", std::to_string(++number), ".txt");
        ann.Write(name, "rent 900\n");
        ann.Do({"add", name});
        ann.Do({"lock", name});
        CheckIn(ann, name, "rent 950\n");
        joe.Do({"checkout", row.locked ? "-l" : "-f", name});
        joe.Do({"checkout", "-r", "1.0", name});
        if (row.words.front() == "switch") ann.Do({"branch", "Renewal"});

        Desk::Words words = row.words;
        for (std::string& word : words) word = ReplaceAll(word, "FILE", name);
        if (row.refused) {
            EXPECT_THAT(joe.Refused(words), HasSubstr(Older));
        } else {
            joe.Do(words);
        }
        const std::string file = row.words.front() == "rename" ? words.back() : name;
        EXPECT_EQ(joe.Read(file), row.holds);
        EXPECT_THAT(StatusOf(joe, file), testing::StartsWith(row.status + "\t"));
        EXPECT_EQ(StockLocker(file), row.refused ? "joe" : "");
        EXPECT_EQ(StockCo(file, ""), "rent 950\n");
    }
    // Removal records the head's text, not the old one's.
    joe.Do({"switch", "trunk"});
    const std::string name = "lease-removed.txt";
    ann.Write(name, "rent 900\n");
    ann.Do({"add", name});
    ann.Do({"lock", name});
    CheckIn(ann, name, "rent 950\n");
    joe.Do({"checkout", "-r", "1.0", name});
    EXPECT_EQ(joe.Do({"remove", name}), name + ": removed\n");
    EXPECT_EQ(StockCo(name, "1.2"), "rent 950\n");
    EXPECT_EQ(joe.Do({"add", name}), name + ": restored as 1.3\n");
    EXPECT_EQ(joe.Read(name), "rent 950\n");
    EXPECT_EQ(StatusOf(joe, name), "Archived\t1.3");
    EXPECT_EQ(StatusOf(ann, name), "Archived\t1.3");
}

}  // namespace
}  // namespace orvane::test
