// The verbs of `orvane` in a CVS project.

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/orvcore/remote/cvs/CvsProjectFixture.h"
#include "tests/support/AddsAtOnceStory.h"
#include "tests/support/NamesAlikeStory.h"
#include "tests/support/OldRevisionStory.h"
#include "tests/support/RenameAlikeStory.h"
#include "tests/support/RunOrvane.h"
#include "tests/support/WorkFolders.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// Runs the `orvane` verbs as two users, ann and joe, against one CVS module and compares what is
// printed, what lands in their work folders and what the stock `cvs` finds in the repository. The
// base fixture registers the project and checks it out for ann; joe starts with a login and an
// empty folder, so his first command also checks the module out. Several tests therefore let joe
// run `status` before the steps that matter. Steps shared with other kinds of repository live in
// story functions, which get callbacks for running commands and finding files. A derived fixture
// repeats some of this with the repository reached as a folder.
class CvsHost : public CvsProject, protected WorkFolders {
protected:
    // CvsProject has to stay the first base: WorkFolders is handed `repository`, a member of
    // CvsProject, which exists only once that base is constructed.
    explicit CvsHost(Mode mode = Mode::Pserver) : CvsProject(mode), WorkFolders(repository, "mod") {}

    /// For the shared stories: a revision's text as the stock `cvs` gives it, and the documents in the repository.
    StockTextOf StockRevision() const {
        // `co -p` prints the revision instead of writing a work file, so asking for it leaves the
        // users' folders as they are. The function captures `this` and must not outlive the test.
        return [this](const std::string& name, const std::string& revision) {
            return server.Stock({"co", "-p", "-r", revision, "mod/" + name});
        };
    }
    StoredNames Stored() const {
        // The folder is read anew at each call, so a story can compare the archives before and
        // after a step. Names come back without the ",v" that ends an archive's file name.
        return [this] { return ArchivedNames(server.HostPath("root/mod"), ",v"); };
    }

    /// Gives joe a login and an empty work folder.
    void SetUp() override {
        CvsProject::SetUp();
        // Work() is the same path for both users, so joe must be the acting user before his login
        // and folder are made. This calls the repository's ActAs and not the fixture's, which
        // would check the project out for him as well.
        repository.ActAs("joe");
        server.RememberLogin("joe");
        files::CreateDirectory(Work());
        // Back to ann, because in-process helpers such as Add work as the acting user.
        repository.ActAs("ann");
    }
};

TEST_F(CvsHost, TwoUsersTakeTurnsWithLocks) {
    Put(At("ann", "plan.txt"), "one\r\n");
    EXPECT_EQ(Orvane("ann", {"add", "."}), "plan.txt: added as 1.1\n");
    // Only the end is compared, since joe's first command also reports the checkout of the module.
    EXPECT_THAT(Orvane("joe", {"status"}), testing::EndsWith("Archived\t1.1\tplan.txt\n"));

    EXPECT_EQ(Orvane("ann", {"lock", "plan.txt"}), "plan.txt: locked 1.1\n");
    EXPECT_EQ(Orvane("joe", {"status"}), "Blocked by ann\t1.1\tplan.txt\n");
    Put(At("ann", "plan.txt"), "two\r\n");
    EXPECT_EQ(Orvane("ann", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.2\n");
    // Locking also brings the copy up to date: joe's came from 1.1, and after the lock it holds
    // the text of 1.2.
    EXPECT_EQ(Orvane("joe", {"lock", "plan.txt"}), "plan.txt: locked 1.2\n");
    EXPECT_EQ(Content(At("joe", "plan.txt")), "two\r\n");

    Put(At("joe", "plan.txt"), "regretted\r\n");
    // There is no 1.9, only 1.1 and 1.2. Even with `-f` a checkout that fails must leave the
    // edited file alone; the same command without a revision then does discard the edit.
    EXPECT_THAT(Orvane("joe", {"checkout", "-f", "-r", "1.9", "plan.txt"}), HasSubstr("FAILED"));
    EXPECT_EQ(Content(At("joe", "plan.txt")), "regretted\r\n");
    EXPECT_EQ(Orvane("joe", {"checkout", "-f", "plan.txt"}), "plan.txt: checked out 1.2\n");
    EXPECT_EQ(Content(At("joe", "plan.txt")), "two\r\n");
    EXPECT_EQ(Orvane("joe", {"unlock", "plan.txt"}), "plan.txt: unlocked\n");
}

TEST_F(CvsHost, WhoeverHoldsTheLockIsNamedBesideAnOutOfDateCopy) {
    Put(At("ann", "plan.txt"), "one\r\n");
    EXPECT_EQ(Orvane("ann", {"add", "."}), "plan.txt: added as 1.1\n");
    EXPECT_THAT(Orvane("joe", {"checkout", "plan.txt"}), Not(HasSubstr("FAILED")));
    EXPECT_EQ(Orvane("ann", {"lock", "plan.txt"}), "plan.txt: locked 1.1\n");
    Put(At("ann", "plan.txt"), "two\r\n");
    // `-l` keeps ann's lock after the check-in, so joe's copy of 1.1 is out of date and blocked at
    // the same time. His status then shows 1.2, the archive's newest revision, and not the one he
    // has.
    EXPECT_EQ(Orvane("ann", {"checkin", "-l", "plan.txt"}), "plan.txt: checked in as 1.2\n");
    EXPECT_EQ(Orvane("joe", {"status"}), "Updated; Blocked by ann\t1.2\tplan.txt\n");
}

// With concurrent changes no status shows a lock, but a lock that another user's holds back names them.
TEST_F(CvsHost, ALockRefusedUnderConcurrentChangesNamesWhoHoldsIt) {
    // SetUp made the project with exclusive locks; this changes the registered project before the
    // first command reads it.
    TestRepository::Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; }, Name);
    Put(At("ann", "plan.txt"), "one\r\n");
    EXPECT_EQ(Orvane("ann", {"add", "."}), "plan.txt: added as 1.1\n");
    EXPECT_THAT(Orvane("joe", {"checkout", "plan.txt"}), testing::EndsWith("plan.txt: checked out 1.1\n"));
    EXPECT_EQ(Orvane("joe", {"lock", "plan.txt"}), "plan.txt: locked 1.1\n");
    // Run apart, a command yields its output, its errors and its exit status separately. The
    // refusal belongs wholly to the errors, with status 1.
    EXPECT_EQ(RunOrvaneApart(repository, "ann", At("ann"), {"lock", "plan.txt"}),
              (Said{"", "orvane: plan.txt: Blocked by joe\n", 1}));
    EXPECT_EQ(Orvane("ann", {"status"}), "Archived\t1.1\tplan.txt\n");
}

TEST_F(CvsHost, AnOldRevisionIsOutOfDateAndEditsToItNeedAMerge) {
    // The steps are in the shared story; the host supplies how to run a command, where a work file
    // lies and the number that CVS gives a first revision.
    ExpectAnOldRevisionToStayOutOfDate(Told(), WorkFile(), "1.1");
}

TEST_F(CvsHost, ANameAlikeToADocumentsIsAFileOfItsOwnAndTypedFindsTheDocument) {
    ExpectNamesAlikeToStayApart(Told(), Apart(), WorkFile(), "1.1");
}

TEST_F(CvsHost, AFolderAlikeToADocumentsFolderIsAFolderOfItsOwn) {
    ASSERT_THAT(Orvane("joe", {"status"}), testing::StartsWith("Checking out the module mod"));
    // The callbacks run a command in the named user's folder, give the path of a file there, and
    // list the folders that the repository has at the moment of the call. The user's name also
    // selects the work folder.
    ExpectFoldersAlikeToStayApart(
        [this](const std::string& name, std::vector<std::string> words) {
            return RunOrvaneApart(repository, name, At(name), std::move(words));
        },
        [this](const std::string& name, std::string_view file) { return At(name, file); },
        [this] { return FoldersIn(server.HostPath("root/mod")); }, "1.1");
}

TEST_F(CvsHost, OfTwoAddsOfOneNameAtOnceTheLaterIsToldWhy) {
    // Joe's first command checks the module out.
    ASSERT_THAT(Orvane("joe", {"status"}), testing::StartsWith("Checking out the module mod"));
    ExpectTwoAddsOfOneNameAtOnceToTellTheLaterWhy(Apart(), WorkFile(), StockRevision(), "1.1", 2);
}

// Through a server the archive cannot take a name alike, nor can another be made beside it: the rename is refused,
// and nothing changes.
TEST_F(CvsHost, ARenameToANameAlikeIsRefusedWithItsReasonAndChangesNothing) {
    // Both spell the same visible name: composed has é as one code point (C3 A9), decomposed has a
    // plain e followed by the combining acute accent (CC 81). The bytes differ, so a plain
    // comparison takes them for two names.
    const std::string composed = "caf\xc3\xa9.txt", decomposed = "cafe\xcc\x81.txt";
    const auto apart = Apart();
    Put(At("ann", "Memo.txt"), "memo 1\r\n");
    Put(At("ann", composed), "menu 1\r\n");
    EXPECT_EQ(Orvane("ann", {"add", "Memo.txt", composed}),
              Concat("Memo.txt: added as 1.1\n", composed, ": added as 1.1\n"));
    // Joe needs copies before the renames are tried, so that his status below can show that
    // nothing changed for him either.
    EXPECT_EQ(apart("joe", {"checkout", "."}).status, 0);
    const std::string reason = ": a CVS server cannot move an archive; a CVS administrator can, on a repository "
                               "reached as :local:\n";
    EXPECT_EQ(apart("ann", {"rename", "Memo.txt", "memo.txt"}),
              (Said{"",
                    Concat("orvane: Memo.txt: cannot be renamed to memo.txt, which differs from Memo.txt only in ",
                           "letter case", reason),
                    1}));
    EXPECT_EQ(apart("ann", {"rename", composed, decomposed}),
              (Said{"",
                    Concat("orvane: ", composed, ": cannot be renamed to ", decomposed, ", which differs from ",
                           composed, " only in Unicode normal form, the way its accented letters are encoded", reason),
                    1}));
    // The listing is not in byte order, where "M" would precede "c": the accented name comes
    // first.
    const std::string before = Concat("Archived\t1.1\t", composed, "\nArchived\t1.1\tMemo.txt\n");
    EXPECT_EQ(apart("ann", {"status"}), (Said{before, "", 0}));
    EXPECT_EQ(apart("joe", {"status"}), (Said{before, "", 0}));
    EXPECT_EQ(ArchivedNames(server.HostPath("root/mod"), ",v"), (std::set<std::string>{"Memo.txt", composed}));
    EXPECT_EQ(Content(At("ann", "Memo.txt")), "memo 1\r\n");
    EXPECT_EQ(Content(At("ann", composed)), "menu 1\r\n");
}

// The same users and folders with the repository reached directly as a folder, for behaviour that
// differs from that through a server, such as moving an archive.
class LocalCvsHost : public CvsHost {
protected:
    LocalCvsHost() : CvsHost(Mode::Local) {}
};

// Reached as a folder, the archive moves, for a CVS administrator.
TEST_F(LocalCvsHost, ARenameToANameAlikeReachesTheOtherWorkstation) {
    server.AllowAdmin();
    ExpectARenameAlikeToReachTheOtherWorkstation(Apart(), WorkFile(), Stored(), "1.1", "1.2");
}

TEST_F(LocalCvsHost, AFolderAlikeToADocumentsFolderIsAFolderOfItsOwn) {
    ASSERT_THAT(Orvane("joe", {"status"}), testing::StartsWith("Checking out the module mod"));
    ExpectFoldersAlikeToStayApart(
        [this](const std::string& name, std::vector<std::string> words) {
            return RunOrvaneApart(repository, name, At(name), std::move(words));
        },
        [this](const std::string& name, std::string_view file) { return At(name, file); },
        [this] { return FoldersIn(server.HostPath("root/mod")); }, "1.1");
}

// Names alike in letter case or in normal form are one name: of two adds at once, one makes the archive. Reached as
// a folder, the repository is claimed in as a repository of archive folders is.
TEST_F(LocalCvsHost, OfTwoAddsOfNamesAlikeAtOnceOneMakesTheArchive) {
    // Checking out beforehand keeps the module's checkout out of the race; otherwise joe's add
    // would start with that extra work.
    ASSERT_THAT(Orvane("joe", {"status"}), testing::StartsWith("Checking out the module mod"));
    ExpectTwoAddsOfNamesAlikeAtOnceToMakeOneDocument(Apart(), WorkFile(), StockRevision(), Stored(), "1.1", 12);
}

// Into a folder that the module does not have yet, named or walked: the first look at the folder makes it in the
// repository, and the add's claim beside the archives keeps the later out.
TEST_F(LocalCvsHost, OfTwoAddsOfNamesAlikeAtOnceIntoANewFolderOneMakesTheArchive) {
    constexpr int Rounds = 6;
    ASSERT_THAT(Orvane("joe", {"status"}), testing::StartsWith("Checking out the module mod"));
    // The two low bits of the round choose the case: 0 names an ASCII file, 1 walks its folder, 2
    // names a file beginning with Ü, 3 walks that one, and 4 and 5 repeat 0 and 1. The number in
    // the folder's name makes the folder new to the repository in each round.
    for (int round = 0; round < Rounds; ++round) {
        const std::string number = std::to_string(round);
        const std::string folder = "New" + number;
        const bool walked = round % 2 == 1;
        const bool beyondAscii = round / 2 % 2 == 1;
        // The literal has to stay split: a hex escape takes in all hex digits that follow, and the
        // "b" of "bung" is one. Ü (C3 9C) here and ü (C3 BC) in joe's name differ only in letter
        // case, as M and m do.
        const std::string annName = Concat(folder, "/",
                                           beyondAscii ? "\xc3\x9c"
                                                         "bung.txt"
                                                       : "Memo.txt");
        const std::string joeName = Concat(folder, "/",
                                           beyondAscii ? "\xc3\xbc"
                                                         "bung.txt"
                                                       : "memo.txt");
        Put(At("ann", annName), "ann's " + number + "\r\n");
        Put(At("joe", joeName), "joe's " + number + "\r\n");
        // Both adds run at the same time, and the results come back in the order of the callbacks,
        // whichever finishes first.
        const auto [annSaid, joeSaid] = SaidAtOnce(
            [&] {
                return RunOrvaneApart(repository, "ann", At("ann"), {"add", walked ? folder : annName});
            },
            [&] {
                return RunOrvaneApart(repository, "joe", At("joe"), {"add", walked ? folder : joeName});
            });

        // Either user may win, so the winner is read from ann's result. If both adds succeeded,
        // ann counts as first and the check of the loser fails; if neither did, the check of the
        // winner fails.
        const bool annFirst = annSaid == Said{annName + ": added as 1.1\n", "", 0};
        const std::string& winner = annFirst ? annName : joeName;
        const std::string& loser = annFirst ? joeName : annName;
        EXPECT_EQ(annFirst ? annSaid : joeSaid, (Said{winner + ": added as 1.1\n", "", 0}))
            << "round " << round << ": " << (annFirst ? joeSaid : annSaid);
        // The refusal gives the other name without its folder: for "New0/Memo.txt" the first 4 + 1
        // characters are dropped, which leaves "Memo.txt".
        const std::string_view name = std::string_view(winner).substr(folder.size() + 1);
        EXPECT_EQ(annFirst ? joeSaid : annSaid,
                  (Said{"", Concat("orvane: ", loser, ": differs from ", name, " only in letter case\n"), 1}))
            << "round " << round;
        EXPECT_EQ(ArchivedNames(server.HostPath("root/mod/" + folder), ",v"), std::set<std::string>{std::string(name)})
            << "round " << round;
        // The archived text must be the winner's own and not the loser's under the winner's name.
        // The stock client gives it with LF, while the work files below keep their CRLF.
        EXPECT_EQ(server.Stock({"co", "-p", "-r", "1.1", "mod/" + winner}),
                  Concat(annFirst ? "ann's " : "joe's ", number, "\n"))
            << "round " << round;
        // Being refused costs the loser nothing: both work files still hold what their users
        // wrote.
        EXPECT_EQ(Content(At("ann", annName)), "ann's " + number + "\r\n");
        EXPECT_EQ(Content(At("joe", joeName)), "joe's " + number + "\r\n");
    }
}

TEST_F(CvsHost, AWorkstationJoinsWithAFolderOfItsOwn) {
    Add("plan.txt", "one\r\n");
    // This is not the work folder that the project was registered with, so `init` has to tie it to
    // the project before other verbs work there. The folder holds no copy of plan.txt yet; the
    // lock fetches it.
    const std::string folder = repository.Path("elsewhere\\mod");
    ASSERT_THAT(RunOrvane(repository, "joe", folder, {"init", "--project", std::string(Name)}),
                Not(HasSubstr("FAILED")));
    EXPECT_EQ(RunOrvane(repository, "joe", folder, {"lock", "plan.txt"}), "plan.txt: locked 1.1\n");
    EXPECT_EQ(Content(JoinPath(folder, "plan.txt")), "one\r\n");
}

TEST_F(CvsHost, NamesComeAndGoAndReachOtherWorkstations) {
    EXPECT_THAT(Orvane("joe", {"status"}), HasSubstr("Checking out the module mod from "));
    Add("plan.txt", "one\r\n");
    EXPECT_EQ(Orvane("ann", {"rename", "plan.txt", "new/final.txt"}), "plan.txt: renamed to new/final.txt\n");
    // In CVS a rename shows as two documents: the new name starts its own history at 1.1, and the
    // old one ends with a removal, 1.2. A plain status lists only the new name; the old one
    // appears when it is asked for.
    EXPECT_EQ(Orvane("joe", {"status"}), "New\t1.1\tnew/final.txt\n");
    EXPECT_EQ(Orvane("joe", {"status", "plan.txt"}), "Deleted; renamed to new/final.txt\t1.2\tplan.txt\n");
    EXPECT_EQ(Orvane("joe", {"checkout", "."}), "new/final.txt: checked out 1.1\n");
    EXPECT_EQ(Orvane("joe", {"remove", "new/final.txt"}), "new/final.txt: removed\n");
    // The removal took 1.2, so the restored document continues as 1.3, with the text that it had
    // before the removal.
    EXPECT_EQ(Orvane("joe", {"add", "plan.txt"}), "plan.txt: restored as 1.3\n");
    EXPECT_EQ(Content(At("joe", "plan.txt")), "one\r\n");
}

TEST_F(CvsHost, ARenameThatNamedAnotherWorkstationsPathIsShownAsAPathHere) {
    Add("plan.txt", "one\r\n");
    Orvane("joe", {"checkout", "."});
    // As earlier builds committed a rename: the work path of the workstation that made it.
    server.Stock({"remove", "-f", "plan.txt"}, At("ann"));
    server.Stock({"commit", "-m", "Renamed to Z:\\elsewhere\\mod\\final.txt", "plan.txt"}, At("ann"));
    // The path in the message lies outside this project's folder, so the status says only
    // "Deleted", without a new name. The log still shows the path, without its drive and with
    // slashes.
    EXPECT_EQ(Orvane("joe", {"status", "plan.txt"}), "Deleted\t1.2\tplan.txt\n");
    EXPECT_THAT(Orvane("joe", {"log", "plan.txt"}), HasSubstr("\n    Renamed to /elsewhere/mod/final.txt\n"));
}

TEST_F(CvsHost, ChangesAreMergedFromTheHeadAndFromABranch) {
    TestRepository::Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; }, Name);
    // The "-" lines keep the three edits apart. Changes to adjoining lines would count as a
    // conflict, and this test is about merges that go through.
    Add("plan.txt", "a\r\n-\r\nb\r\n-\r\nc\r\n");
    Orvane("joe", {"status"});
    EXPECT_EQ(Orvane("ann", {"branch", "Draft"}), "created branch Draft\n");
    EXPECT_EQ(Orvane("ann", {"switch", "Draft"}), "on branch Draft\n");
    Put(At("ann", "plan.txt"), "A\r\n-\r\nb\r\n-\r\nc\r\n");
    // The first revision on the first branch from 1.1: CVS numbers that branch 1.1.2 and counts
    // from 1 on it.
    EXPECT_EQ(Orvane("ann", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.1.2.1\n");
    EXPECT_EQ(Orvane("ann", {"switch", "trunk"}), "on the trunk\n");

    Put(At("joe", "plan.txt"), "a\r\n-\r\nB\r\n-\r\nc\r\n");
    EXPECT_EQ(Orvane("joe", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.2\n");
    Put(At("joe", "plan.txt"), "a\r\n-\r\nB\r\n-\r\nC\r\n");
    // Ann went back to the trunk when its head was 1.1, and joe's 1.2 came later. Her check-in as
    // 1.3 must carry his B along with her A; had it lost B, joe's merge of 1.3 would take it out
    // of his copy too, and the last check would fail.
    EXPECT_EQ(Orvane("ann", {"merge", "-b", "Draft", "plan.txt"}), "plan.txt: merged 1.1.2.1\n");
    EXPECT_EQ(Orvane("ann", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.3\n");
    EXPECT_EQ(Orvane("joe", {"merge", "plan.txt"}), "plan.txt: merged 1.3\n");
    EXPECT_EQ(Orvane("joe", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.4\n");
    EXPECT_THAT(StockText("plan.txt"), HasSubstr("A\n-\nB\n-\nC\n"));
}

TEST_F(CvsHost, AConflictThatCvsMarksHoldsTheCheckInBackUntilItIsResolved) {
    TestRepository::Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; }, Name);
    Add("plan.txt", "a\r\n-\r\nb\r\n");
    Orvane("joe", {"status"});
    Put(At("joe", "plan.txt"), "J\r\n-\r\nb\r\n");
    EXPECT_EQ(Orvane("joe", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.2\n");

    // Both users change the first line of 1.1, joe to J and ann to A, so the merge cannot choose
    // and leaves conflict marks.
    Put(At("ann", "plan.txt"), "A\r\n-\r\nb\r\n");
    EXPECT_THAT(Orvane("ann", {"merge", "plan.txt"}), HasSubstr("merged 1.2 with conflicts"));
    EXPECT_EQ(Orvane("ann", {"status", "plan.txt"}), "Modified (Merge Conflict)\t1.2\tplan.txt\n");
    EXPECT_THAT(Orvane("ann", {"checkin", "plan.txt"}), AllOf(HasSubstr("delete the marks"), HasSubstr("FAILED")));
    // The refusal comes before anything reaches the archive: its head is still joe's 1.2.
    EXPECT_THAT(StockLog("plan.txt"), HasSubstr("head: 1.2\n"));

    // Writing the file without the marks is all it takes to resolve the conflict; no other command
    // comes between this and the check-in.
    Put(At("ann", "plan.txt"), "AJ\r\n-\r\nb\r\n");
    EXPECT_EQ(Orvane("ann", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.3\n");
    EXPECT_THAT(StockText("plan.txt"), HasSubstr("AJ\n-\nb\n"));
}

TEST_F(CvsHost, AnUpdateWithoutConflictsLeavesLinesThatOnlyLookLikeTheirMarks) {
    TestRepository::Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; }, Name);
    Add("howto.txt", "a\r\n-\r\nb\r\n");
    Orvane("joe", {"status"});
    Put(At("joe", "howto.txt"), "J\r\n-\r\nb\r\n");
    Orvane("joe", {"checkin", "howto.txt"});

    // Ann's own text contains lines like conflict marks, but her change at the end and joe's in
    // the first line do not touch. The merge is free of conflicts, so the status must not claim
    // one and the check-in must not be held back: such lines alone prove nothing.
    Put(At("ann", "howto.txt"), "a\r\n-\r\nb\r\n<<<<<<< mine\r\n>>>>>>> theirs\r\n");
    EXPECT_EQ(Orvane("ann", {"merge", "howto.txt"}), "howto.txt: merged 1.2\n");
    EXPECT_EQ(Orvane("ann", {"status", "howto.txt"}), "Modified (Unlocked)\t1.2\thowto.txt\n");
    EXPECT_EQ(Orvane("ann", {"checkin", "howto.txt"}), "howto.txt: checked in as 1.3\n");
}

TEST_F(CvsHost, NewFoldersReachOtherWorkstationsWhenTheProjectHasBranches) {
    Add("plan.txt", "one\r\n");
    Orvane("joe", {"status"});
    Orvane("ann", {"branch", "Draft"});
    Put(At("ann", "a\\b\\trunk.txt"), "one\r\n");
    Orvane("ann", {"add", "a/b/trunk.txt"});
    Orvane("ann", {"switch", "Draft"});
    Put(At("ann", "c\\draft.txt"), "one\r\n");
    // For a file added on a branch, CVS puts a dead 1.1 on the trunk and the text in 1.1.2.1. That
    // is why joe's checkout on the trunk, next, brings a/b/trunk.txt only, and c/draft.txt arrives
    // after he switches.
    EXPECT_EQ(Orvane("ann", {"add", "c/draft.txt"}), "c/draft.txt: added as 1.1.2.1\n");

    EXPECT_EQ(Orvane("joe", {"checkout", "."}), "a/b/trunk.txt: checked out 1.1\n");
    Orvane("joe", {"switch", "Draft"});
    EXPECT_THAT(Orvane("joe", {"checkout", "."}), Not(HasSubstr("FAILED")));
    EXPECT_EQ(Content(At("joe", "c\\draft.txt")), "one\r\n");
}

TEST_F(CvsHost, AFileThatLivesOnTheTrunkCanBeRestoredOnABranch) {
    Add("plan.txt", "one\r\n");
    Orvane("ann", {"branch", "Draft"});
    Orvane("ann", {"switch", "Draft"});
    EXPECT_EQ(Orvane("ann", {"remove", "plan.txt"}), "plan.txt: removed\n");
    EXPECT_EQ(Orvane("ann", {"add", "plan.txt"}), "plan.txt: restored as 1.1.2.2\n");
    EXPECT_EQ(Content(At("ann", "plan.txt")), "one\r\n");
    EXPECT_THAT(StockLog("plan.txt"), HasSubstr("head: 1.1\n"));
}

TEST_F(CvsHost, TheLogAndTheDifferencesComeFromTheServer) {
    Add("plan.txt", "one\r\n");
    Orvane("ann", {"lock", "plan.txt"});
    Put(At("ann", "plan.txt"), "two\r\n");
    EXPECT_EQ(Orvane("ann", {"diff", "plan.txt"}), "1c1\n< one\n---\n> two\n");
    Orvane("ann", {"checkin", "-m", "Second", "plan.txt"});
    EXPECT_THAT(Orvane("ann", {"log", "plan.txt"}), testing::MatchesRegex("1\\.2\t.*\n    Second\n1\\.1\t.*"));
    // The order of the two `-r` options sets the direction: from 1.2 to 1.1, the reverse of the
    // difference above.
    EXPECT_EQ(Orvane("ann", {"diff", "-r", "1.2", "-r", "1.1", "plan.txt"}), "1c1\n< two\n---\n> one\n");
}

TEST_F(CvsHost, ALoginIsAskedForOnATerminalOnly) {
    Connection().SetDefaultUser("ann", {}, false);
    // Once said, nothing that then fails on the server for want of the login is said besides.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"status"}, {"checkout", "."}}) {
        const Said told = RunOrvaneApart(repository, "ann", At("ann"), words);
        // The expression has to match the whole error text, so a second message after this one
        // would fail the test. The port may be any number.
        EXPECT_THAT(told.err,
                    testing::MatchesRegex("orvane: cannot log in to 127\\.0\\.0\\.1:[0-9]+ as ann; run orvane "
                                          "on a terminal\n"))
            << words.front();
        EXPECT_EQ(told.out, "");
        EXPECT_EQ(told.status, 1);
    }
    // `script` runs the command on a pseudo-terminal, which lets the login be asked for; `-e`
    // passes on the exit status of `orvane`, so Succeeded() speaks for it. The answers are written
    // beforehand: an empty line, the password and "y".
    const ProcessResult onTerminal = RunProgram({.program = "script",
                                                 .arguments = {"-qec", ORVANE_BIN_DIR "/orvane status", "/dev/null"},
                                                 .folder = At("ann"),
                                                 .input = Concat("\n", CvsRepository::Password, "\ny\n")});
    EXPECT_TRUE(onTerminal.Succeeded()) << onTerminal.output;
    // Without a terminal again, and now nothing is reported: the login given above was kept for
    // later runs.
    EXPECT_EQ(Orvane("ann", {"status"}), "");
}

}  // namespace
}  // namespace orvane::test
