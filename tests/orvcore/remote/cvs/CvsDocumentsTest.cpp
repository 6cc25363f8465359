// Documents in a CVS project.

#include <ctime>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/backend/ReplyReader.h"
#include "orvcore/core/file/FileList.h"
#include "orvcore/projects/LsFileCache.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ReplySlot.h"
#include "platform/Strings.h"
#include "tests/orvcore/remote/cvs/CvsProjectFixture.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Holds what text handling would spoil: a zero byte, a keyword CVS expands, a CRLF and a byte
// beyond ASCII. The suffix s is needed, as a plain literal would end at the zero byte, after "BM".
const std::string Picture = "BM\0\n$Id$\r\n\xff"s;

// Runs the CvsEitherWay tests once per server mode, including those defined in other source files
// of the same program. The names go by position, so the order of the values must match them.
INSTANTIATE_TEST_SUITE_P(Cvs, CvsEitherWay, testing::Values(CvsUtils::ServerMode::Local, CvsUtils::ServerMode::Pserver),
                         [](const auto& way) { return way.index == 0 ? "Local" : "Pserver"; });

// Takes a text and a picture through two revisions, then compares the repository, old revisions
// and a second user's work files.
TEST_P(CvsEitherWay, TextAndBinaryFilesInANewFolderComeBackByteForByte) {
    RCSFile text = Add("new\\plan.txt", "one\r\n");
    RCSFile picture = Add("new\\logo.bmp", Picture);
    Revise(text, "one\r\ntwo\r\n");
    Revise(picture, Picture + "\n");

    EXPECT_THAT(StockLog("new/logo.bmp"), AllOf(HasSubstr("substitution: b"), HasSubstr("revision 1.2")));
    // Text loses its CR on the way in and regains it on the way out; the picture keeps its bytes
    // both ways.
    EXPECT_EQ(StockText("new/plan.txt"), "one\ntwo\n");
    EXPECT_EQ(Retrieved(text, "1.1"), "one\r\n");
    EXPECT_EQ(Retrieved(picture, "1.1"), Picture);
    // There are only two revisions so far, so asking for 1.7 has to fail rather than return the
    // head.
    EXPECT_EQ(Retrieved(text, "1.7"), "<failed>");
    EXPECT_EQ(text.Status(), RCSStatus::Archived);
    EXPECT_EQ(text.GetRevisionByNum("1.2").value().description, "Revised\r\n");
    EXPECT_EQ(CvsUtils::DoPrjCo(Project()), AlreadyDone);
    // Retrieving an old revision has not tied the work file to it.
    Revise(text, "three\r\n");

    ActAs("joe");
    EXPECT_EQ(Content(Work("new\\plan.txt")), "three\r\n");
    EXPECT_EQ(Content(Work("new\\logo.bmp")), Picture + "\n");
    EXPECT_EQ(Open("new\\logo.bmp").Status(), RCSStatus::Archived);
    EXPECT_FALSE(files::Exists(Work("CVS.adm")));
}

// Exclusive locks rest on CVS edits: joe's edit has to keep ann out, stay open to joe, and end
// without undoing the work.
TEST_F(CvsProject, AnEditIsALockAndEndingItKeepsTheChanges) {
    Add("plan.txt", "one\r\n");
    ActAs("joe");
    ASSERT_EQ(Open("plan.txt").SetLock(true, true), Success);

    ActAs("ann");
    {
        RCSFile blocked = Open("plan.txt");
        EXPECT_EQ(blocked.GetLocker(), "joe");
        EXPECT_FALSE(Connection().DoLock(Work("plan.txt"), true));
        // Nor may ann end a lock that belongs to joe.
        EXPECT_EQ(blocked.SetLock(false, true), Failure);

        // Asks for the status a second way, through a reply slot that is parsed afterwards; it has
        // to name the same locker as the file object.
        const ReplySlot slot("slot");
        ArchiveFacts facts;
        ASSERT_EQ(blocked.GetActions()->RequestStatus(slot.Name()), Success);
        EXPECT_EQ(ReplyReader(slot.Reply()).ReadStatus(facts).locker, "joe");
    }

    ActAs("joe");
    // Locking again is no conflict for the one who holds the lock.
    EXPECT_TRUE(Connection().DoLock(Work("plan.txt"), true));
    Put(Work("plan.txt"), "changed\r\n");
    RCSFile file = Open("plan.txt");
    EXPECT_EQ(file.Status(), RCSStatus::Modified);
    EXPECT_EQ(file.SetLock(false, true), Success);
    // An empty list of editors means that the lock is gone on the server too, not just in the work
    // folder.
    EXPECT_EQ(server.Stock({"editors"}, Work()), "");
    EXPECT_EQ(Content(Work("plan.txt")), "changed\r\n");

    // CVS still knows that the file has changed, and a check-in of no change ends the edit too.
    for (int round = 0; round < 2; ++round) {
        // The first round commits "changed"; the second has nothing to commit and still has to
        // release the lock.
        ASSERT_EQ(file.SetLock(true, true), Success);
        ASSERT_EQ(file.CheckIn(), Success);
        EXPECT_EQ(file.Status(), RCSStatus::Archived);
    }
    EXPECT_EQ(StockText("plan.txt"), "changed\n");
}

// Deleting in CVS adds a dead revision and keeps the history, which is why the text can come back
// afterwards.
TEST_P(CvsEitherWay, DeletingRestoringAndRenamingKeepTheContent) {
    RCSFile file = Add("plan.txt", "text\r\n");
    ASSERT_EQ(file.SoftDelete(true, "Obsolete"), Success) << CvsUtils::GetLastError();
    EXPECT_EQ(Open("plan.txt").Status(), RCSStatus::Deleted);
    ASSERT_EQ(file.SoftDelete(false, "Needed"), Success) << CvsUtils::GetLastError();
    EXPECT_EQ(StockText("plan.txt"), "text\n");

    ASSERT_EQ(file.Rename(Work("sub\\final.txt"), true), Success) << CvsUtils::GetLastError();
    // Named below the work folder, as every workstation knows them.
    EXPECT_THAT(StockLog("plan.txt"), HasSubstr("\nRenamed to sub/final.txt\n"));
    // CVS knows no renaming, so the file starts a new history, and the two logs point to each
    // other.
    EXPECT_THAT(StockLog("sub/final.txt"), HasSubstr("\nRenamed from plan.txt\n"));
    EXPECT_EQ(Content(Work("sub\\final.txt")), "text\r\n");
    EXPECT_EQ(Open("sub\\final.txt").Status(), RCSStatus::Archived);
}

TEST_F(CvsProject, AFailedRenameOrRestoreTouchesNothing) {
    RCSFile file = Add("plan.txt", "plan\r\n");
    Add("taken.txt", "taken\r\n");
    // The target is another document, which a rename must not overwrite.
    EXPECT_EQ(file.Rename(Work("taken.txt"), true), Failure);
    EXPECT_EQ(Content(Work("taken.txt")), "taken\r\n");
    EXPECT_EQ(Open("plan.txt").Status(), RCSStatus::Archived);

    ASSERT_EQ(file.SoftDelete(true, {}), Success);
    // With the work file gone, restoring has to write it again, and that is the step the disk
    // fault stops.
    ForceDeleteFile(Work("plan.txt"));
    {
        const DiskFault full(OnHost(Work("plan.txt")));
        EXPECT_EQ(file.GetActions()->SoftDelete(false, {}), Failure);
    }
    // Adding made 1.1 and deleting 1.2. A head of 1.3 would mean that the restore was committed
    // although it failed here.
    EXPECT_THAT(StockLog("plan.txt"), HasSubstr("head: 1.2"));
}

// CVS would read a bare "-l" as an option and, left without a file name, commit the whole folder.
// The unfinished "other.txt" is there to reveal that. The comment "-f" puts the same question to
// deleting.
TEST_F(CvsProject, AFileNameIsNeverTakenForAnOption) {
    Add("other.txt", "old\r\n");
    Put(Work("other.txt"), "not ready\r\n");
    RCSFile file = Add("-l", "one\r\n");
    Revise(file, "two\r\n");
    EXPECT_EQ(file.GetHeadRevNum(), "1.2");
    EXPECT_EQ(file.SoftDelete(true, "-f"), Success);
    EXPECT_EQ(StockText("other.txt"), "old\n");
    EXPECT_EQ(Content(Work("other.txt")), "not ready\r\n");
}

class ConcurrentChanges : public CvsEitherWay {
protected:
    /// Leaves ann with a work file made from 1.1, while joe's change of the first line is the head.
    void SetUp() override {
        // Comes first, as the steps below work on the project and user that the base fixture sets
        // up.
        CvsEitherWay::SetUp();
        TestRepository::Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; }, Name);
        Add("plan.txt", "a\r\nb\r\nc\r\n");
        ActAs("joe");
        Put(Work("plan.txt"), "joe\r\nb\r\nc\r\n");
        ASSERT_EQ(Open("plan.txt").CheckIn(), Success);
        // Back to ann's own work folder, which joe's check-in has not touched.
        ActAs("ann");
    }
};

// A derived fixture is a suite of its own, so the instantiation for CvsEitherWay does not cover
// it.
INSTANTIATE_TEST_SUITE_P(Cvs, ConcurrentChanges,
                         testing::Values(CvsUtils::ServerMode::Local, CvsUtils::ServerMode::Pserver),
                         [](const auto& way) { return way.index == 0 ? "Local" : "Pserver"; });

// The head is 1.2 while ann's file stems from 1.1. The refused check-in leaves her text alone; the
// check-out joins joe's first line with her third.
TEST_P(ConcurrentChanges, ACheckOutMergesWhereACheckInIsRefused) {
    Put(Work("plan.txt"), "a\r\nb\r\nann\r\n");
    RCSFile file = Open("plan.txt");
    EXPECT_EQ(file.CheckIn(), Failure);
    EXPECT_EQ(Content(Work("plan.txt")), "a\r\nb\r\nann\r\n");

    ASSERT_EQ(file.CheckOut(), Success);
    EXPECT_EQ(Content(Work("plan.txt")), "joe\r\nb\r\nann\r\n");
    EXPECT_TRUE(file.IsModified());
    // CVS saves the unmerged text under such a name when it merges, and that copy must not stay
    // behind.
    EXPECT_THAT(files::Find(Work(), ".#*"), IsEmpty());
    // Accepted now, because the merge has made 1.2 the base of the work file.
    EXPECT_EQ(file.CheckIn(), Success);
}

// The user has merged by hand, so only the record of the base revision may move from 1.1 to 1.2.
// An ordinary update would merge joe's change into the finished text.
TEST_P(ConcurrentChanges, SetMergedRecordsTheHeadAndLeavesTheMergedTextAndTheUsersOwnFilesAlone) {
    Put(Work("plan.txt"), "both\r\nb\r\nc\r\n");
    Put(Work("plan.txt.back"), "mine");
    RCSFile file = Open("plan.txt");
    {
        // Makes writing the record fail; it must then still name 1.1, or a later check-in would
        // pass without a merge.
        const DiskFault full("Entries");
        EXPECT_FALSE(file.GetActions()->SetMerged());
        EXPECT_THAT(Content(Work("CVS\\Entries")), HasSubstr("/plan.txt/1.1/"));
    }
    EXPECT_EQ(Content(Work("plan.txt")), "both\r\nb\r\nc\r\n");
    ASSERT_TRUE(file.GetActions()->SetMerged()) << CvsUtils::GetLastError();
    // CVS puts this phrase where the time stamp belongs. It matches no file time, so the file
    // counts as changed and can be checked in.
    EXPECT_THAT(Content(Work("CVS\\Entries")), HasSubstr("/plan.txt/1.2/Result of merge/"));
    EXPECT_EQ(Content(Work("plan.txt")), "both\r\nb\r\nc\r\n");
    EXPECT_EQ(Content(Work("plan.txt.back")), "mine");
    ASSERT_EQ(file.CheckIn(), Success) << CvsUtils::GetLastError();
    EXPECT_EQ(StockText("plan.txt"), "both\nb\nc\n");
}

// Imports six binary files and one text, then checks times, tags and listings against that import.
TEST_P(CvsEitherWay, AnImportedFolderCanBeTaggedByDateAndBranched) {
    // Five hours from UTC, without summer time. Mistaking local time for UTC would miss by five
    // hours, far more than the half hour allowed below.
    const ScopedEnvironment zone("TZ", "EST5");
    // Has the C library take up the changed TZ.
    tzset();
    const std::vector<std::string> binaries{"a.eps", "b.ps", "c.bmp", "d.gif", "sub\\e.zip", "sub\\f.exe"};
    // Owns the files, while the list is given bare pointers. Growing the vector moves the owners
    // but not the files, so the pointers stay valid.
    std::vector<std::unique_ptr<RCSFile>> owned;
    FileList list;
    for (const std::string& name : binaries) {
        Put(Work("in\\" + name), "$Id$\n");
        list.Add(owned.emplace_back(RCSFile::CreateRCSFile(Work("in\\" + name))).get());
        // Set before the import, as this decides that "$Id$" is stored unexpanded. "plan.txt" is
        // not in the list and is imported as text.
        owned.back()->SetBinary(true);
    }
    Put(Work("in\\plan.txt"), "one\r\n");
    ASSERT_TRUE(CvsUtils::ImportFolder(Project(), Work("in"), list)) << CvsUtils::GetLastError();
    for (const std::string& name : binaries) EXPECT_EQ(StockText("in\\" + name), "$Id$\n") << name;
    EXPECT_EQ(StockText("in/plan.txt"), "one\n");

    RCSFile plan = Open("in\\plan.txt");
    EXPECT_EQ(plan.Status(), RCSStatus::Archived);
    const std::time_t imported = Open("in\\sub\\e.zip").GetHeadRevTime();
    EXPECT_LT(std::abs(Now() - imported), 30 * 60);
    // Gives the text a revision later than the import, so that a tag set by date has something to
    // choose between.
    Revise(plan, "two\r\n");

    // Through "ls" while there is no branch, and through "log" once there is one.
    const auto listing = [&] {
        std::vector<std::string> lines;
        const auto note = [&](std::string_view path, const HeadInfo& head, bool binary, std::time_t time) {
            // Of the binary files only the zip is noted, along with whatever is reported as text.
            // A binary file taken for text would therefore show up as an extra line.
            if (GetFileExtension(path) == "zip" || !binary) {
                lines.push_back(Concat(path, " ", head.revision, time == imported ? " as imported" : ""));
            }
        };
        EXPECT_TRUE(Project().GetFileCache().Recalculate(Work("in"), true, note, false));
        return lines;
    };
    const auto expected = ElementsAre(Work("in\\plan.txt 1.2"), Work("in\\sub\\e.zip 1.1 as imported"));
    Connection().UseLsForRecalculate();
    ASSERT_TRUE(Connection().LsSupported() && Connection().UseLsForRecalculate());
    EXPECT_THAT(listing(), expected);

    // At the time of the import the text was at 1.1, so the tag, and the branch made from it,
    // start there and not at 1.2.
    ASSERT_TRUE(Connection().SetCvsMileStoneByDate(Work(), {.tag = "first"}, imported)) << CvsUtils::GetLastError();
    ASSERT_TRUE(Connection().SetCvsMileStoneByName(Work(), {.tag = "B_draft", .branch = true}, "first"));
    std::string revisions;
    int count = 99;
    ASSERT_TRUE(Connection().GetRevisionByName(Work(), {}, "B_draft", revisions, count));
    // Six binary files and one text. The 99 set above has been replaced, not added to.
    EXPECT_EQ(count, 7);
    EXPECT_THAT(revisions, HasSubstr("\\mod\\in\\plan.txt,v\t1.1\n"));
    ASSERT_TRUE(Connection().GetRevisionByDate(Work("in"), "plan.txt", {}, Now(), revisions, count));
    // The query by date adds its one result to the earlier seven, in the text as well as in the
    // count.
    EXPECT_EQ(count, 8);
    EXPECT_THAT(revisions, testing::EndsWith("plan.txt,v\t1.2\n"));

    ASSERT_TRUE(Project().AddMilestone(Branch("draft")));
    // A branch now exists, so the same listing has to come from "log" and still agree.
    ASSERT_FALSE(Connection().UseLsForRecalculate());
    EXPECT_THAT(listing(), expected);
}

// Changes one file and adds another on a branch, then returns to the trunk, which must have
// noticed neither.
TEST_P(CvsEitherWay, WorkOnABranchStaysOnIt) {
    ASSERT_EQ(Add("plan.txt", "trunk\r\n").CreateBranch("1.1", "B_draft", false), Success) << user.Transcript();
    ASSERT_TRUE(Project().AddMilestone(Branch("draft")));
    ASSERT_TRUE(ProjectData::SetBranch(Name, "draft"));
    {
        RCSFile plan = Open("plan.txt");
        // Nothing has been checked in on the branch yet, so its head is the revision it starts
        // from.
        EXPECT_EQ(plan.GetHeadRevNum(), "1.1");
        EXPECT_EQ(plan.CheckIn(), Failure) << "it is still checked out from the trunk";
        ASSERT_EQ(plan.CheckOut(), Success);
        Revise(plan, "draft\r\n");
        const BranchHeads heads = plan.GetMergeInfo("B_draft", 0).value();
        // The first branch revision is 1.1.2.1. The trunk has not moved, so its head and the merge
        // base are both still 1.1.
        EXPECT_EQ(Concat(heads.branchHead.revision, " ", heads.parentHead.revision, " ", heads.mergeBase),
                  "1.1.2.1 1.1 1.1");
        EXPECT_EQ(plan.GetRevNum("B_draft"), "1.1.2");
        Add("new.txt", "new\r\n");
        EXPECT_EQ(Open("new.txt").GetHeadRevNum(), "1.1.2.1");
    }

    ASSERT_TRUE(ProjectData::SetBranch(Name, ProjectData::GetTrunkName()));
    RCSFile plan = Open("plan.txt");
    // Changing the branch does not exchange the work files; this fetches the trunk's text.
    ASSERT_EQ(plan.CheckOut(), Success);
    EXPECT_EQ(Content(Work("plan.txt")), "trunk\r\n");
    // For a file born on a branch CVS keeps a dead revision on the trunk, so it is known here
    // without being present.
    EXPECT_TRUE(Open("new.txt").IsAddedOnBranch());
}

// Imports into a folder that already holds a document, so undoing the failure has to tell new
// entries from old ones.
TEST_F(CvsProject, AFailedImportRemovesOnlyItsOwnTraces) {
    Add("in\\old.txt", "old\r\n");
    Put(Work("in\\new.txt"), "new\r\n");
    Put(Work("in\\sub\\deep.txt"), "deep\r\n");
    // CVS runs the named program before each commit and gives up if it fails, which "false" does.
    // Files and folders can still be added, so there is something to undo.
    Put(server.Path("root\\CVSROOT\\commitinfo"), "ALL false %r/%p %s\n");
    EXPECT_FALSE(CvsUtils::ImportFolder(Project(), Work("in"), {}));
    EXPECT_FALSE(files::Exists(Work("in\\sub\\CVS")));
    // The old entry stays and the new one goes, while the user's file itself remains.
    EXPECT_THAT(Content(Work("in\\CVS\\Entries")), AllOf(HasSubstr("/old.txt/"), Not(HasSubstr("/new.txt/"))));
    EXPECT_EQ(Content(Work("in\\new.txt")), "new\r\n");
}

// Changing a description rewrites history, which CVS leaves to its administrators. The same change
// is tried before and after the right is granted.
TEST_F(CvsProject, OnlyAnAdministratorOfTheServerMayChangeHistory) {
    ASSERT_FALSE(Connection().AdminSupported());
    EXPECT_EQ(Add("plan.txt", "one\r\n").SetDescription("The plan"), Failure);
    EXPECT_THAT(user.Ids(), ElementsAre(178));

    server.AllowAdmin();
    repository.Restart();
    RCSFile file = Open("plan.txt");
    EXPECT_EQ(file.SetDescription("The plan"), Success) << CvsUtils::GetLastError();
    EXPECT_EQ(file.GetDescription(), "The plan\r\n");
    ASSERT_TRUE(file.DisplayRlog(repository.Path("report")));
    EXPECT_THAT(Content(repository.Path("report")), HasSubstr("description:\r\nThe plan"));

    // A file the server has never seen must yield a failure and a message, with the answer of CVS
    // kept in the log.
    EXPECT_FALSE(RCSFile(Work("unknown.txt")).CreateRevisionInfoFile(repository.Path("records"), false));
    EXPECT_TRUE(user.Saw(45));
    EXPECT_THAT(Content("C:\\Temp\\Tlog.txt"), HasSubstr("nothing known"));
}

}  // namespace
}  // namespace orvane::test
