/*
 * Checks the merge status dialog as it is opened for a branch merge, a concurrent edit, an undo,
 * an unshelving and a CVS update. Texts are given as letters, which Lines turns into one line each
 * with a "-" line between them, so a merge result shows by its letters which side each line came
 * from. A test sets up the diverging texts, opens the dialog through a method of RCSFile inside
 * WithDialog, and then compares the work file, its status or the archive.
 */
#include "orvcore/util/text/MergeTexts.h"
#include "tests/orvcore/remote/cvs/CvsProjectFixture.h"
#include "tests/orvcore/ui/support/Screen.h"
#include "tests/support/MergeFixture.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

// Takes just the window, so it can be handed to WithDialog as the whole script.
void RawMerge(Window& window) {
    window.Choose("Action", "Raw Merge");
    window.Click("Go!");
}

// Screen is a private base, so the list of opened documents has to be let through by name for the
// tests to read it.
class MergeStatusDialog : private Screen, public MergeFixture {
protected:
    using Screen::opened;
};

TEST_F(MergeStatusDialog, RawMergeJoinsBranchAndTrunkAndCleansUp) {
    RCSFile& file = Diverge("Bbc", "abT");
    WithDialog([&] { EXPECT_TRUE(file.DisplayMergeDiffs(Draft, true)); },
               [](Window& window) {
                   EXPECT_THAT(window.Title(), EndsWith("/Docs/plan.txt - Merge Status"));
                   EXPECT_THAT(window.Entries("Action"),
                               ElementsAre("Visual Merge", "Raw Merge", "Use branch version", "Use trunk version"));
                   window.Screenshot("merge-status");
                   RawMerge(window);
               });
    // The two sides differ in separate lines, so both changes fit without a conflict: B comes from
    // "Bbc" and T from "abT".
    EXPECT_EQ(ann.Read(Plan), Lines("BbT"));
    EXPECT_THAT(MergeLeftovers(), IsEmpty());
    // Cleaning up must stop at the temporary files of the merge; the cached head revision stays.
    EXPECT_TRUE(files::Exists(file.GetCacheHeadName(false)));
}

TEST_F(MergeStatusDialog, WithoutLeaveToMergeItStillViewsAndCompares) {
    InstallDisplay();
    // "Jbc" becomes archived revision 1.1 and "Abc" stays in the work file, so both have changed
    // the first line since 1.0.
    RCSFile& file = EditAtOnce("Jbc", "Abc");
    ASSERT_TRUE(file.IsCvsAutoMerge());
    // The second argument withholds the leave to merge. Viewing and comparing remain, and leaving
    // by Escape makes the call return false.
    WithDialog([&] { EXPECT_FALSE(file.ShowCvsMergeDlg(true, false)); },
               [&](Window& window) {
                   EXPECT_FALSE(window.IsEnabled("Action"));
                   EXPECT_FALSE(window.IsEnabled("Go!"));
                   window.Screenshot("merge-status-view-only");
                   window.Click("Press to View Archived Revision: 1.1");
                   window.Click("Press to View Work File");

                   window.Click("Press to Compare 'Base Revision: 1.0' to 'Archived Revision: 1.1'");
                   // Each call is taken right after its click, so that it can't be mistaken for
                   // that of another button.
                   EXPECT_THAT(tools.NextCall(), EndsWith("[plan.txt (1.0)][plan.txt (1.1)]"));
                   window.Click("Press to Compare 'Base Revision: 1.0' to 'Work File'");
                   EXPECT_THAT(tools.NextCall(), EndsWith("/plan.txt][plan.txt (1.0)][plan.txt (WorkFile)]"));
                   window.Click("Press to Compare 'Work File' to 'Archived Revision: 1.1'");
                   // The button names the work file first, but the tool gets the archived revision
                   // first and the work file last, as in the comparison with the base.
                   EXPECT_THAT(tools.NextCall(), EndsWith("/plan.txt][plan.txt (1.1)][plan.txt (WorkFile)]"));
                   window.Click("View Merge Output");
                   EXPECT_THAT(tools.NextCall(), HasSubstr("[Merged Changes]"));
                   window.Press(Qt::Key_Escape);
               });
    // The archived revision is opened as a copy in the temporary folder, named after its revision,
    // while the work file is opened itself.
    EXPECT_THAT(opened, ElementsAre(EndsWith("ArchivedRevision_1.1.txt"), EndsWith("plan.txt")));
    EXPECT_EQ(Content(RCSFile::TempPath + "ArchivedRevision_1.1.txt"), Lines("Jbc"));
    EXPECT_EQ(ann.Status(Plan), "Updated");
}

TEST_F(MergeStatusDialog, ABinaryCanOnlyBeChosenAndANoKeepsTheDialogOpen) {
    ann.Add("logo.gif", "one");
    ann.CheckIn("logo.gif", "two");
    RCSFile& file = ann.Open("logo.gif");
    // The check-in after the add made 1.1 the newest revision, so the dialog names 1.1 both as the
    // base and as the archived revision.
    file.InitUndoMergeInfo(file, "1.1");
    // The answers are used in order: No meets the first "Go!" and leaves the dialog open, Yes
    // meets the second and lets it finish with true.
    user.Answer(Text::ConfirmIgnoreRepository, {No, Yes});
    WithDialog([&] { EXPECT_TRUE(file.ShowUndoMergeDlg(true, true, true)); },
               [](Window& window) {
                   EXPECT_FALSE(window.IsEnabled("View Merge Output"));
                   EXPECT_FALSE(window.IsEnabled("Press to Compare 'Base Revision: 1.1' to 'Archived Revision: 1.1'"));
                   // Both actions work line by line, which a binary doesn't allow. They can still
                   // be chosen, but "Go!" is off while one of them is.
                   for (const char* byLine : {"Raw Merge", "Visual Merge"}) {
                       window.Choose("Action", byLine);
                       EXPECT_FALSE(window.IsEnabled("Go!")) << byLine;
                   }
                   window.Choose("Action", "Use work version");
                   window.Click("Go!");
                   EXPECT_TRUE(window.IsOpen());
                   window.Click("Go!");
               });
}

TEST_F(MergeStatusDialog, UnshelvingDoesNotPassAnOutdatedFileOffAsCurrent) {
    RCSFile& file = EditAtOnce("Jbc", "abC");
    const std::string shelf = repository.Path("shelf.txt");
    // Three texts differ from 1.0 in one line each: the archive has J in the first, the shelf S in
    // the second, the work file C in the third.
    Put(shelf, Lines("aSc"));
    const auto unshelve = [&] { EXPECT_TRUE(file.ShowUnShelvedMergeDlg(true, shelf, "1.0", "Auto Merge")); };
    WithDialog(unshelve, RawMerge);
    // S comes from the shelf and C from the work file, but not J, because the archive takes no
    // part in unshelving. The file must therefore still count as "Updated", or the newer revision
    // would go unnoticed.
    EXPECT_EQ(ann.Read(Plan), Lines("aSC"));
    EXPECT_EQ(ann.Status(Plan), "Updated");

    user.Answer(Text::ConfirmShelvedVersion, Yes);
    WithDialog(unshelve, [](Window& window) {
        window.Choose("Action", "Use shelved version");
        window.Click("Go!");
    });
    // Taking the shelved version replaces the whole work file, so C is lost this time, which is
    // why it is confirmed first. The shelf itself keeps its text.
    EXPECT_EQ(ann.Read(Plan), Lines("aSc"));
    EXPECT_EQ(Content(shelf), Lines("aSc"));
}

/// Joe has committed a change to the line that Ann has changed too.
class MergeStatusOnCvs : private Screen, public CvsProject {
protected:
    using CvsProject::Open;

    // The order makes the conflict: Joe's commit turns 1.1 into 1.2, and only then is Ann's own
    // line written, without a commit. Her file is thus changed and still based on 1.1.
    void SetUp() override {
        CvsProject::SetUp();
        TestRepository::Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; }, Name);
        Add("plan.txt", Lines("abc"));
        ActAs("joe");
        Commit("Jbc");
        ActAs("ann");
        Put(Work("plan.txt"), Lines("Abc"));
    }

    // Overwrites the whole work file of the current user, with any conflict marks in it, and then
    // checks it in.
    void Commit(std::string_view letters) {
        Put(Work("plan.txt"), Lines(letters));
        EXPECT_EQ(Open("plan.txt").CheckIn(), Success) << CvsUtils::GetLastError();
    }
};

TEST_F(MergeStatusOnCvs, RawMergeMarksTheConflictAndItsResolutionCommits) {
    RCSFile file = Open("plan.txt");
    ASSERT_TRUE(file.IsCvsAutoMerge());
    WithDialog([&] { EXPECT_TRUE(file.ShowCvsMergeDlg(true, true)); }, RawMerge);
    // J and A compete for the first line, so both are kept between the marks, the archived one
    // first. The lines that agree follow once.
    EXPECT_EQ(
        Content(Work("plan.txt")),
        "<<<<<<< Archived Revision: 1.2\r\nJ\r\n=======\r\nA\r\n>>>>>>> plan.txt (WorkFile)\r\n-\r\n" + Lines("bc"));
    EXPECT_EQ(file.GetStatus(), "Modified (Merge Conflict)");
    // The new text has no marks left, so the check-in is accepted and R takes the place of both J
    // and A.
    Commit("Rbc");
    EXPECT_THAT(StockText("plan.txt"), HasSubstr("R\n-\nb\n"));
}

TEST_F(MergeStatusOnCvs, AnUnsavedMergeIsNotRecorded) {
    RCSFile file = Open("plan.txt");
    ASSERT_TRUE(file.IsCvsAutoMerge());
    // No dialog script is needed with false as the first argument. The call returns false, and the
    // file must then still count as based on the older revision.
    EXPECT_FALSE(file.ShowCvsMergeDlg(false, true));
    EXPECT_EQ(file.CheckIn(), Failure);
    // Had the merge been recorded, the check-in would have gone through and put A over Joe's line.
    EXPECT_THAT(StockText("plan.txt"), HasSubstr("J\n-\nb\n"));
}

}  // namespace
}  // namespace orvane::test
