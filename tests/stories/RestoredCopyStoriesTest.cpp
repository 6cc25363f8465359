// A work file put back from a backup, with its old bytes and its old time, holds an older revision: it is out of date,
// and never goes in over the revisions since without the user saying so.

#include <chrono>
#include <filesystem>

#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

using testing::HasSubstr;

constexpr std::string_view Older = "has changes, but revision 1.1 is newer than what they were made to";
constexpr std::string_view OnPurpose = "or store them over it with 'checkin -f'";

/// When the backup was made: yesterday, or in the very second that the check-out it replaces gave its copy, as where
/// the revision backed up and the one checked out since were checked in within one second.
enum class Made { Yesterday, ThatSecond };

/// `cp -a` of a work file, into the backup folder or back from it.
void CopyKeepingTime(const std::string& from, const std::string& to) {
    const ProcessResult result = RunProgram({.program = "cp", .arguments = {"-a", from, to}, .errorsToOutput = true});
    ASSERT_TRUE(result.Succeeded()) << result.output;
}

class RestoredCopy : public ThreeWorkstations, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Start(GetParam());
        ann.Write("lease.txt", "rent 900\n");
        ann.Write("logo.png", RandomBytes(3000, 1));
        ann.Write("offer.docx", OfficeDocuments::Version("docx", 0));
        ann.Do({"add", "."});
        for (const std::string& name : names) Note(name, "1.0", ann.Read(name));
        backup = repository.HostPath("backup");
        fs::create_directories(backup);
    }

    /// A backup of yesterday's check-out: the copy has the time that the check-out gave it then.
    void BackUp(const Desk& desk, const std::string& name) const {
        const std::string copy = Concat(backup, "/", name);
        CopyKeepingTime(OnHost(desk.Path(name)), copy);
        fs::last_write_time(copy, fs::last_write_time(copy) - std::chrono::hours(24));
    }
    void Restore(const Desk& desk, const std::string& name, Made made = Made::Yesterday) const {
        const std::string copy = Concat(backup, "/", name);
        if (made == Made::ThatSecond) fs::last_write_time(copy, fs::last_write_time(OnHost(desk.Path(name))));
        CopyKeepingTime(copy, OnHost(desk.Path(name)));
    }
    /// Joe backs up his check-out of each, and then Ann checks in her next revision of each.
    void JoeBacksUpAndAnnChecksIn() {
        for (const std::string& name : names) {
            joe.Do({"checkout", name});
            BackUp(joe, name);
        }
        AnnChecksIn();
    }
    /// Ann's next revision of each.
    void AnnChecksIn() {
        for (const std::string& name : names) ann.Do({"lock", name});
        CheckIn(ann, "lease.txt", "rent 950\n");
        CheckIn(ann, "logo.png", RandomBytes(3000, 2));
        CheckIn(ann, "offer.docx", OfficeDocuments::Version("docx", 1));
    }
    void ExpectOnlyAnnsRevisions() {
        for (const std::string& name : names) {
            EXPECT_EQ(StockRevisions(name), (std::vector<std::string>{"1.1", "1.0"})) << name;
        }
        ExpectEveryRevision(kim, "lease.txt");
        ExpectEveryRevision(kim, "logo.png", false);
    }

    /// Joe checks out Ann's revision and puts his backup back; it is out of date, and never goes in over hers.
    void JoeRestoresHisBackup(Made made) {
        JoeBacksUpAndAnnChecksIn();
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            joe.Do({"checkout", name});
            Restore(joe, name, made);
            EXPECT_EQ(StatusOf(joe, name), "Updated\t1.1");
            EXPECT_EQ(joe.Do({"lock", name}), name + ": locked 1.1\n");
            EXPECT_TRUE(joe.Read(name) == Retrieved(kim, name, "1.1"));
            EXPECT_EQ(StatusOf(joe, name), "Locked\t1.1");

            // Put back once more under the lock, the check-in refuses it and says how it could go in all the same.
            Restore(joe, name, made);
            EXPECT_EQ(StatusOf(joe, name), "Updated\t1.1");
            const std::string refused = joe.Refused({"checkin", "-m", "restored", name});
            EXPECT_THAT(refused, HasSubstr(Older));
            // What Orvane cannot merge is merged by hand, and stored in the same way.
            EXPECT_THAT(refused, HasSubstr(name == "lease.txt" ? OnPurpose : "store the result with 'checkin -f'"));
            EXPECT_TRUE(joe.Read(name) == Content(FromHostPath(Concat(backup, "/", name))));
            EXPECT_EQ(StockLocker(name), "joe");
            joe.Do({"checkout", "-f", name});
            joe.Do({"unlock", name});
        }
        ExpectOnlyAnnsRevisions();
    }

    const std::vector<std::string> names = {"lease.txt", "logo.png", "offer.docx"};
    std::string backup;
};

TEST_P(RestoredCopy, IsOutOfDateAndLockBringsTheHead) {
    JoeRestoresHisBackup(Made::Yesterday);
}

// The copy that the check-out made and the backup have one time; only the stamp of the file tells them apart.
TEST_P(RestoredCopy, MadeInTheSecondOfTheCheckOutItReplacesIsOutOfDateAsWell) {
    JoeRestoresHisBackup(Made::ThatSecond);
}

TEST_P(RestoredCopy, AnOldRevisionCheckedOutUnderTheLockIsNoEditOfTheHead) {
    AnnChecksIn();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        joe.Do({"checkout", "-l", "-r", "1.0", name});
        EXPECT_EQ(StockLocker(name), "joe");
        EXPECT_EQ(StatusOf(joe, name), "Updated\t1.1");
        const std::string refused = joe.Refused({"checkin", "-m", "old", name});
        EXPECT_THAT(refused, HasSubstr(Older));
        EXPECT_EQ(StockLocker(name), "joe");
        EXPECT_EQ(joe.Do({"lock", name}), name + ": locked 1.1\n");
        EXPECT_TRUE(joe.Read(name) == Retrieved(kim, name, "1.1"));
        EXPECT_EQ(joe.Do({"checkin", "-m", "none", name}), name + ": unchanged\n");
        EXPECT_EQ(StockLocker(name), "");
    }
    ExpectOnlyAnnsRevisions();
}

TEST_P(RestoredCopy, GoesInOnPurposeAsDoesAnEditBackToAnOldText) {
    JoeBacksUpAndAnnChecksIn();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string old = Retrieved(kim, name, "1.0");
        // Joe restores the old text with its old time, and says that it is to go in.
        joe.Do({"checkout", name});
        Restore(joe, name);
        EXPECT_EQ(joe.Do({"checkin", "-f", "-m", "back to 1.0", name}), name + ": checked in as 1.2\n");
        Note(name, "1.2", old);
        EXPECT_EQ(StockLocker(name), "");

        // Ann edits the head back to the old text herself, after a check-out of the head: an edit like any other.
        ann.Do({"checkout", "-l", name});
        ann.Write(name, Retrieved(kim, name, "1.1"));
        EXPECT_EQ(ann.Do({"checkin", "-m", "as in 1.1", name}), name + ": checked in as 1.3\n");
        Note(name, "1.3", Retrieved(kim, name, "1.1"));
    }
    ExpectEveryRevision(kim, "lease.txt");
    ExpectEveryRevision(kim, "logo.png", false);
    EXPECT_TRUE(StockCo("lease.txt", "1.2") == "rent 900\n");
}

INSTANTIATE_TEST_SUITE_P(Modes, RestoredCopy, testing::Values("exclusive", "single", "concurrent"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace orvane::test
