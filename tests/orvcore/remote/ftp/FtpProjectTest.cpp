/*
 * Runs the FTP client, the archives kept through it and the command verbs against a real server,
 * then looks into the server's folder to see what they left. Two workstations share one
 * repository, ScriptedUser answers and records the messages, and TestClock moves time on so that
 * locks and connections age without waiting. An archive is a gzipped RCS file, name.ORV. A writer
 * takes it by renaming it to .lk, stores the new text as .new and renames that into place; the
 * former archive remains as .lk1. Many tests make the server refuse, restart or stop between these
 * steps and then check that a readable archive is still there.
 */
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/remote/LoginWindows.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/remote/ftp/RemoteArchive.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "tests/support/AddsAtOnceStory.h"
#include "tests/support/DiskFault.h"
#include "tests/support/FtpServer.h"
#include "tests/support/NamesAlikeStory.h"
#include "tests/support/OldRevisionStory.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/RenameAlikeStory.h"
#include "tests/support/RunOrvane.h"
#include "tests/support/TwoWorkstations.h"
#include "tests/support/WorkFolders.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Ann and Joe share the project "Docs" in the folder "mod" of a real FTP server.
class FtpProject : public testing::Test, protected WorkFolders {
protected:
    using enum OperationReturnState;

    // Bases are constructed before members, so the repository does not exist yet at this point:
    // the constructor of WorkFolders must not use it beyond binding the reference.
    FtpProject() : WorkFolders(repository) {}

    // The module folder has to be on the server before the project is used, because a client that
    // cannot enter its module does nothing. The project starts with exclusive locks; a test that
    // needs concurrent changes reconfigures it.
    void SetUp() override {
        files::CreateDirectory(server.Path("mod"));
        TestRepository::AddAltProject("Docs", server.Host() + ":mod", TestRepository::WorkRoot, [&](ProjectPrm& prm) {
            prm.remote = {server.Host(), "writer", FtpServer::Password, "mod"};
            prm.SetRepositoryImplementation(RepositoryImplementation::Ftp);
            prm.workingMode = WorkingMode::ExclusiveLocks;
        });
    }

    // Looks at the server's disk and not through the client, so leftovers such as .lk or .new show
    // up too. Letter case in the pattern does not matter: "taken.txt.ORV" also finds
    // Taken.txt.ORV.
    std::vector<std::string> OnServer(std::string_view pattern) const {
        std::vector<std::string> names;
        for (const files::Entry& entry : files::Find(server.Path("mod"), pattern)) names.push_back(entry.name);
        return names;
    }

    /// A revision as `gunzip` and the stock `co` give it.
    std::string StockCo(const std::string& remote, const std::string& revision) const {
        // The unpacked archive gets a name ending in ",v", by which co knows an RCS file. Each
        // call replaces the one before. With -c and -p both tools write to their output, so
        // nothing on the server changes.
        const std::string archive = repository.Path("stock,v");
        Put(archive, RunProgram({"gunzip", {"-cS", ".ORV", OnHost(server.Path("mod/" + remote))}}).output);
        return RunProgram({"co", {"-p" + revision, OnHost(archive)}}).output;
    }

    /// What a writer leaves who dies with the archive locked.
    void LockOnServer(const std::string& remote) const {
        // A failed ASSERT in a helper returns from the helper only; the test that called it goes
        // on.
        ASSERT_TRUE(files::Move(server.Path("mod/" + remote), server.Path("mod/" + remote + ".lk")));
    }

    /// For the shared stories: a revision's text as the stock tools give it, and the documents on the server.
    StockTextOf StockRevision() const {
        return
            [this](const std::string& name, const std::string& revision) { return StockCo(name + ".ORV", revision); };
    }
    StoredNames Stored() const {
        return [this] { return ArchivedNames(OnHost(server.Path("mod")), ".ORV"); };
    }

    // Members are destroyed in reverse order, so the server outlives the repository and the
    // workstations that talk to it.
    FtpServer server;
    TestClock clock;
    ScriptedUser user;
    TestRepository repository{{.withProject = false}};
    Workstation ann{repository, "ann"};
    Workstation joe{repository, "joe"};
};

// Text is stored with plain line feeds, though the work files have CR LF, while binary files must
// come back byte for byte. The first revision is 1.0, so one check-in makes 1.1.
TEST_F(FtpProject, StockToolsReadEveryRevisionOnTheServer) {
    const std::string first = RandomBytes(5000, 1), second = RandomBytes(5000, 2);
    ann.Add("plan.txt", "one\r\n");
    ann.CheckIn("plan.txt", "two\r\n");
    ann.Add("a\\b\\logo.png", first);
    ann.CheckIn("a\\b\\logo.png", second);

    EXPECT_THAT(OnServer("plan*"), ElementsAre("plan.txt.ORV", "plan.txt.ORV.lk1"));
    EXPECT_EQ(StockCo("plan.txt.ORV", "1.0"), "one\n");
    EXPECT_EQ(StockCo("plan.txt.ORV", "1.1"), "two\n");
    EXPECT_EQ(StockCo("a/b/logo.png.ORV", "1.1"), second);
    EXPECT_EQ(joe.Revision("a\\b\\logo.png", "1.0"), first);
    // An empty transcript means that no message or question came up on the way.
    EXPECT_EQ(user.Transcript(), "");
}

TEST_F(FtpProject, CheckInsWithinOneMinuteAllSurvive) {
    ann.Add("plan.txt", "one\r\n");
    RCSFile& mine = ann.Open("plan.txt");
    // Ann has opened the document already, and joe's check-in runs in another process, so nothing
    // in her memory tells her of it. SetLock has to notice the newer archive on the server; from
    // her old copy she would write a second 1.1 and joe's text would be lost.
    repository.InAnotherProcess("joe", [&] { joe.CheckIn("plan.txt", "joe\r\n"); });
    EXPECT_EQ(mine.SetLock(true, true), Success);
    ann.CheckIn("plan.txt", "ann\r\n");

    EXPECT_EQ(StockCo("plan.txt.ORV", "1.1"), "joe\n");
    EXPECT_EQ(StockCo("plan.txt.ORV", "1.2"), "ann\n");
}

TEST_F(FtpProject, AFailureAfterLockingPutsTheArchiveBack) {
    ann.Add("plan.txt", "one\r\n");
    ann.Lock("plan.txt");
    ann.Write("plan.txt", "two\r\n");
    const std::string before = Content(server.Path("mod/plan.txt.ORV"));
    // One refusal for each step after the lock: storing the new archive, fetching the locked one,
    // and renaming .new into place. Each time the archive must be back under its own name with the
    // same bytes, and the work file must still count as modified.
    for (const char* refused : {"STOR", "RETR /mod/plan.txt.ORV.lk", "RNFR /mod/plan.txt.ORV.new"}) {
        server.Refuse(refused);
        EXPECT_EQ(ann.Open("plan.txt").CheckIn(), Failure) << refused;
        EXPECT_EQ(Content(server.Path("mod/plan.txt.ORV")), before) << refused;
        EXPECT_EQ(ann.Status("plan.txt"), "Modified") << refused;
    }
    server.Refuse("");
    // Revision 7.7 does not exist, so this fails for a reason that has nothing to do with the
    // server. The check-in after it succeeds only if the archive was not left locked.
    EXPECT_EQ(ann.Open("plan.txt").SetRevState("7.7", "Rel"), Failure);
    EXPECT_EQ(ann.Open("plan.txt").CheckIn(), Success);
    EXPECT_EQ(StockCo("plan.txt.ORV", "1.1"), "two\n");
}

TEST_F(FtpProject, ACheckInKilledWithItsPackedCopyWholeLeavesNoScratchForTheNextStart) {
    ann.Add("plan.txt", std::string(200000, 'x') + "\r\n");
    // The child gets a copy of unwritten output buffers; flushed first, they cannot be written out
    // by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Killed once the packed copy is whole, as it is unpacked or sent.
        bool packed = false;
        // The callback sees each file change. The one on the .gz file only sets the flag, and the
        // kill comes at the next change. Returning false lets a change go ahead.
        const DiskFault killed([&](FileChange, std::string_view path) {
            if (packed) raise(SIGKILL);
            packed = path.ends_with(".gz");
            return false;
        });
        ann.CheckIn("plan.txt", "two\r\n");
        // Reached only if the kill never came. The child must not return into the test runner, and
        // its normal exit makes the WIFSIGNALED check in the parent fail.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the check-in wrote no packed copy";

    // Another process of ann's stands for the next start; by the time it lists the temporary
    // folder, the dead check-in's files must be gone.
    repository.InAnotherProcess("ann", [] {
        std::vector<std::string> left;
        for (const files::Entry& entry : files::Find(GetSystemTempFolder(), "*")) left.push_back(entry.name);
        EXPECT_THAT(left, testing::IsEmpty());
    });
}

TEST_F(FtpProject, AnotherClientsLockIsNeitherUndoneNorOverwritten) {
    ann.Add("plan.txt", "one\r\n");
    RCSFile& file = ann.Open("plan.txt");
    LockOnServer("plan.txt.ORV");

    // The lock is fresh and the user has not been scripted to answer 137 with Yes, so it stays.
    EXPECT_EQ(file.SetLock(true, false), Failure);
    EXPECT_THAT(user.Ids(), ElementsAre(137));
    EXPECT_FALSE(file.GetActions()->Annotate(repository.Path("lines"), "1.0", {}));
    joe.Write("plan.txt", "mine\r\n");
    // With the archive renamed to .lk there is no plan.txt.ORV on the server. Create must not take
    // that for a free name, or a new archive would stand beside the locked one; the listing at the
    // end shows that none was made.
    EXPECT_EQ(joe.Open("plan.txt").Create({}), Failure);
    EXPECT_EQ(joe.Open("plan.txt").CheckIn(), Failure);
    EXPECT_THAT(OnServer("plan.txt.ORV*"), ElementsAre("plan.txt.ORV.lk", "plan.txt.ORV.lk1"));
}

TEST_F(FtpProject, ALockThatThePreviousWriterMovedAsideDoesNotLoseTheArchive) {
    ann.Add("plan.txt", "one\r\n");
    RCSFile& file = ann.Open("plan.txt");
    // CreateLockFile renames the archive to .lk. Once the old .lk1 is deleted and .lk is moved to
    // that name, the only copy of the document is the .lk1, as if the previous writer had tidied
    // up late.
    ASSERT_TRUE(file.GetActions()->CreateLockFile());
    ASSERT_TRUE(ForceDeleteFile(server.Path("mod/plan.txt.ORV.lk1")));
    ASSERT_TRUE(files::Move(server.Path("mod/plan.txt.ORV.lk"), server.Path("mod/plan.txt.ORV.lk1")));

    EXPECT_EQ(file.SetLock(true, false), Failure);
    // The lock is lost, but the failing SetLock has brought the archive back under its own name.
    EXPECT_EQ(StockCo("plan.txt.ORV", "1.0"), "one\n");
}

// A lock is aged from the moment it was taken, not from the archive's last write, which the rename keeps.
TEST_F(FtpProject, ALiveLockOfAnArchiveWrittenLongAgoIsNotTakenForAStoppedWriters) {
    ann.Add("plan.txt", "one\r\n");
    // The archive is now 13 minutes old. Judged by its last write, the lock taken next would look
    // abandoned at once.
    clock.Advance(std::chrono::minutes(13));
    // Two RemoteArchive objects on one client play two writers, as each keeps its own idea of
    // holding the lock. The cast to a reference throws if the project has no FTP client of this
    // type.
    auto& client = dynamic_cast<MyFTPClient&>(TestRepository::Project().prm.GetFtpClient());
    RemoteArchive writer(client, "plan.txt.ORV"), other(client, "plan.txt.ORV");
    ASSERT_TRUE(writer.Lock());

    EXPECT_FALSE(other.PutBackAbandoned());
    EXPECT_FALSE(other.Lock());
    EXPECT_THAT(user.Ids(), ElementsAre(137));
    EXPECT_THAT(OnServer("plan.txt.ORV*"), ElementsAre("plan.txt.ORV.lk", "plan.txt.ORV.lk1"));

    // A writer stopped for longer than that is taken for gone.
    clock.Advance(std::chrono::minutes(6));
    EXPECT_TRUE(other.PutBackAbandoned());
    EXPECT_THAT(OnServer("plan.txt.ORV*"), ElementsAre("plan.txt.ORV", "plan.txt.ORV.lk1"));
    EXPECT_EQ(StockCo("plan.txt.ORV", "1.0"), "one\n");
}

TEST_F(FtpProject, OfTwoWritersWhoBothHoldTheLockTheLaterIsRefused) {
    ann.Add("plan.txt", "one\r\n");
    auto& client = dynamic_cast<MyFTPClient&>(TestRepository::Project().prm.GetFtpClient());
    RemoteArchive first(client, "plan.txt.ORV"), second(client, "plan.txt.ORV");
    ASSERT_TRUE(first.Lock());
    // The first stops for long enough to be taken for gone.
    clock.Advance(std::chrono::minutes(7));
    // Without this answer to message 137 the second writer would be refused, even though the first
    // lock is old.
    user.Answer(137, Yes);
    ASSERT_TRUE(second.Lock());

    const std::string local = repository.Path("local");
    Put(local, "second");
    // The second writer stores first, and the first one still believes that it holds the lock. Its
    // Upload must find out that the lock has changed hands and give up, or it would overwrite
    // newer work. The text fetched afterwards is "second", and neither .lk nor .new is left.
    EXPECT_TRUE(second.Upload(local));
    Put(local, "first");
    EXPECT_FALSE(first.Upload(local));

    ASSERT_TRUE(first.Download(local));
    EXPECT_EQ(Content(local), "second");
    EXPECT_THAT(OnServer("plan*"), ElementsAre("plan.txt.ORV", "plan.txt.ORV.lk1"));
}

TEST_F(FtpProject, AnAbandonedLockIsUndoneAndARestartedServerIsFoundAgain) {
    ann.Add("plan.txt", "one\r\n");
    RCSFile& file = ann.Open("plan.txt");
    LockOnServer("plan.txt.ORV");
    // The restart breaks the connection that the client still holds, so the next call has to log
    // in again by itself. That 137 is the only message recorded shows that the user hears nothing
    // of it.
    server.Restart();
    clock.Advance(std::chrono::minutes(7));

    user.Answer(137, Yes);
    EXPECT_EQ(file.SetLock(true, false), Success);
    EXPECT_THAT(user.Ids(), ElementsAre(137));

    server.Restart();
    EXPECT_EQ(file.SetLock(false, false), Success);
    // A stopped server cannot be reached again, so here the call fails and the user is told.
    server.Stop();
    EXPECT_EQ(file.SetLock(true, false), Failure);
    EXPECT_TRUE(user.Saw(199) && user.Saw(187));
}

TEST_F(FtpProject, ReadsOfASettledArchiveCostOneDownload) {
    ann.Add("plan.txt", "one\r\n");
    // A recently written archive may change again unnoticed, as in the test of check-ins within
    // one minute; after seven minutes it is settled and a local copy may be reused.
    clock.Advance(std::chrono::minutes(7));
    const int before = server.Count("RETR /mod/plan");
    EXPECT_EQ(joe.Status("plan.txt"), "New");
    EXPECT_EQ(joe.Revision("plan.txt", "1.0"), "one\r\n");
    // Status and text are two separate reads, yet the server may see just one more RETR for them.
    // Counting from a figure taken beforehand leaves out what ann's add fetched.
    EXPECT_EQ(server.Count("RETR /mod/plan"), before + 1);
}

TEST_F(FtpProject, RenamingKeepsTheHistoryAndReplacesNoArchive) {
    ann.Add("plan.txt", "one\r\n");
    ann.Add("taken.txt", "other\r\n");
    // The target name has an archive of its own: the rename must fail and leave that history as it
    // was.
    EXPECT_EQ(ann.Open("plan.txt").Rename(TestRepository::Work("taken.txt"), true), Failure);
    EXPECT_EQ(StockCo("taken.txt.ORV", "1.0"), "other\n");

    EXPECT_EQ(ann.Open("plan.txt").Rename(TestRepository::Work("new\\plan.txt"), true), Success);
    EXPECT_EQ(ann.Status("plan.txt"), "Deleted");
    EXPECT_EQ(ann.Revision("new\\plan.txt", "1.0"), "one\r\n");

    RCSFile& moved = ann.Open("taken.txt");
    // Only the letter case changes, so the target seems taken by the document itself. This must
    // still succeed, leave one archive in the new spelling and keep the opened object usable, as
    // the lock after it shows.
    EXPECT_EQ(moved.Rename(TestRepository::Work("Taken.txt"), true), Success);
    EXPECT_EQ(moved.SetLock(true, true), Success);
    EXPECT_THAT(OnServer("taken.txt.ORV"), ElementsAre("Taken.txt.ORV"));
}

TEST_F(FtpProject, ABranchIsSeenAtAnotherWorkstation) {
    ann.Add("plan.txt", "one\r\n");
    ann.Branch("draft", {"plan.txt"});
    joe.Switch("draft");
    joe.CheckIn("plan.txt", "two\r\n");
    // The branch name reaches joe through this file on the server. His check-in is the first
    // revision on the first branch from 1.0, hence 1.0.1.1.
    EXPECT_THAT(Content(server.Path("mod/MstData.stp")), HasSubstr("draft"));
    EXPECT_EQ(StockCo("plan.txt.ORV", "1.0.1.1"), "two\n");
}

TEST_F(FtpProject, TheVerbsWorkAsOnALocalProject) {
    joe.Sit();
    Put(At("ann", "sub\\plan.txt"), "one\r\n");
    EXPECT_EQ(Orvane("ann", {"add", "."}), "sub/plan.txt: added as 1.0\n");
    EXPECT_EQ(Orvane("joe", {"status"}), "New\t1.0\tsub/plan.txt\n");
    EXPECT_THAT(Orvane("joe", {"checkout", "sub/plan.txt"}), Not(HasSubstr("FAILED")));
    EXPECT_EQ(Orvane("ann", {"lock", "sub/plan.txt"}), "sub/plan.txt: locked 1.0\n");
    EXPECT_EQ(Orvane("joe", {"status"}), "Blocked by ann\t1.0\tsub/plan.txt\n");
    Put(At("ann", "sub\\plan.txt"), "two\r\n");
    EXPECT_EQ(Orvane("ann", {"checkin", "sub/plan.txt"}), "sub/plan.txt: checked in as 1.1\n");
    // Ann's check-in has released her lock, so joe can take it. Locking also brings his work file
    // from 1.0 up to 1.1, which the last line checks.
    EXPECT_EQ(Orvane("joe", {"lock", "sub/plan.txt"}), "sub/plan.txt: locked 1.1\n");
    EXPECT_EQ(Content(At("joe", "sub\\plan.txt")), "two\r\n");
}

TEST_F(FtpProject, AnOldRevisionIsOutOfDateAndEditsToItNeedAMerge) {
    joe.Sit();
    // These stories are shared with other kinds of project. The callables tell them how to run a
    // verb and find a work file here, and 1.0 is the number that a first revision gets in this
    // project.
    ExpectAnOldRevisionToStayOutOfDate(Told(), WorkFile(), "1.0");
}

TEST_F(FtpProject, ANameAlikeToADocumentsIsAFileOfItsOwnAndTypedFindsTheDocument) {
    joe.Sit();
    ExpectNamesAlikeToStayApart(Told(), Apart(), WorkFile(), "1.0");
}

TEST_F(FtpProject, AFolderAlikeToADocumentsFolderIsAFolderOfItsOwn) {
    joe.Sit();
    ExpectFoldersAlikeToStayApart(
        [this](const std::string& name, std::vector<std::string> words) {
            // The name picks both the user and the work folder, so each workstation runs from its
            // own.
            return RunOrvaneApart(repository, name, At(name), std::move(words));
        },
        [this](const std::string& name, std::string_view file) { return At(name, file); },
        [this] { return FoldersIn(OnHost(server.Path("mod"))); }, "1.0");
}

TEST_F(FtpProject, ARenameToANameAlikeReachesTheOtherWorkstation) {
    joe.Sit();
    // Stored lists the archives on the server, so the story can check there which spelling the
    // document has after the rename.
    ExpectARenameAlikeToReachTheOtherWorkstation(Apart(), WorkFile(), Stored(), "1.0", "1.1");
}

TEST_F(FtpProject, OfTwoAddsOfOneNameAtOnceTheLaterIsToldWhy) {
    joe.Sit();
    // StockRevision lets the story read the surviving archive with the stock tools instead of
    // trusting the verbs' own answers.
    ExpectTwoAddsOfOneNameAtOnceToTellTheLaterWhy(Apart(), WorkFile(), StockRevision(), "1.0", 10);
}

// Names alike in letter case or in normal form are one name: of two adds at once, one makes the archive.
TEST_F(FtpProject, OfTwoAddsOfNamesAlikeAtOnceOneMakesTheArchive) {
    joe.Sit();
    ExpectTwoAddsOfNamesAlikeAtOnceToMakeOneDocument(
        Apart(), WorkFile(), StockRevision(), Stored(), "1.0", 50,
        "cannot be added: another workstation is adding a document of this name just now; your file is left as it "
        "was");
}

// Archives whose names differ only in letter case, as earlier builds let two adds at once make them, are two
// documents: a lock, a check-in and an unlock of one never touch the other's archive.
TEST_F(FtpProject, AnArchiveOfANameAlikeIsNeverTakenForTheLockedOnes) {
    Put(At("ann", "Memo.txt"), "ann's memo\r\n");
    ASSERT_EQ(Orvane("ann", {"add", "Memo.txt"}), "Memo.txt: added as 1.0\n");
    const std::string folder = OnHost(server.Path("mod"));
    // The copy is made on the host's disk, behind the program's back, because an add would refuse
    // the second name. Without options copy_file throws if the target exists, so the host's file
    // system must tell the two names apart.
    std::filesystem::copy_file(folder + "/Memo.txt.ORV", folder + "/memo.txt.ORV");
    const auto apart = [this](std::vector<std::string> words) {
        return RunOrvaneApart(repository, "ann", At("ann"), std::move(words));
    };
    // Said holds the normal output, the error output and the exit status; comparing all three also
    // catches a warning printed beside a success.
    EXPECT_EQ(apart({"lock", "Memo.txt"}), (Said{"Memo.txt: locked 1.0\n", "", 0}));
    Put(At("ann", "Memo.txt"), "ann's memo, signed\r\n");
    EXPECT_EQ(apart({"checkin", "-m", "signed", "Memo.txt"}), (Said{"Memo.txt: checked in as 1.1\n", "", 0}));
    EXPECT_EQ(apart({"lock", "Memo.txt"}), (Said{"Memo.txt: locked 1.1\n", "", 0}));
    EXPECT_EQ(apart({"unlock", "Memo.txt"}), (Said{"Memo.txt: unlocked\n", "", 0}));
    // Both archives are still there. Memo.txt has gained 1.1, and the twin still gives the text
    // that it was copied with.
    EXPECT_EQ(ArchivedNames(folder, ".ORV"), (std::set<std::string>{"Memo.txt", "memo.txt"}));
    EXPECT_EQ(StockCo("Memo.txt.ORV", "1.1"), "ann's memo, signed\n");
    const std::string twin = repository.Path("twin,v");
    Put(twin, RunProgram({"gunzip", {"-c", folder + "/memo.txt.ORV"}}).output);
    EXPECT_EQ(RunProgram({"co", {"-p1.0", OnHost(twin)}}).output, "ann's memo\n");
}

// An add that was killed leaves its claim on the name: it keeps the name for five minutes, and is then taken over.
TEST_F(FtpProject, AClaimThatAKilledAddLeftKeepsTheNameForFiveMinutesAndIsThenTakenOver) {
    // A claim is a folder, because of two clients making the same folder just one succeeds. Its
    // name holds the document's in small letters, down to ".orv".
    const std::string claim = OnHost(server.Path("mod/.orvane-add-plan.txt.orv"));
    ASSERT_TRUE(std::filesystem::create_directory(claim));
    Put(At("ann", "plan.txt"), "one\r\n");
    const auto add = [this] { return RunOrvaneApart(repository, "ann", At("ann"), {"add", "plan.txt"}); };
    EXPECT_EQ(add(), (Said{"",
                           "orvane: plan.txt: cannot be added: another workstation is adding a document of this name "
                           "just now; your file is left as it was\n",
                           1}));
    // The refused add has left neither an archive nor a half-made document.
    EXPECT_EQ(Orvane("ann", {"status"}), "Not In Archive\t\tplan.txt\n");

    // The folder's date is set back instead of moving the test clock on: six minutes is past the
    // five for which a claim holds.
    std::filesystem::last_write_time(claim, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(6));
    EXPECT_EQ(add(), (Said{"plan.txt: added as 1.0\n", "", 0}));
    // The add that took the claim over also has to remove it, or the name would stay blocked for
    // the next one.
    EXPECT_FALSE(std::filesystem::exists(claim));
    EXPECT_EQ(StockCo("plan.txt.ORV", "1.0"), "one\n");
}

// Builds that folded A to Z only named an add's claim by their own key: one of them adding "ÜberA.txt" claims the
// name that this build's add of "Übera.txt" would otherwise not see as taken.
TEST_F(FtpProject, AClaimOfAnEarlierBuildOnANameAlikeInAToZKeepsTheNameToo) {
    // The two bytes C3 9C are a capital "Ü" in UTF-8, which folding A to Z leaves alone. The
    // literal is split after them because a hex escape runs on while hex digits follow, and "be"
    // would be read as part of it.
    const std::string claim = OnHost(server.Path("mod/.orvane-add-\xC3\x9C"
                                                 "bera.txt.orv"));
    ASSERT_TRUE(std::filesystem::create_directory(claim));
    Put(At("ann", "\xC3\x9C"
                  "bera.txt"),
        "one\r\n");
    EXPECT_EQ(RunOrvaneApart(repository, "ann", At("ann"),
                             {"add", "\xC3\x9C"
                                     "bera.txt"}),
              (Said{"",
                    "orvane: \xC3\x9C"
                    "bera.txt: cannot be added: another workstation is adding a document of this "
                    "name just now; your file is left as it was\n",
                    1}));
    // With the claim gone the same add goes through at once, and the archive keeps the capital
    // letter.
    std::filesystem::remove(claim);
    EXPECT_EQ(RunOrvaneApart(repository, "ann", At("ann"),
                             {"add", "\xC3\x9C"
                                     "bera.txt"}),
              (Said{"\xC3\x9C"
                    "bera.txt: added as 1.0\n",
                    "", 0}));
    EXPECT_EQ(ArchivedNames(OnHost(server.Path("mod")), ".ORV"), (std::set<std::string>{"\xC3\x9C"
                                                                                        "bera.txt"}));
}

TEST_F(FtpProject, AWorkstationJoinsWithAFolderOfItsOwn) {
    ann.Add("plan.txt", "one\r\n");
    ASSERT_THAT(Orvane("ann", {"user", "add", "kim"}), Not(HasSubstr("FAILED")));
    const std::string folder = repository.Path("elsewhere");
    const auto kim = [&](std::vector<std::string> arguments) {
        return RunOrvane(repository, "kim", folder, std::move(arguments));
    };
    // The user must have been added before init, and init names the repository and the project.
    // Kim never checks out: the lock alone has to bring plan.txt into this folder, which is not
    // the project's usual work folder.
    ASSERT_THAT(kim({"init", "--repository", OnHost(repository.Root()), "--project", "Docs"}),
                Not(HasSubstr("FAILED")));
    EXPECT_EQ(kim({"lock", "plan.txt"}), "plan.txt: locked 1.0\n");
    EXPECT_EQ(Content(JoinPath(folder, "plan.txt")), "one\r\n");
    EXPECT_EQ(kim({"unlock", "plan.txt"}), "plan.txt: unlocked\n");
}

TEST_F(FtpProject, ChangesAreMergedFromTheHeadAndFromABranch) {
    TestRepository::Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; });
    joe.Sit();
    // The "-" lines keep the three letters apart, so that changes to different letters do not
    // touch and merge without conflict.
    Put(At("ann", "plan.txt"), "a\r\n-\r\nb\r\n-\r\nc\r\n");
    Orvane("ann", {"add", "."});
    Orvane("joe", {"checkout", "."});
    EXPECT_EQ(Orvane("ann", {"branch", "Draft"}), "created branch Draft\n");
    EXPECT_THAT(Orvane("ann", {"switch", "Draft"}), testing::EndsWith("on branch Draft\n"));
    Put(At("ann", "plan.txt"), "A\r\n-\r\nb\r\n-\r\nc\r\n");
    EXPECT_EQ(Orvane("ann", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.0.1.1\n");
    EXPECT_THAT(Orvane("ann", {"switch", "trunk"}), testing::EndsWith("on the trunk\n"));

    Put(At("joe", "plan.txt"), "a\r\n-\r\nB\r\n-\r\nc\r\n");
    EXPECT_EQ(Orvane("joe", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.1\n");
    // Joe's C is not checked in. Ann now merges A from the branch onto the trunk as 1.2, and joe's
    // merge of 1.2 must keep his C. The final 1.3 holds A from the branch, B from 1.1 and C from
    // his work file, so no check-in has written over another's change.
    Put(At("joe", "plan.txt"), "a\r\n-\r\nB\r\n-\r\nC\r\n");
    EXPECT_EQ(Orvane("ann", {"merge", "-b", "Draft", "plan.txt"}), "plan.txt: merged 1.0.1.1\n");
    EXPECT_EQ(Orvane("ann", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.2\n");
    EXPECT_EQ(Orvane("joe", {"merge", "plan.txt"}), "plan.txt: merged 1.2\n");
    EXPECT_EQ(Orvane("joe", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.3\n");
    EXPECT_EQ(StockCo("plan.txt.ORV", "1.3"), "A\n-\nB\n-\nC\n");
}

TEST_F(FtpProject, TheHistoryIsShownAndFollowsANewName) {
    joe.Sit();
    Put(At("ann", "plan.txt"), "one\r\n");
    Orvane("ann", {"add", "."});
    Orvane("ann", {"lock", "plan.txt"});
    Put(At("ann", "plan.txt"), "two\r\n");
    // The stored text is the "<" side and the work file the ">" side. With two revisions named,
    // the order of the arguments decides, so 1.1 before 1.0 turns the result round.
    EXPECT_EQ(Orvane("ann", {"diff", "plan.txt"}), "1c1\n< one\n---\n> two\n");
    Orvane("ann", {"checkin", "-m", "Second", "plan.txt"});
    EXPECT_EQ(Orvane("joe", {"diff", "-r", "1.1", "-r", "1.0", "plan.txt"}), "1c1\n< two\n---\n> one\n");

    EXPECT_EQ(Orvane("ann", {"rename", "plan.txt", "new/final.txt"}), "plan.txt: renamed to new/final.txt\n");
    // The newest revision comes first, with its message indented below it. The pattern has to
    // match the whole output, hence the ".*" at both ends.
    EXPECT_THAT(Orvane("joe", {"log", "new/final.txt"}), testing::MatchesRegex(".*1\\.1\t.*\n    Second\n1\\.0\t.*"));
    EXPECT_EQ(Orvane("joe", {"checkout", "."}), "new/final.txt: checked out 1.1\n");
    EXPECT_EQ(Orvane("joe", {"remove", "new/final.txt"}), "new/final.txt: removed\n");
    // Joe has never had a plan.txt, so this add has no file to store. It brings back the document
    // that the rename left deleted under the old name, and its last text is written to his folder.
    EXPECT_THAT(Orvane("joe", {"add", "plan.txt"}), testing::StartsWith("plan.txt: restored as"));
    EXPECT_EQ(Content(At("joe", "plan.txt")), "two\r\n");
}

TEST_F(FtpProject, TheClientAsksOnceForThePasswordAndReusesItsConnection) {
    struct Logins : LoginWindows {
        MOCK_METHOD(std::optional<std::string>, AskFtpPassword, (std::string_view, std::string_view), (override));
    } logins;
    const Installation<LoginWindows> installation(logins);
    // WillOnce fails the test if the password is asked for a second time. The client is given an
    // empty one, so it has to ask at its first login and remember the answer.
    EXPECT_CALL(logins, AskFtpPassword).WillOnce(testing::Return(FtpServer::Password));

    MyFTPClient client({server.Host(), "writer", "", "mod"});
    const int before = server.Count("USER");
    // The first call logs in. After 5 seconds the connection is reused; after a further 25 it has
    // been idle too long and a new login follows, this time without a question. That makes two
    // USER commands for three listings.
    for (const int seconds : {0, 5, 25}) {
        clock.Advance(std::chrono::seconds(seconds));
        EXPECT_TRUE(client.GetDirLs(""));
    }
    EXPECT_EQ(server.Count("USER"), before + 2);
}

TEST_F(FtpProject, NothingIsWrittenOutsideAModuleThatCannotBeEntered) {
    // The local file exists, so SendFile can fail only because of the module. A client that
    // ignored the failed change of folder would leave "up" in the server's root, where the last
    // check looks.
    Put(R"(C:\up)", "x");
    MyFTPClient client({server.Host(), "writer", FtpServer::Password, "gone"});
    EXPECT_FALSE(client.SendFile(R"(C:\up)", "up") || client.MkDir("up") || client.GetDirLs(""));
    EXPECT_FALSE(files::Exists(server.Path("up")));
}

TEST_F(FtpProject, AWalkVisitsEveryFolderThatIsNotSkipped) {
    for (int i = 10; i < 40; ++i) Put(server.Path("mod/top/" + std::to_string(i) + "/f"), "x");
    Put(server.Path("mod/top/.hidden/f"), "x");
    // On the host the backslash is an ordinary character, so this is one file named "..\escape" in
    // top. Read as a Windows path it would lead out of the folder, so the walk must not report it.
    std::ofstream(OnHost(server.Path("mod/top")) + "/..\\escape") << "x";

    MyFTPClient client({server.Host(), "writer", FtpServer::Password, "mod"});
    std::vector<std::string> paths;
    EXPECT_TRUE(client.ScanFiles("/top", true, [&](const std::string& path) { paths.push_back(path); },
                                 {server.Host() + ":modtop/10"}));
    // Thirty folders less the skipped top/10 make 29, so neither the hidden folder's file nor the
    // odd name is among them. The paths come relative to the module and with backslashes.
    EXPECT_THAT(paths, testing::AllOf(testing::SizeIs(29), testing::Contains(R"(top\39\f)")));
}

using FtpShadow = TwoWorkstations;

TEST_F(FtpShadow, ACheckInRefreshesTheCopyAndARemovalDeletesIt) {
    const FtpServer server;
    Configure([&](ProjectPrm& prm) {
        prm.refFolder.RefFolderMode = RefFolderPrm::Mode::Ftp;
        prm.refFolder.RefFolder =
            RefFolderPrm::MakeRefFolderSpec({server.Host(), "writer", FtpServer::Password, "pub"});
    });
    ann.Add("sub\\plan.txt", "one\r\n");
    ann.CheckIn("sub\\plan.txt", "two\r\n");
    EXPECT_EQ(Content(server.Path("pub/sub/plan.txt")), "two\r\n");

    server.Refuse("STOR");
    // With STOR refused the copy cannot be refreshed, and the empty result says so.
    EXPECT_EQ(ann.Open("sub\\plan.txt").Work2Reference(false), "");
    server.Refuse("");
    EXPECT_EQ(ann.Open("sub\\plan.txt").SoftDelete(true, "gone"), Success);
    EXPECT_FALSE(files::Exists(server.Path("pub/sub/plan.txt")));
}

}  // namespace
}  // namespace orvane::test
