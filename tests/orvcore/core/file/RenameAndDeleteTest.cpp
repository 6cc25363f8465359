/*
 * Runs renames, soft deletions and permanent deletes on an archive with two revisions, then
 * compares archive, work file and status with what they should be. A failed operation has to leave
 * the user's edits and the archive as they were. Where the disk must cause the failure, a
 * DiskFault lives for an inner block only, so that the same operation can be repeated without it
 * and succeed.
 */
#include "platform/Files.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

class RenameAndDelete : public TwoWorkstations {
protected:
    RenameAndDelete() {
        ann.Add("plan.txt", "one\r\n");
        ann.CheckIn("plan.txt", "two\r\n");
    }

    OperationReturnState RenameTo(std::string_view name) {
        return ann.Open("plan.txt").Rename(TestRepository::Work(name), true);
    }
};

TEST_F(RenameAndDelete, TheNewNameHasTheHistoryAndTheOldCanBeRestored) {
    // Opened and updated while no lease.txt exists, so the second update has to notice the archive
    // that the rename created. The status is then New because the rename leaves no work file under
    // either name.
    RCSFile listed(TestRepository::Work("lease.txt"));
    listed.UpdateStatus(true);
    ASSERT_EQ(RenameTo("lease.txt"), Success);
    listed.UpdateStatus(true);
    EXPECT_EQ(listed.GetStatus(), "New");
    EXPECT_EQ(ann.Revision("lease.txt", "1.0"), "one\r\n");

    EXPECT_EQ(ann.Status("plan.txt"), "Deleted");
    EXPECT_TRUE(ann.Open("plan.txt").MayPermanentDelete());
    EXPECT_THAT(StockRlog("plan.txt"), HasSubstr("Outdated (renamed to 'lease.txt')."));
    EXPECT_TRUE(files::List(TestRepository::Work())->empty());

    // Passing false reverses the deletion: plan.txt is archived again and its work file returns
    // with the text of the last check-in.
    ASSERT_EQ(ann.Open("plan.txt").SoftDelete(false, "back"), Success);
    EXPECT_EQ(ann.Status("plan.txt"), "Archived");
    EXPECT_EQ(ann.Read("plan.txt"), "two\r\n");
}

TEST_F(RenameAndDelete, RenamingOntoAnotherArchiveTouchesNothing) {
    ann.Add("lease.txt", "lease\r\n");
    ann.Write("plan.txt", "edited\r\n");
    // Joining both contents lets one comparison cover the two archives.
    const std::string before = Content(Archive("plan.txt")) + Content(Archive("lease.txt"));

    EXPECT_EQ(RenameTo("lease.txt"), Failure);
    EXPECT_EQ(Content(Archive("plan.txt")) + Content(Archive("lease.txt")), before);
    EXPECT_EQ(ann.Read("plan.txt"), "edited\r\n");
    EXPECT_EQ(ann.Status("plan.txt"), "Modified (Unlocked)");
}

TEST_F(RenameAndDelete, AnInterruptedRenameIsFinished) {
    // The copy stands for a rename that stopped after creating the new archive. It holds the
    // history of plan.txt itself, so it must not block the rename as the unrelated lease.txt does
    // above. It is made before ann takes her lock and cannot reflect it.
    ASSERT_TRUE(files::Copy(Archive("plan.txt"), Archive("lease.txt")));
    ann.Lock("plan.txt");
    EXPECT_EQ(RenameTo("lease.txt"), Success);
    EXPECT_EQ(ann.Status("plan.txt"), "Deleted");
}

TEST_F(RenameAndDelete, WhatIsBlockedKeepsItsEditsAndLeavesNoCopy) {
    // Joe stores 1.2 and keeps the lock, which blocks both of ann's operations while she still has
    // 1.1 checked out.
    joe.CheckIn("plan.txt", "three\r\n", {.lock = true});
    ann.Write("plan.txt", "edited\r\n");

    EXPECT_EQ(RenameTo("lease.txt"), Failure);
    EXPECT_EQ(ann.Open("plan.txt").SoftDelete(true, {}), Failure);
    EXPECT_FALSE(files::Exists(Archive("lease.txt")));
    EXPECT_EQ(ann.Read("plan.txt"), "edited\r\n");
    EXPECT_EQ(ann.Open("plan.txt").CheckedOutRevision(), "1.1");
    EXPECT_THAT(files::List(TestRepository::Work()).value(), ElementsAre(Field(&files::Entry::name, "plan.txt")));
}

TEST_F(RenameAndDelete, AFileWithoutAnArchiveIsNotDeleted) {
    ann.Write("notes.txt", "only copy");
    EXPECT_EQ(ann.Open("notes.txt").SoftDelete(true, {}), Failure);
    EXPECT_EQ(ann.Read("notes.txt"), "only copy");
}

TEST_F(RenameAndDelete, ADeletionStoresTheTrueHeadAndNotTheWorkFile) {
    ann.Write("plan.txt", "edited\r\n");
    // Opened before Joe's check-in makes 1.2 the head, so the object's knowledge is out of date
    // when it deletes. The dead revision must become 1.3 with Joe's text, neither a second 1.2 nor
    // ann's edit.
    RCSFile& stale = ann.Open("plan.txt");
    Meanwhile([&] { joe.CheckIn("plan.txt", "three\r\n"); });
    ASSERT_EQ(stale.SoftDelete(true, "gone"), Success);
    EXPECT_THAT(StockRlog("plan.txt", {"-r1.3"}), AllOf(HasSubstr("state: dead"), HasSubstr("gone")));
    EXPECT_EQ(ann.Revision("plan.txt", "1.3"), "three\r\n");
}

TEST_F(RenameAndDelete, AChangeOfCaseMovesBothFilesOrNeither) {
    {
        const DiskFault workFileStays([](FileChange change, std::string_view path) {
            // Matches only the work file's rename, as the archive's path ends in ",v". The archive
            // must then be found under its old spelling.
            return change == FileChange::Rename && path.ends_with("PLAN.txt");
        });
        EXPECT_EQ(RenameTo("PLAN.txt"), Failure);
        EXPECT_THAT(OnHost(Archive("plan.txt")), testing::EndsWith("/plan.txt,v"));
    }
    EXPECT_EQ(RenameTo("PLAN.txt"), Success);
    // Archive finds the file under either spelling, so only the path on the host shows which case
    // it really has.
    EXPECT_THAT(OnHost(Archive("plan.txt")), testing::EndsWith("/PLAN.txt,v"));
    EXPECT_THAT(files::List(TestRepository::Work()).value(), ElementsAre(Field(&files::Entry::name, "PLAN.txt")));
    EXPECT_EQ(ann.Status("PLAN.txt"), "Archived");
}

TEST_F(RenameAndDelete, APermanentDeleteTellsTheTruth) {
    {
        const DiskFault archiveStays("plan.txt,v");
        // Has to report failure while the archive cannot be removed. The repeat below deletes the
        // archive but leaves the work file with its text.
        EXPECT_FALSE(ann.Open("plan.txt").Cleanup(true));
    }
    EXPECT_TRUE(ann.Open("plan.txt").Cleanup(true));
    EXPECT_EQ(ann.Status("plan.txt"), "Not In Archive");
    EXPECT_EQ(ann.Read("plan.txt"), "two\r\n");
}

}  // namespace
}  // namespace orvane::test
