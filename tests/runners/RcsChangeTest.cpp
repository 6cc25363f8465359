// The commands that change an archive or a work file.

#include <array>
#include <ctime>
#include <thread>

#include "platform/BuiltInProgram.h"
#include "platform/File.h"
#include "platform/Strings.h"
#include "runners/rcs/LockFile.h"
#include "tests/runners/RcsRunnerFixture.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TestClock.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::Not;

constexpr std::time_t March2004 = 1'078'488'000;  // 2004-03-05 12:00:00 UTC
constexpr std::time_t Day = 86'400;

TEST_F(RcsRunner, AHistoryBeginsWithOnePointZeroAndIsStoredWithLf) {
    Put(work, "one\n$Revision$\r\n");
    // The first number is 1.0, where the stock program would begin with 1.1. As the keyword is
    // expanded, the work file is written anew, and its bare LF becomes CR LF on the way.
    ASSERT_EQ(OnPair({"ci", "-q", "-u", "-mInitial revision", "-sExp", "-f", "-t-"}), 0);
    EXPECT_EQ(Content(work), "one\r\n$Revision: 1.0 $\r\n");
    EXPECT_TRUE(files::IsReadOnly(work));
    EXPECT_EQ(Stock({"co", "-p", "-ko"}), "one\n$Revision$\n");

    ASSERT_EQ(OnPair({"co", "-q", "-f", "-l"}), 0);
    EXPECT_FALSE(files::IsReadOnly(work));
    Commit("two\r\n");
    // Commit leaves its user holding the lock on the new revision, which is why tests can call it
    // twice in a row without locking in between.
    EXPECT_THAT(Stock({"log"}), HasSubstr("revision 1.1\tlocked by: ann"));
    EXPECT_EQ(Retrieve({"-r1.0", "-kk"}), "one\r\n$Revision$\r\n");
}

TEST_F(RcsRunner, ACheckInWithoutKeywordsLeavesTheWorkFileItsLineEnds) {
    Put(work, "one\ntwo\r\n");
    ASSERT_EQ(OnPair({"ci", "-q", "-l", "-mInitial revision", "-sExp", "-f", "-t-"}), 0);
    // With no keyword to expand, the mixed line ends stay on disk. The archive still gets LF
    // alone, so a later check-out returns CR LF on both lines.
    EXPECT_EQ(Content(work), "one\ntwo\r\n");
    EXPECT_FALSE(files::IsReadOnly(work));
    EXPECT_EQ(Stock({"co", "-p"}), "one\ntwo\n");
    EXPECT_EQ(Retrieve({}), "one\r\ntwo\r\n");
}

TEST_F(RcsRunner, EveryWorkFileComesBackAsItWasCheckedIn) {
    // The last one has a CR LF, and then CR CR LF, across the borders of the pieces in which files are streamed.
    const std::string filler(File::ChunkSize - 2, 'x');
    // In the last text the first CR is byte ChunkSize - 1 and its LF opens the second piece; the
    // two later CRs end that piece and their LF opens the third. The text with NUL bytes needs the
    // "s" suffix, or it would stop at the first of them, and its literal is split so that the "a"
    // is not read as part of the hex escape.
    const std::string texts[] = {"",
                                 "no line end",
                                 "a\rb\r\r\n\r\r\r\n\r",
                                 "\xff\xfe"
                                 "a\0\n\0\r\n"s,
                                 "@@@\r\n",
                                 filler + "x\r\n" + filler.substr(1) + "\r\r\n"};
    for (const std::string& text : texts) {
        Commit(text);
        EXPECT_TRUE(Content(work) == text);
        EXPECT_TRUE(Retrieve({}) == text);
        EXPECT_TRUE(Retrieve({"-l"}) == text);
    }
}

TEST_F(RcsRunner, ABinaryArchiveIsNeverConvertedOrExpanded) {
    ASSERT_EQ(OnPair({"rcs", "-q", "-i", "-t-", "-kb"}), 0);
    // An archive without revisions is readable and answers with an empty head number.
    EXPECT_EQ(Head().number, "");
    const std::string bytes = "$Id: x $\n\r\n";
    Commit(bytes);
    EXPECT_EQ(Head().number, "1.0");
    EXPECT_TRUE(Log().IsBinary());
    // The mode stored in the archive wins over the request: even "-kk" must leave "$Id: x $" and
    // the bare LF as they are.
    for (const std::string& copy : {Content(work), Stock({"co", "-p"}), Retrieve({}), Retrieve({"-l", "-kk"})}) {
        EXPECT_EQ(copy, bytes);
    }
}

TEST_F(RcsRunner, NamesAndCommentsArriveUnchanged) {
    // Quotes, blanks and line feeds must survive each joining and splitting of parameters, or
    // "-Oevil" would become an option of its own. "@" delimits strings in an archive, so it has to
    // be doubled there and restored on reading.
    const std::string comment = "-x \"' '\"-Oevil\"' $(a)\n\n@ \xe4";
    for (const std::string name : {"-l", "it's \"a\" b\nc.txt", "twice,v"}) {
        work = home.Path(name);
        archive = home.Path("repository\\" + name + suffix);
        Commit("first\r\n");
        Put(work, "second\r\n");
        ASSERT_EQ(OnPair({"ci", "-q", "-u", "-m" + comment}), 0) << name;
        EXPECT_THAT(Stock({"log"}), HasSubstr(comment));
        EXPECT_EQ(Retrieve({"-l"}), "second\r\n");
    }
}

TEST_F(RcsRunner, WorkFileAndArchiveNeedNotBeNamedAlike) {
    archive = home.Path("repository\\Other.TXT,V");
    Commit("text\r\n");
    EXPECT_EQ(Retrieve({"-l"}), "text\r\n");
    // The archive is the only file left in its folder, and the temporary folder is empty: nothing
    // stays behind under the work file's name.
    EXPECT_EQ(files::List(home.Path("repository"))->size(), 1U);
    EXPECT_THAT(*files::List("C:\\Temp"), testing::IsEmpty());
}

TEST_F(RcsRunner, AnEmptySuffixWorksOutsideAnRcsFolder) {
    suffix = "";
    // The stock program takes a file with an empty suffix for an archive only inside a folder
    // named RCS, and this one lies elsewhere.
    archive = home.Path("repository\\plan.txt");
    Commit("one\r\n");
    Commit("two\r\n");
    EXPECT_EQ(Retrieve({"-r1.0"}), "one\r\n");
    EXPECT_EQ(Head().locker, "ann");
}

TEST_F(RcsRunner, ALockIsNeverStolenButCanBeBroken) {
    Commit("text\r\n");
    // Locking, checking out with a lock and checking in must all fail for joe while ann holds the
    // revision. Only the explicit "rcs -u -M" below takes her lock away.
    EXPECT_NE(Lock("", "joe"), 0);
    EXPECT_NE(OnPair({"co", "-q", "-f", "-l"}, "joe"), 0);
    EXPECT_NE(OnPair({"ci", "-q", "-u", "-m<>", "-f"}, "joe"), 0);
    EXPECT_EQ(Head().locker, "ann");
    EXPECT_EQ(Run({"rcs", "-q", "-u", "-M", archive}, "joe"), 0);
    EXPECT_EQ(Head().locker, "");
}

TEST_F(RcsRunner, UsersRacingForALockLeaveExactlyOneHolder) {
    Commit("text\r\n");
    const std::array<std::string, 4> users{"ann", "joe", "kim", "lee"};
    for (int round = 0; round < 10; ++round) {
        // Frees the lock of whoever won the round before. Without this, the next round would start
        // with a holder, and no racer could win.
        ASSERT_EQ(Run({"rcs", "-q", "-u", "-M", archive}), 0);
        std::array<int, users.size()> statuses{};
        std::vector<std::thread> racers;
        for (std::size_t i = 0; i < users.size(); ++i)
            racers.emplace_back([&, i] { statuses[i] = Lock("", users[i]); });
        for (std::thread& racer : racers) racer.join();
        // This has to be an ASSERT: without a zero among the statuses, the search below would give
        // an index past the end of the users.
        ASSERT_EQ(std::ranges::count(statuses, 0), 1);
        EXPECT_THAT(Stock({"log"}),
                    HasSubstr("locked by: " + users[std::ranges::find(statuses, 0) - statuses.begin()]));
    }
}

TEST_F(RcsRunner, TheTrunkIsMeantEvenWhenTheUserHoldsALockOnABranch) {
    Commit("one\r\n");
    Commit("one\r\n", "1.0.1.0");
    ASSERT_EQ(Run({"rcs", "-q", "-NB_draft:1.0.1", archive}), 0);
    Commit("draft\r\n", "B_draft");
    // Without a revision, the stock "co -u" and "ci" go for the one that the caller has locked,
    // which here is on the branch. The runner must pick the trunk instead, so the check-in below
    // fails for want of a lock there.
    EXPECT_EQ(Retrieve({"-u"}), "one\r\n");
    EXPECT_NE(OnPair({"ci", "-q", "-u", "-m<>", "-f"}), 0);

    ASSERT_EQ(Lock(), 0);
    Commit("two\r\n");
    ASSERT_EQ(Run({"rcs", "-q", "-u", "-M", archive}), 0);
    EXPECT_EQ(Head().number + Head().locker, "1.1");
    EXPECT_EQ(Head("B_draft").number + Head("B_draft").locker, "1.0.1.1ann");
}

TEST_F(RcsRunner, ABranchCanGrowFromARevisionThatAnotherUserHolds) {
    Commit("one\r\n");
    // The lock on 1.0 guards only the next trunk revision. Joe starts a branch there, and both
    // locks then stand side by side.
    Commit("one\r\n", "1.0.1.0", "joe");
    EXPECT_EQ(Head().locker, "ann");
    EXPECT_EQ(Head("1.0.1").locker, "joe");
}

TEST_F(RcsRunner, EveryWriteLeavesSlotsForTheQuickLock) {
    const std::string slot = "\n" + std::string(64, ' ') + "\n";
    Commit("text\r\n");
    EXPECT_THAT(Content(archive), HasSubstr("\nlocks\n\tann:1.0" + slot));
    ASSERT_EQ(Run({"rcs", "-q", "-u", archive}), 0);
    EXPECT_TRUE(files::IsReadOnly(archive));

    std::string padded = Content(archive);
    const std::string entry = "\n\tjoe:1.0\n";
    // The entry takes the place of the slot's first ten bytes, its line feed and nine blanks, so
    // 55 blanks remain and the archive keeps its size. Both the reading of the head and a full
    // check-in must accept an archive changed like this.
    Put(archive, padded.replace(padded.find(slot), entry.size(), entry));
    EXPECT_EQ(Head().locker, "joe");
    Commit("more\r\n", "", "joe");
}

TEST_F(RcsRunner, AnotherWritersLockFileIsRespected) {
    TestClock clock;
    Commit("text\r\n");
    const std::string lockFile = rcs::LockFileName(archive, suffix);
    EXPECT_EQ(lockFile, home.Path("repository\\,plan.txt,"));
    Put(lockFile, "");
    EXPECT_NE(OnPair({"ci", "-q", "-u", "-m<>", "-f"}), 0);
    // The failed check-in must not clear away a lock file that it did not create.
    EXPECT_TRUE(files::Exists(lockFile));
}

TEST_F(RcsRunner, DatesAreLocalAndNeverRunBackwards) {
    const ScopedEnvironment zone("TZ", "EST5");
    // The C library takes up the changed TZ only through this call. In EST5 the first check-in is
    // at 07:00 on Friday and the second at 07:00 on Saturday.
    tzset();
    TestClock clock;
    clock.StopAt(March2004);
    Commit("friday\r\n");
    clock.StopAt(March2004 + Day);
    Commit("saturday\r\n");
    EXPECT_EQ(Retrieve({"-d2004.03.06.06.59.59"}), "friday\r\n");
    EXPECT_EQ(Retrieve({"-d2004.03.06.07.00.00"}), "saturday\r\n");
    EXPECT_EQ(Retrieve({"-d2004.03.06"}), "friday\r\n");

    for (const std::time_t fileTime : {March2004 - Day, March2004 + 2 * Day}) {
        files::SetModifiedTime(work, fileTime);
        ASSERT_EQ(OnPair({"ci", "-q", "-l", "-m<>", "-f", "-d", "-M"}), 0);
        // The file's time becomes the revision's date, but never one before the head's. The first
        // pass, a day too early, is raised to March2004 + Day; the second keeps its own time,
        // though that is ahead of the stopped clock.
        EXPECT_EQ(Head().date, std::max(fileTime, March2004 + Day));
        EXPECT_EQ(files::ModifiedTime(work), Head().date);
    }
    for (const char* way : {"-q", "-l"}) {
        Retrieve({"-r1.0", "-M", way});
        EXPECT_EQ(files::ModifiedTime(home.Path("output\\retrieved")), March2004);
    }
}

TEST_F(RcsRunner, AFailedCheckOutLeavesItsTargetAlone) {
    Commit("stored\r\n");
    Put(work, "edited\r\n");
    EXPECT_NE(OnPair({"co", "-q", "-f", "-r1.9"}), 0);
    EXPECT_NE(OnPair({"co", "-q", "-f", "-l", "-r1.9", "-O" + work}), 0);
    // The revision exists this time, but without "-f" the edited work file is in the way.
    EXPECT_NE(OnPair({"co", "-q"}), 0);
    // Lasts to the end of the test. Only writes fail, so the content can still be read below.
    const DiskFault full([](FileChange change, std::string_view) { return change == FileChange::Write; });
    EXPECT_NE(OnPair({"co", "-q", "-f"}), 0);
    EXPECT_EQ(Content(work), "edited\r\n");
}

TEST_F(RcsRunner, ACheckInReportsExactlyWhetherItsRevisionWasStored) {
    Commit("first\r\n");
    // Each pass lets one more change succeed before one fails, until a check-in gets by without
    // reaching the failing one. The start value of 1 only lets the first pass begin.
    for (int failing = 0, changes = 1; failing < changes; ++failing) {
        const std::string before = Head().number;
        const std::string text = Concat("$Id$ ", std::to_string(failing), "\r\n");
        Put(work, text);
        changes = 0;
        int status = 0;
        {
            const DiskFault fault([&](FileChange, std::string_view) { return changes++ == failing; });
            status = OnPair({"ci", "-q", "-l", "-m<>", "-f"});
        }
        // A failed check-in may have stopped right at the fault: if the change with index 2 fails,
        // the count is 3, and the loop would end there. The extra one makes sure that index 3 is
        // tried too.
        changes += status != 0;
        EXPECT_EQ(status == 0, Head().number != before) << failing;
        // Without its first three characters the text begins at the closing "$", so this holds
        // whether or not the keyword has been expanded.
        EXPECT_THAT(Content(work), testing::EndsWith(text.substr(3)));
        EXPECT_EQ(status == 0, Retrieve({"-kk"}) == text) << failing;
        // The failing change may have been the removal of the lock file, and a leftover one would
        // make the next check-in fail.
        files::Delete(rcs::LockFileName(archive, suffix));
    }
}

TEST_F(RcsRunner, APartArchiveTakesAnyRevisionOfItsPackageAndKeepsNoLock) {
    suffix = ",x";
    archive = home.Path("repository\\plan.txt,x");
    const Words revisions{"1.3.2.1", "1.4", "1.1.1.1.1.0", "1.3.2.2", "1.5"};
    // The order is not ascending, and branch points such as 1.3 are never checked in themselves.
    for (const std::string& revision : revisions) {
        const std::string user = revision.size() > 3 ? "joe" : "ann";
        Put(work, "$Id$ " + revision + "\r\n");
        Run({"rcs", "-q", "-l" + revision.substr(0, revision.rfind('.')), "-l", archive}, user);
        ASSERT_EQ(OnPair({"ci", "-q", "-u", "-m-", "-f" + revision, "-zLT", "-t-"}, user), 0) << revision;
        EXPECT_THAT(Stock({"log"}), Not(HasSubstr("locked by")));
    }
    const std::string part = home.Path("new\\folder\\plan.txt");
    for (const std::string& revision : revisions) {
        ASSERT_EQ(Run({"co", "-q", "-r" + revision, archive, part}), 0);
        EXPECT_EQ(Content(part), "$Id$ " + revision + "\r\n");
        // The next pass writes to the same path, and it replaces the now writable file without
        // "-f".
        files::SetReadOnly(part, false);
    }
}

TEST_F(RcsRunner, APartRevisionIsNeverDatedBeforeTheBranchPointsSuppliedForIt) {
    suffix = ",x";
    archive = home.Path("repository\\plan.txt,x");
    // The stock program dates the branch points by the host's clock, which a second may have moved on from ours.
    TestClock clock;
    clock.Advance(-std::chrono::minutes(1));
    for (const char* revision : {"1.2.1.1", "1.2.1.1.4.1"}) {
        Put(work, Concat(revision, "\r\n"));
        ASSERT_EQ(OnPair({"ci", "-q", "-u", "-m-", Concat("-f", revision), "-zLT", "-t-"}), 0) << revision;
        EXPECT_EQ(Retrieve({Concat("-r", revision)}), Concat(revision, "\r\n"));
    }
}

TEST_F(RcsRunner, AnswersAsAProgramAndAsAnAutomationObject) {
    rcs::RegisterRunner();
    Commit("text\r\n");
    // The words after the archive are the output file, the user and the suffix. The bad calls
    // below lack some of these, name a command that is not served, or are empty.
    const std::string report = JoinParameters({"rlog", "-zLT", archive, home.Path("report"), "ann", suffix});
    EXPECT_EQ(SpawnProgram("C:\\System\\gnu.exe", report, true), 0);
    EXPECT_THAT(Content(home.Path("report")), HasSubstr("head: 1.0\r\n"));
    const auto server = CreateObject<ProgramServer>(rcs::AutomationId);
    EXPECT_EQ(server->Run(report), 0);
    for (const std::string& bad :
         {""s, "co"s, JoinParameters({"sh", "ann", ",v"}), JoinParameters({"ci", "ann", ",v"})}) {
        EXPECT_NE(server->Run(bad), 0);
    }
}

}  // namespace
}  // namespace orvane::test
