// What a file remembers, and when that spares it a look.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "orvcore/core/merge/MergeInfo.h"
#include "platform/CArchive.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t Current = RCSSetup::BuildToArcVer(RCSSetup::CurrentBuild());

/// The end of a record that has seen one copy, of 1.0: the archive name's checksum, a count, the revision, the size
/// and the digest.
constexpr std::size_t OneSeenCopy =
    sizeof(std::uint32_t) + sizeof(std::uint16_t) + (1 + 3) + 2 * sizeof(std::uint32_t) + (1 + SeenCopy::Digits);

std::string Saved(RCSFile& file) {
    CArchive archive = CArchive::Storing();
    file.Serialize(archive, Current);
    return archive.Bytes();
}

void Load(RCSFile& file, std::string record, std::uint32_t version = Current) {
    CArchive archive = CArchive::Loading(std::move(record));
    file.Serialize(archive, version);
    EXPECT_EQ(archive.Remaining(), 0U);
}

using StatusAndRecords = TwoWorkstations;

TEST_F(StatusAndRecords, ReloadedRecordsAskTheRunnerNothingUntilAFileChanges) {
    const std::vector<std::string> names{"archived.txt", "blocked.txt", "modified.txt", "updated.txt", "loose.txt"};
    for (std::size_t index = 0; index < 4; ++index) ann.Add(names[index], "one\r\n");
    joe.Lock("blocked.txt");
    joe.CheckIn("updated.txt", "two\r\n");
    ann.Lock("modified.txt");
    for (const char* name : {"modified.txt", "loose.txt"}) ann.Write(name, "edited\r\n");
    const auto statuses = [&] {
        std::vector<std::string> texts;
        texts.reserve(names.size());
        for (const std::string& name : names) texts.push_back(ann.Status(name));
        return texts;
    };
    clock.Advance(2s);
    const std::vector<std::string> before = statuses();
    EXPECT_THAT(before, ElementsAre("Archived", "Blocked by joe", "Modified", "Updated", "Not In Archive"));

    repository.Restart();
    RunnerLog runner;
    EXPECT_EQ(statuses(), before);
    EXPECT_THAT(runner.Take(), IsEmpty());

    ann.Write("archived.txt", "two\r\n");
    files::Touch(TestRepository::Work("archived.txt"));
    EXPECT_EQ(statuses().front(), "Modified (Unlocked)");
    EXPECT_THAT(runner.Take(), ElementsAre("cmp"));
}

// Cut short or put back from a copy, an archive can keep its time; its size then tells the record that it changed.
TEST_F(StatusAndRecords, AReloadedRecordDoesNotVouchForAnArchiveOfAnotherSizeWithItsTime) {
    ann.Add("plan.txt", "one\r\ntwo\r\n");
    clock.Advance(2s);
    ASSERT_EQ(ann.Status("plan.txt"), "Archived");
    const std::string archive = Archive("plan.txt");
    const std::string whole = Content(archive);
    const std::time_t time = files::ModifiedTime(archive);
    files::SetReadOnly(archive, false);
    Put(archive, whole.substr(0, whole.size() / 2));
    files::SetModifiedTime(archive, time);

    repository.Restart();
    EXPECT_EQ(ann.Status("plan.txt"), "Unknown");
}

TEST_F(StatusAndRecords, AnEditWithTheTimeOfTheCachedCopyIsStillAnEdit) {
    clock.StopAt(std::time(nullptr) - 1);  // However slow the machine, the second of the fetch is not yet over.
    ann.Add("plan.txt", "one\r\n");
    const std::time_t copyTime = files::ModifiedTime(ann.Open("plan.txt").GetHeadRevision());
    ann.Write("plan.txt", "two\r\n");
    files::SetModifiedTime(TestRepository::Work("plan.txt"), copyTime);
    clock.Advance(10s);
    EXPECT_EQ(ann.Status("plan.txt"), "Modified (Unlocked)");
    ann.Lock("plan.txt");
    EXPECT_EQ(ann.Status("plan.txt"), "Modified");
}

// A copy of an older revision that nothing has touched since it was proven to hold it is told by its record alone; one
// that was edited within the second in which it was last found whole is compared with its revision.
TEST_F(StatusAndRecords, AnUntouchedCopyOfAnOlderRevisionIsToldByItsRecordButNotOneEditedInTheSecondItWasSeen) {
    clock.StopAt(std::time(nullptr) + 5);
    ann.Add("plan.txt", "one\r\n");
    joe.Retrieve("plan.txt");
    clock.Advance(10s);
    EXPECT_EQ(joe.Status("plan.txt"), "Archived");
    ann.CheckIn("plan.txt", "two\r\n");
    EXPECT_EQ(joe.Status("plan.txt"), "Updated");
    joe.SaveAndReload();
    {
        RCSFile& copy = joe.Open("plan.txt");
        EXPECT_EQ(copy.GetStatus(), "Updated");
        RunnerLog runner;
        EXPECT_FALSE(copy.WorkFileHasEdits());
        EXPECT_THAT(runner.Take(), IsEmpty());
    }
    joe.Write("plan.txt", "one, and more\r\n");
    EXPECT_TRUE(joe.Open("plan.txt").WorkFileHasEdits());

    // Joe checks in a file whose time is the second of the check-in, and edits it again within it, keeping the size.
    ann.Add("memo.txt", "one\r\n");
    joe.Lock("memo.txt");
    joe.Write("memo.txt", "mine\r\n");
    const std::string work = TestRepository::Work("memo.txt");
    const std::time_t second = Now();
    files::SetModifiedTime(work, second);
    ASSERT_EQ(joe.Open("memo.txt").CheckIn({}), Success);
    joe.Write("memo.txt", "mind\r\n");
    files::SetModifiedTime(work, second);
    clock.Advance(10s);
    ann.CheckIn("memo.txt", "three\r\n");
    EXPECT_EQ(joe.Status("memo.txt"), "Updated");
    joe.SaveAndReload();
    EXPECT_TRUE(joe.Open("memo.txt").WorkFileHasEdits());
    EXPECT_EQ(joe.Read("memo.txt"), "mind\r\n");
}

// A copy or a sync that puts a file of its own in place as the check-out writes it keeps that file's older time.
TEST_F(StatusAndRecords, AFilePutInPlaceOfACheckOutWithAnOlderTimeIsAnEdit) {
    ann.Add("plan.txt", "one\r\n");
    // An archive changed in this second would be read again anyway.
    files::SetModifiedTime(Archive("plan.txt"), files::ModifiedTime(Archive("plan.txt")) - 60);
    RCSFile& file = ann.Open("plan.txt");
    ASSERT_EQ(file.GetStatus(), "Archived");

    const DiskFault copy([](FileChange change, std::string_view hostPath) {
        if (change != FileChange::Rename || !hostPath.ends_with("/plan.txt")) return false;
        // What is about to be put in place is taken over by the other program's file.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(hostPath).parent_path())) {
            if (!entry.path().filename().string().starts_with(".orvane")) continue;
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "kept elsewhere\r\n";
            std::filesystem::last_write_time(entry.path(), entry.last_write_time() - std::chrono::hours(1));
        }
        return false;
    });
    ASSERT_EQ(file.CheckOut({}), Success);
    EXPECT_EQ(ann.Read("plan.txt"), "kept elsewhere\r\n");
    EXPECT_EQ(ann.Status("plan.txt"), "Modified (Unlocked)");
}

TEST_F(StatusAndRecords, AFileOfUnknownOriginIsJudgedByItsTimeAndMode) {
    ann.Add("plan.txt", "one\r\n");
    ann.Write("plan.txt", "other\r\n");
    const std::string work = TestRepository::Work("plan.txt");
    const auto statusOf = [&](std::time_t age, bool readOnly) {
        files::SetModifiedTime(work, Now() - age);
        files::SetReadOnly(work, readOnly);
        RCSFile file(work);
        file.UpdateStatus(false);
        return file.GetStatus();
    };
    EXPECT_EQ(statusOf(0, false), "Modified (Unlocked)");
    EXPECT_EQ(statusOf(0, true), "Updated");
    EXPECT_EQ(statusOf(60, false), "Updated");
}

TEST_F(StatusAndRecords, ACachedCopyThatWasTamperedWithIsFetchedAgain) {
    ann.Add("plan.txt", "one\r\n");
    const std::string copy = ann.Open("plan.txt").GetHeadRevision();
    Put(copy, "tampered");
    files::SetModifiedTime(copy, Now() + 60);
    ann.Retrieve("plan.txt");
    EXPECT_EQ(ann.Read("plan.txt"), "one\r\n");
}

TEST_F(StatusAndRecords, ACachedCopyCutShortWithItsTimeKeptIsFetchedAgain) {
    ann.Add("plan.txt", "one\r\ntwo\r\n");
    for (const std::string_view cut : {"", "one\n"}) {
        const std::string copy = ann.Open("plan.txt").GetHeadRevision();
        const std::time_t time = files::ModifiedTime(copy);
        files::SetReadOnly(copy, false);
        Put(copy, cut);
        files::SetReadOnly(copy, true);
        files::SetModifiedTime(copy, time);
        RCSFile& plan = ann.Open("plan.txt");
        EXPECT_FALSE(plan.WorkFileHasEdits()) << cut.size();
        EXPECT_EQ(Content(plan.GetHeadRevision()), ann.Read("plan.txt")) << cut.size();
    }
}

TEST_F(StatusAndRecords, AProjectWithoutCachedCopiesLeavesNoneBehind) {
    Configure([](ProjectPrm& prm) {
        prm.cacheHeadRevision = false;
        prm.infoCacheTimeout = 0;
    });
    // The cache of the workstation that acted last.
    const auto copies = [] { return files::Find(RCSSetup::GetCacheDir(), "*.txt"); };
    // Whether the second of a change is over when the status is taken decides whether the text is looked at again.
    // Neither way may keep a copy.
    for (const std::chrono::seconds later : {0s, 10s}) {
        clock.Advance(later);
        const std::string name = later == 0s ? "plan.txt" : "later.txt";
        ann.Add(name, "one\r\n");
        EXPECT_THAT(copies(), IsEmpty()) << "add, " << later.count();
        ann.CheckIn(name, "two\r\n");
        EXPECT_THAT(copies(), IsEmpty()) << "check-in, " << later.count();
        joe.Retrieve(name);
        EXPECT_THAT(copies(), IsEmpty()) << "fetch, " << later.count();
        for (Workstation* station : {&joe, &ann}) {
            EXPECT_EQ(station->Status(name), "Archived") << later.count();
            EXPECT_THAT(copies(), IsEmpty()) << "status, " << later.count();
        }
    }
}

TEST_F(StatusAndRecords, ARecordSurvivesARoundTripAndNoTruncationOfItIsBelieved) {
    ann.Add("plan.txt", "one\r\n");
    RCSFile& plan = ann.Open("plan.txt");
    plan.GetMergeRecords().branch.archiveTime = 7;
    plan.GetMergeRecords().branch.mergeBase = "1.4";
    const std::string record = Saved(plan);

    RCSFile restored;
    Load(restored, record);
    EXPECT_EQ(Saved(restored), record);
    EXPECT_EQ(restored.GetMergeRecords().branch.mergeBase, "1.4");
    // The cached copy's length and digest come last, and then the stamps of the archive, of the work file and of the
    // work file when it was last found to hold its revision, the work file's change time, and the copy of 1.0 seen
    // here. A record cut just before any of them reads as one written before it was kept: its copy is made again, its
    // archive read again or its work file compared, before it is believed.
    constexpr std::size_t Stamp = 2 * sizeof(std::uint32_t);
    const std::size_t changeTimed = record.size() - OneSeenCopy;
    const std::size_t sameStamped = changeTimed - Stamp;
    const std::size_t workStamped = sameStamped - Stamp;
    const std::size_t archiveStamped = workStamped - Stamp;
    const std::size_t sized = archiveStamped - Stamp;
    const std::size_t sealed = sized - (2 * sizeof(std::uint32_t) + 1 + 16);
    const std::vector<std::size_t> cuts = {sealed, sized, archiveStamped, workStamped, sameStamped, changeTimed};
    for (std::size_t length = 0; length < record.size(); ++length) {
        if (std::find(cuts.begin(), cuts.end(), length) != cuts.end()) continue;
        EXPECT_THROW(Load(restored, record.substr(0, length)), CArchiveException) << length;
    }
    for (const std::size_t length : cuts) {
        Load(restored, record.substr(0, length));
        EXPECT_NE(Saved(restored), record) << length;
    }
}

// An edited copy of an older revision whose time is put back has the time of its record, but not its stamp. A record
// saved before the stamps of the work file were kept vouches for no copy: the copy is compared once. Nor does one
// saved before the change time was kept apart.
TEST_F(StatusAndRecords, NoRecordVouchesForAnEditedCopyWhoseTimeIsPutBack) {
    constexpr std::size_t ChangeTime = OneSeenCopy + 2 * sizeof(std::uint32_t);
    constexpr std::size_t WorkStamps = 4 * sizeof(std::uint32_t) + ChangeTime;
    for (const std::size_t dropped : {std::size_t{0}, OneSeenCopy, ChangeTime, WorkStamps}) {
        const std::string name = "plan" + std::to_string(dropped) + ".txt";
        ann.Add(name, "one\r\n");
        joe.Retrieve(name);
        clock.Advance(2s);
        ASSERT_EQ(joe.Status(name), "Archived");
        ann.CheckIn(name, "two\r\n");
        clock.Advance(2s);
        ASSERT_EQ(joe.Status(name), "Updated");
        EXPECT_FALSE(joe.Open(name).WorkFileHasEdits()) << dropped;
        EXPECT_TRUE(joe.Open(name).WorkFileIsItsRevision()) << dropped;

        const std::string work = TestRepository::Work(name);
        const std::time_t time = files::ModifiedTime(work);
        joe.Write(name, "One\r\n");
        ASSERT_TRUE(files::SetModifiedTime(work, time));
        joe.SaveAndReload(dropped);
        EXPECT_EQ(joe.Status(name), "Updated") << dropped;
        EXPECT_TRUE(joe.Open(name).WorkFileHasEdits()) << dropped;
        EXPECT_FALSE(joe.Open(name).WorkFileIsItsRevision()) << dropped;
        EXPECT_EQ(joe.Read(name), "One\r\n");
    }
}

TEST_F(StatusAndRecords, ARecordOfAnOldBuildIsReadInItsOwnOrder) {
    CArchive old = CArchive::Storing();
    const auto numbers = [&old](std::initializer_list<int> values) {
        for (const int value : values) old.WriteInt(value);
    };
    const std::string precious = repository.Path("precious.txt");
    Put(precious, "not in the cache folder");
    old.WriteString(Archive("plan.txt"));
    numbers({2});
    old.WriteString("joe");
    numbers({1000, 0});
    old.WriteString(TestRepository::Work("plan.txt"));
    old.WriteString("1.4");
    numbers({2000, 2, 3000, 1, 3, 2000, 3000});
    old.WriteString(precious);
    old.WriteString("1.4");

    RCSFile file;
    Load(file, old.Bytes(), RCSSetup::BuildToArcVer(114));
    EXPECT_EQ(file.GetStatus(), "Blocked by joe");
    EXPECT_EQ(file.GetHeadRevNum(), "1.4");
    EXPECT_EQ(file.GetHeadRevisionState(), "Unknown");
    EXPECT_EQ(file.CheckedOutRevision(), "");
    EXPECT_EQ(file.GetCacheHeadName(true), precious);
    file.InvalidateCache();
    EXPECT_TRUE(files::Exists(precious));
}

TEST_F(StatusAndRecords, ARecordThatNamesAnotherFilesArchiveIsRefused) {
    for (const auto& [archive, fits] : {std::pair("PLAN.TXT", true), std::pair("other.txt", false)}) {
        RCSFile file(TestRepository::Work("plan.txt"), Archive(archive));
        file.ValidateCacheFile(true);
        EXPECT_EQ(file.ValidCacheFile(), fits);
    }
}

TEST_F(StatusAndRecords, WithoutABackEndTheStatusIsUnknownAndOperationsFail) {
    ann.Add("plan.txt", "one\r\n");
    TestRepository::Project().prm.SetRepositoryImplementation(RepositoryImplementation::TeamFoundation);
    RCSFile file(TestRepository::Work("plan.txt"));
    file.UpdateStatus(false);
    EXPECT_EQ(file.GetStatus(), "Unknown");
    for (const OperationReturnState result :
         {file.Create(), file.SetLock(true, true), file.CheckIn(), file.CheckOut(), file.RetrieveHeadRevision(),
          file.SoftDelete(true, {}), file.Rename(TestRepository::Work("b.txt"), true), file.SetDescription("x"),
          file.CreateBranch("1.0", "B", false)}) {
        EXPECT_EQ(result, Failure);
    }
    EXPECT_EQ(ann.Read("plan.txt"), "one\r\n");
}

TEST_F(StatusAndRecords, ACopyOutlivesItsSource) {
    ann.Add("plan.txt", "one\r\n");
    auto source = RCSFile::CreateRCSFile(TestRepository::Work("plan.txt"));
    source->UpdateStatus(false);
    RCSFile copy = *source;
    source.reset();
    EXPECT_EQ(copy.SetLock(true, true), Success);
    EXPECT_EQ(copy.GetStatus(), "Locked");
}

TEST_F(StatusAndRecords, AFileTakenForTextLearnsThatItsArchiveIsBinary) {
    RCSFile early(TestRepository::Work("logo.png"));
    early.SetBinary(false);
    RCSFile plain = early;
    Meanwhile([&] { joe.Add("logo.png", "picture"); });
    plain.UpdateStatus(false);
    EXPECT_EQ(plain.RetrieveHeadRevision(), Success);
    EXPECT_EQ(ann.Read("logo.png"), "picture");
}

TEST_F(StatusAndRecords, AFileTakenForBinaryLearnsThatItsArchiveIsText) {
    RCSFile early(TestRepository::Work("notes.txt"));
    early.SetBinary(true);
    RCSFile binary = early;
    Meanwhile([&] { joe.Add("notes.txt", "words"); });
    binary.UpdateStatus(false);
    EXPECT_EQ(binary.RetrieveHeadRevision(), Success);
    EXPECT_EQ(ann.Read("notes.txt"), "words");
}

}  // namespace
}  // namespace orvane::test
