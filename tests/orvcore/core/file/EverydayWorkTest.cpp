// Adding, locking, editing and checking in, by two users, against the stock RCS programs.

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class EverydayWork : public TwoWorkstations {
protected:
    // RCS keeps this file beside plan.txt,v while it rewrites the archive; that it exists is what
    // tells other writers to wait.
    std::string LockFile() const { return repository.Archive(",plan.txt,"); }
};

TEST_F(EverydayWork, AFileGoesFromNewToItsSecondRevision) {
    ann.Write("plan.txt", "one\r\n");
    RCSFile& plan = ann.Open("plan.txt");
    EXPECT_EQ(plan.GetStatus(), "Not In Archive");
    ASSERT_EQ(plan.Create({.description = "The plan"}), Success);
    EXPECT_EQ(plan.GetStatus(), "Archived");

    ASSERT_EQ(plan.SetLock(true, true), Success);
    EXPECT_EQ(plan.GetStatus(), "Locked");
    EXPECT_FALSE(ann.IsReadOnly("plan.txt"));
    EXPECT_EQ(plan.SetLock(true, true), AlreadyDone);

    ann.Write("plan.txt", "one\r\ntwo\r\n");
    EXPECT_EQ(ann.Status("plan.txt"), "Modified");
    ASSERT_EQ(plan.CheckIn({.message = "first\r\nsecond"}), Success);
    EXPECT_EQ(plan.GetStatus(), "Archived");
    EXPECT_TRUE(ann.IsReadOnly("plan.txt"));

    EXPECT_THAT(StockRlog("plan.txt", {"-r1.0"}), AllOf(HasSubstr("Initial revision"), HasSubstr("The plan")));
    // The message as given, as stock tools keep it.
    EXPECT_THAT(StockRlog("plan.txt", {"-r1.1"}), HasSubstr("\nfirst\r\nsecond\n"));
    EXPECT_THAT(user.Ids(), IsEmpty());
}

TEST_F(EverydayWork, AnotherUserIsBlockedAndThenSeesTheNewText) {
    ann.Add("plan.txt", "one\r\n");
    EXPECT_EQ(joe.Status("plan.txt"), "New");
    joe.Retrieve("plan.txt");

    ann.Lock("plan.txt");
    EXPECT_EQ(joe.Status("plan.txt"), "Blocked by ann");
    EXPECT_EQ(joe.Open("plan.txt").SetLock(true, true), Failure);

    ann.CheckIn("plan.txt", "two\r\n");
    EXPECT_EQ(joe.Status("plan.txt"), "Updated");
    EXPECT_FALSE(joe.Open("plan.txt").WorkFileHasEdits());
    joe.Retrieve("plan.txt");
    EXPECT_EQ(joe.Read("plan.txt"), "two\r\n");
    EXPECT_EQ(joe.Status("plan.txt"), "Archived");
}

TEST_F(EverydayWork, AnOlderRevisionCheckedOutIsRecordedAndOutOfDate) {
    ann.Add("plan.txt", "one\r\n");
    ann.CheckIn("plan.txt", "two\r\n");
    joe.Retrieve("plan.txt");
    RCSFile& old = joe.Open("plan.txt");
    ASSERT_EQ(old.CheckOut({.revision = "1.0"}), Success);
    EXPECT_EQ(joe.Read("plan.txt"), "one\r\n");
    EXPECT_EQ(old.CheckedOutRevision(), "1.0");
    EXPECT_EQ(old.GetStatus(), "Updated");
    // The text "one" differs from the head's "two", so the comparison has to go by the recorded
    // revision 1.0. Measured against the head, an untouched old copy would pass for an edit.
    EXPECT_FALSE(old.WorkFileHasEdits());
    joe.SaveAndReload();
    EXPECT_EQ(joe.Open("plan.txt").CheckedOutRevision(), "1.0");
    EXPECT_EQ(joe.Status("plan.txt"), "Updated");
}

TEST_F(EverydayWork, StaleStatusCannotStealALock) {
    ann.Add("plan.txt", "one\r\n");
    RCSFile& mine = ann.Open("plan.txt");
    // The object mine was loaded while the archive was free. SetLock must judge by the archive as
    // it is now, not by the status it remembers, and leave joe's lock alone.
    Meanwhile([&] { joe.Lock("plan.txt"); });
    EXPECT_EQ(mine.SetLock(true, true), Failure);
    EXPECT_THAT(StockRlog("plan.txt"), AllOf(HasSubstr("locked by: joe"), Not(HasSubstr("ann: 1.0"))));
}

TEST_F(EverydayWork, StaleStatusStillLocksTheTrueHead) {
    ann.Add("plan.txt", "one\r\n");
    RCSFile& mine = ann.Open("plan.txt");
    Meanwhile([&] { joe.CheckIn("plan.txt", "two\r\n"); });
    // The object still knows 1.0 as the head, yet the lock must land on joe's 1.1. Locking fetches
    // no text here, so the work file stays recorded as 1.0.
    EXPECT_EQ(mine.SetLock(true, true), Success);
    EXPECT_THAT(StockRlog("plan.txt", {"-h"}), AllOf(HasSubstr("ann: 1.1"), Not(HasSubstr("ann: 1.0"))));
    EXPECT_EQ(mine.CheckedOutRevision(), "1.0");
}

TEST_F(EverydayWork, ARevisionOnTopOfOursIsNotTakenForOurWorkFile) {
    ann.Add("plan.txt", "one\r\n");
    ann.Lock("plan.txt");
    ann.Write("plan.txt", "two\r\n");
    RCSFile& mine = ann.Open("plan.txt");

    // Fetched before quickJoe registers under the same name, so that the wrapper calls the real
    // runner and not itself.
    const BuiltInProgram::Main runner = BuiltInProgram::Find("gnu.exe").value();
    bool joesTurn = true;
    const BuiltInProgram quickJoe("gnu.exe", [&](std::string_view parameters) {
        const int status = runner(parameters);
        // Joe's own check-in runs through this wrapper too, and without the flag it would start
        // another one without end. The exchange stands after the && so that commands other than ci
        // do not use up his turn.
        if (parameters.starts_with("'\"ci") && std::exchange(joesTurn, false)) {
            Meanwhile([&] { joe.CheckIn("plan.txt", "three\r\n"); });
        }
        return status;
    });
    EXPECT_EQ(mine.CheckIn(), Success);
    // Ann's check-in made 1.1, and joe's made 1.2 before her CheckIn went on. Taking the head's
    // number at that point would record 1.2 for a file that holds "two".
    EXPECT_EQ(mine.GetStatus(), "Updated");
    EXPECT_EQ(mine.CheckedOutRevision(), "1.1");
    EXPECT_FALSE(mine.WorkFileHasEdits());
}

TEST_F(EverydayWork, WhatIsSavedDuringACheckInStaysAnEdit) {
    // The last has keywords, which a project that expands none gets back as they were after the check-in.
    using Case = std::pair<std::string, std::string>;
    for (const auto& [name, prefix] : {Case{"plan.txt", ""}, Case{"logo.png", ""}, Case{"terms.txt", "$Id$ "}}) {
        ann.Add(name, prefix + "one\r\n");
        ann.Lock(name);
        ann.Write(name, prefix + "two\r\n");
        RCSFile& mine = ann.Open(name);

        const BuiltInProgram::Main runner = BuiltInProgram::Find("gnu.exe").value();
        const BuiltInProgram autoSave("gnu.exe", [&, prefix = prefix](std::string_view parameters) {
            const int status = runner(parameters);
            // The save comes when ci is done with the file but CheckIn is not. The revision keeps
            // "two", and whatever CheckIn does to the work file next must not cover the longer
            // text.
            if (parameters.starts_with("'\"ci")) files::Replace(mine.WorkFileName(), prefix + "two, and more\r\n");
            return status;
        });
        EXPECT_EQ(mine.CheckIn(), Success);
        EXPECT_EQ(mine.GetStatus(), "Modified (Unlocked)") << name;
        EXPECT_EQ(files::Read(mine.GetHeadRevision()), prefix + "two\r\n") << name;
        EXPECT_EQ(ann.Read(name), prefix + "two, and more\r\n") << name;
    }
}

TEST_F(EverydayWork, AQuickLockRunsNoLockCommandAndKeepsTheArchivesLength) {
    ann.Add("plan.txt", "one\r\n");
    for (const char* head : {"1.0", "1.1"}) {
        // The lock is written into room that the archive already has, so the length must be the
        // same before, while locked and after the unlock. The check-in that ends the first pass
        // gives the second its head 1.1.
        const std::size_t length = Content(Archive("plan.txt")).size();
        RunnerLog runner;
        ann.Lock("plan.txt");
        EXPECT_THAT(StockRlog("plan.txt", {"-h"}), HasSubstr("ann: "s + head));
        EXPECT_EQ(Content(Archive("plan.txt")).size(), length);

        EXPECT_EQ(ann.Open("plan.txt").SetLock(false, true), Success);
        EXPECT_THAT(StockRlog("plan.txt", {"-h"}), Not(HasSubstr("ann:")));
        EXPECT_EQ(Content(Archive("plan.txt")).size(), length);
        EXPECT_THAT(runner.Take(), Not(testing::Contains("rcs")));
        EXPECT_TRUE(files::IsReadOnly(Archive("plan.txt")));
        EXPECT_FALSE(files::Exists(LockFile()));
        ann.CheckIn("plan.txt", "two\r\n");
    }
}

TEST_F(EverydayWork, AQuickLockNeverTakesTheDocumentsOwnBlanksForASlot) {
    const std::string indented = std::string(40, ' ') + "signed\r\n";
    ann.Add("plan.txt", "\r\n" + indented + indented);
    Command withoutSlots;
    withoutSlots.program = "rcs";
    // The stock program rewrites the archive in its own layout, without spare room for a lock. The
    // long runs of blanks that remain belong to the description and the document and must stay as
    // they are.
    withoutSlots.arguments = {"-q", "-t-Title\n" + indented, OnHost(Archive("plan.txt"))};
    ASSERT_TRUE(RunProgram(withoutSlots).Succeeded());

    ann.Lock("plan.txt");
    // The first 46 characters are the 40 blanks and the 6 letters of "signed", without the line
    // end.
    EXPECT_THAT(StockRlog("plan.txt"), AllOf(HasSubstr("locked by: ann"), HasSubstr(indented.substr(0, 46))));
    EXPECT_EQ(ann.Revision("plan.txt", "1.0"), "\r\n" + indented + indented);
}

TEST_F(EverydayWork, AnotherWritersLockFileSurvivesOurFailureUntilItIsStale) {
    ann.Add("plan.txt", "one\r\n");
    RCSFile& plan = ann.Open("plan.txt");
    ASSERT_EQ(plan.GetActions()->GetLockFileName(), LockFile());
    Put(LockFile(), "");

    EXPECT_EQ(plan.SetLock(true, true), Failure);
    EXPECT_EQ(plan.CheckIn(), Failure);
    EXPECT_TRUE(files::Exists(LockFile()));
    EXPECT_THAT(user.Ids(), ElementsAre(Text::ArchiveInUseBy.id));
    EXPECT_THAT(user.Transcript(), HasSubstr(": its lock file ,plan.txt, was made by another program at "));

    // One that has not changed for five minutes was left by a writer that died. Our own lock takes it over without a
    // question; the stock program does not stop at it.
    const auto aged = [&](std::chrono::seconds age) { clock.StopAt(files::ModifiedTime(LockFile()) + age.count()); };
    // The clock moves, not the file. At 290 seconds the lock file is still under the five minutes
    // and the question is asked; at 301 it is stale.
    aged(290s);
    user.Answer(Text::ArchiveInUseBy.id, No);
    EXPECT_EQ(plan.SetLock(true, true), Failure);
    EXPECT_TRUE(files::Exists(LockFile()));
    aged(301s);
    EXPECT_EQ(plan.SetLock(true, true), Success);
    EXPECT_FALSE(files::Exists(LockFile()));

    ann.Write("plan.txt", "two\r\n");
    Put(LockFile(), "");
    aged(301s);
    EXPECT_EQ(plan.CheckIn(), Success);
    EXPECT_EQ(ann.Revision("plan.txt", "1.1"), "two\r\n");
    // One is from the first refusals and one from the question at 290 seconds. The two takeovers
    // at 301 seconds added none.
    EXPECT_THAT(user.Ids(), ElementsAre(Text::ArchiveInUseBy.id, Text::ArchiveInUseBy.id));
}

TEST_F(EverydayWork, EditsThatAnOperationWhichDiedSetAsideComeBackWithoutOverwritingLaterOnes) {
    ann.Add("plan.txt", "one\r\n");
    const std::string aside = TestRepository::Work("plan.txt.~orvane");

    // The head stands in for them, as the rename or delete left it.
    Put(aside, "two\r\n");
    // Asking for the status is enough to bring the edits back. The work file still has the head's
    // text "one", so nothing is lost when "two" replaces it.
    EXPECT_EQ(ann.Status("plan.txt"), "Modified (Unlocked)");
    EXPECT_EQ(ann.Read("plan.txt"), "two\r\n");
    EXPECT_FALSE(files::Exists(aside));

    // An operation that is still at work holds them under its lock.
    Put(aside, "three\r\n");
    ann.Write("plan.txt", "one\r\n");
    {
        std::optional<File> held = File::Open(aside);
        ASSERT_TRUE(held && held->Lock(false));
        ann.Status("plan.txt");
        EXPECT_EQ(Content(aside), "three\r\n");
    }

    // Edits made since stay where they are, and so do these.
    ann.Write("plan.txt", "four\r\n");
    EXPECT_EQ(ann.Status("plan.txt"), "Modified (Unlocked)");
    EXPECT_EQ(ann.Read("plan.txt"), "four\r\n");
    EXPECT_EQ(Content(aside), "three\r\n");

    // Should the next operation die too, its edits are the later ones, set aside beside the earlier, and come back.
    Put(aside + ".1", "four\r\n");
    // The head's text in the work file makes room for one set of edits. The later set, .1, goes
    // first; after that the work file counts as edited, and the older "three" has to wait.
    ann.Write("plan.txt", "one\r\n");
    EXPECT_EQ(ann.Status("plan.txt"), "Modified (Unlocked)");
    EXPECT_EQ(ann.Read("plan.txt"), "four\r\n");
    EXPECT_FALSE(files::Exists(aside + ".1"));
    EXPECT_EQ(Content(aside), "three\r\n");
}

TEST_F(EverydayWork, ManyEditsWithinOneSecondAreAllSeen) {
    const std::time_t second = Now();
    clock.StopAt(second);
    // Puts the work file and the archive into one second and reloads, so that file times cannot
    // tell a change. Sizes are no help either: "0\r\n" and "1\r\n" are both three bytes long.
    const auto inTheSameSecond = [&] {
        files::SetModifiedTime(TestRepository::Work("plan.txt"), second);
        files::SetModifiedTime(Archive("plan.txt"), second);
        ann.SaveAndReload();
        return ann.Status("plan.txt");
    };
    ann.Add("plan.txt", "0\r\n");
    for (const char* text : {"1\r\n", "2\r\n", "3\r\n"}) {
        ann.Lock("plan.txt");
        EXPECT_EQ(inTheSameSecond(), "Locked");
        ann.Write("plan.txt", text);
        EXPECT_EQ(inTheSameSecond(), "Modified");
        EXPECT_EQ(ann.Open("plan.txt").CheckIn(), Success);
        EXPECT_EQ(inTheSameSecond(), "Archived");
    }
    EXPECT_EQ(ann.Revision("plan.txt", "1.2"), "2\r\n");

    // The edit and the lock that fall into the second of the last look are found in a later one.
    ann.Write("plan.txt", "4\r\n");
    Meanwhile([&] { joe.Lock("plan.txt"); });
    clock.Advance(10s);
    RunnerLog runner;
    EXPECT_EQ(inTheSameSecond(), "Modified (Unlocked)");
    EXPECT_EQ(ann.Open("plan.txt").GetLocker(), "joe");
    // One status command finds joe's lock and one cmp finds the edit, although both files carry
    // the same time as at the last look.
    EXPECT_THAT(runner.Take(), ElementsAre("status", "cmp"));
}

TEST_F(EverydayWork, UnixWorkFilesStayLfAndLeaveTheUsersBackupAlone) {
    Configure([](ProjectPrm& prm) { prm.unixWorkFiles = true; });
    ann.Write("x.txt.bak", "mine");
    ann.Add("x.txt", "$Id$\none\n");
    // The lone CR is part of the text. A conversion that dropped every CR on the way back to LF
    // would lose it.
    ann.CheckIn("x.txt", "$Id$\nlone\rCR\n");
    EXPECT_EQ(ann.Read("x.txt"), "$Id$\nlone\rCR\n");
    EXPECT_EQ(ann.Status("x.txt"), "Archived");

    ann.Write("x.txt", "refused\n");
    EXPECT_EQ(ann.Open("x.txt").CheckIn(), Failure);
    EXPECT_EQ(ann.Read("x.txt"), "refused\n");
    EXPECT_EQ(ann.Read("x.txt.bak"), "mine");
    // These are x.txt and the user's x.txt.bak; the refused check-in left no helper file beside
    // them.
    EXPECT_EQ(files::List(TestRepository::Work()).value().size(), 2U);

    joe.Retrieve("x.txt");
    EXPECT_EQ(joe.Read("x.txt"), "$Id$\nlone\rCR\n");
    EXPECT_EQ(joe.Status("x.txt"), "Archived");
}

TEST_F(EverydayWork, ACheckInLeavesAWorkFileThatAlreadyHoldsItsRevisionInPlace) {
    for (const bool unixWorkFiles : {false, true}) {
        Configure([&](ProjectPrm& prm) { prm.unixWorkFiles = unixWorkFiles; });
        const std::string name = unixWorkFiles ? "unix.txt" : "dos.txt";
        const std::string lineEnd = unixWorkFiles ? "\n" : "\r\n";
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): two short lines, built once a case.
        const std::string text = "one" + lineEnd + "two" + lineEnd;
        ann.Add(name, "one" + lineEnd);
        ann.Lock(name);
        ann.Write(name, text);
        int replaced = 0;
        {
            // The callback returns false, so no change is made to fail; it just counts renames
            // that involve the work file's own path.
            const DiskFault count([&](FileChange change, std::string_view path) {
                replaced += change == FileChange::Rename && path.ends_with("/" + name);
                return false;
            });
            EXPECT_EQ(ann.Open(name).CheckIn(), Success);
        }
        EXPECT_EQ(replaced, 0) << name;
        EXPECT_EQ(ann.Read(name), text);
        EXPECT_EQ(joe.Revision(name, "1.1"), text);
    }
}

TEST_F(EverydayWork, Utf16TextIsNeverConverted) {
    // The literal is split because an "a" right after \xFE would be read as another hex digit, and
    // the s suffix keeps the zero bytes. The fourth unit is made of the bytes CR and LF, which a
    // byte-wise conversion would take for a line end.
    const std::string utf16 = "\xFF\xFE"
                              "a\0\r\0\n\0\r\n\n\0"s;
    for (const bool unixWorkFiles : {false, true}) {
        Configure([&](ProjectPrm& prm) { prm.unixWorkFiles = unixWorkFiles; });
        const std::string name = unixWorkFiles ? "unix.txt" : "dos.txt";
        ann.Add(name, utf16);
        ann.CheckIn(name, utf16 + utf16);
        EXPECT_EQ(ann.Read(name), utf16 + utf16);
        EXPECT_EQ(joe.Revision(name, "1.1"), utf16 + utf16);
    }
}

TEST_F(EverydayWork, KeywordsFollowTheRevisionWhereTheProjectWantsThem) {
    Configure([](ProjectPrm& prm) { prm.keyExpand = true; });
    ann.Add("plan.txt", "$Revision$ $Locker$\r\n");
    ann.Lock("plan.txt");
    EXPECT_EQ(ann.Status("plan.txt"), "Locked");
    // The text goes in with the keyword values that the work file has by now, and the check-in has
    // to bring them to those of 1.1. Locker ends up empty because the lock is released.
    ann.CheckIn("plan.txt", ann.Read("plan.txt") + "more\r\n");
    EXPECT_EQ(ann.Read("plan.txt"), "$Revision: 1.1 $ $Locker:  $\r\nmore\r\n");
    EXPECT_EQ(ann.Status("plan.txt"), "Archived");
}

TEST_F(EverydayWork, CreatingOverAnExistingArchiveHarmsNothing) {
    for (const char* name : {"plan.txt", "logo.png"}) {
        ann.Write(name, "ann's\r\n");
        RCSFile& late = ann.Open(name);
        // The object late was opened when there was no archive, so Create has to notice joe's by
        // itself, for text and picture alike.
        Meanwhile([&] { joe.Add(name, "joe's\r\n"); });
        const std::string archive = Content(Archive(name));

        EXPECT_EQ(late.Create(), Failure);
        EXPECT_EQ(Content(Archive(name)), archive);
        EXPECT_EQ(ann.Revision(name, "1.0"), "joe's\r\n");
        EXPECT_EQ(ann.Read(name), "ann's\r\n");
    }
}

TEST_F(EverydayWork, AnArchiveThatAnInterruptedAddLeftEmptyIsTakenUp) {
    ann.Write("logo.png", "picture");
    GnuRcsFileActions& backEnd = *ann.Open("logo.png").GetActions();
    // Leaves an archive without a revision, as an add does that stops between making the archive
    // and checking in.
    ASSERT_TRUE(backEnd.CreateArchiveDir() && Succeeded(backEnd.CreateArchive(true, false)));
    EXPECT_EQ(ann.Status("logo.png"), "Not In Archive");
    ann.Add("logo.png", "picture");
    EXPECT_EQ(ann.Revision("logo.png", "1.0"), "picture");
}

TEST_F(EverydayWork, ARevisionCannotSmuggleInAnOption) {
    ann.Add("plan.txt", "one\r\n");
    const std::string elsewhere = repository.Path("elsewhere");
    // A revision that starts with another option must fail without creating the file it names,
    // while a leading -r before a number is still read as that revision.
    EXPECT_EQ(ann.Open("plan.txt").CheckOut({.revision = "-O" + elsewhere}), Failure);
    EXPECT_FALSE(files::Exists(elsewhere));
    EXPECT_EQ(ann.Revision("plan.txt", "-r1.0"), "one\r\n");
}

TEST_F(EverydayWork, AProjectWithoutWorkFilesRemovesOnlyWhatIsArchived) {
    Configure([](ProjectPrm& prm) { prm.WorkFileMethod = WorkFileHandling::Removed; });
    ann.Add("plan.txt", "one\r\n");
    EXPECT_FALSE(files::Exists(TestRepository::Work("plan.txt")));
    EXPECT_EQ(ann.Status("plan.txt"), "Archived");

    ann.Write("plan.txt", "edited\r\n");
    EXPECT_EQ(ann.Open("plan.txt").CheckIn(), Failure);
    // The edits are not in the archive, so they must outlast a lock, an unlock and a refused lock,
    // even in a project that otherwise keeps no work files.
    ann.Lock("plan.txt");
    EXPECT_EQ(ann.Open("plan.txt").SetLock(false, true), Success);
    joe.Lock("plan.txt");
    EXPECT_EQ(ann.Open("plan.txt").SetLock(true, true), Failure);
    EXPECT_EQ(ann.Read("plan.txt"), "edited\r\n");
}

TEST_F(EverydayWork, WithoutAReferenceCopyNoLinkReplacesTheWorkFile) {
    Configure([](ProjectPrm& prm) { prm.WorkFileMethod = WorkFileHandling::ShadowLink; });
    ann.Add("plan.txt", "one\r\n");
    EXPECT_EQ(ann.Read("plan.txt"), "one\r\n");
    EXPECT_FALSE(files::Exists(TestRepository::Work("plan.txt.lnk")));
}

TEST_F(EverydayWork, NoFailedWriteLosesAnEditOrPassesForSuccess) {
    Configure([](ProjectPrm& prm) { prm.unixWorkFiles = true; });
    ann.Add("plan.txt", "start\n");
    // Each pass fails the one file change whose index is failing, and counts how many CheckIn
    // tried. The start value 1 just lets the first pass begin. If every pass tries 4 changes, the
    // indexes 0 to 3 are run and the loop ends at 4.
    for (int failing = 0, changes = 1; failing < changes; ++failing) {
        const std::string text = std::to_string(failing) + "\n";
        // Longer than the five minutes after which a lock file is stale, so one that the last pass
        // left behind does not block this one.
        clock.Advance(302s);
        user.Answer(137, Yes);
        if (!ann.Open("plan.txt").IsLocked()) ann.Lock("plan.txt");
        ann.Write("plan.txt", text);
        RCSFile& plan = ann.Open("plan.txt");
        changes = 0;
        OperationReturnState result = Failure;
        {
            const DiskFault fault([&](FileChange, std::string_view) { return changes++ == failing; });
            result = plan.CheckIn();
        }
        // A fault may leave other line ends in the file, so they are evened out first; the text
        // itself has to be there whatever failed.
        EXPECT_EQ(ToLf(ann.Read("plan.txt")), text) << failing;
        // The archive must hold this pass's text exactly when CheckIn reported Success. This
        // catches a failure reported after the revision got in as well as a success without one.
        EXPECT_EQ(ann.Revision("plan.txt", "") == text, result == Success) << failing;
    }
}

}  // namespace
}  // namespace orvane::test
