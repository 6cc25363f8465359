// Merges of archived revisions: a branch into its parent line, and undoing a change.

#include "orvcore/core/merge/MergeVariants.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/MergeTexts.h"
#include "tests/support/DiskFault.h"
#include "tests/support/MergeFixture.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;
using Action = MergeStatusDlg::Action;
using Kind = BranchMergeInfo::ChangeKind;

using BranchMerge = MergeFixture;
using UndoMerge = MergeFixture;

// One way in which branch and trunk can differ, with the outcome expected of it. Empty letters
// mean that nothing was checked in on that side; threeWay says whether diff3 has to run.
struct Divergence {
    const char* name;
    std::string_view onBranch, onTrunk;
    Kind kind;
    std::string_view status;
    std::string merged;
    bool threeWay;
};

class EachDivergence : public MergeFixture, public testing::WithParamInterface<Divergence> {};

TEST_P(EachDivergence, IsToldApartAndMerged) {
    const Divergence& expected = GetParam();
    RCSFile& file = Diverge(expected.onBranch, expected.onTrunk);
    // The log starts after the revisions have been set up, so it holds only what the analysis and
    // the merge run.
    RunnerLog runner;
    EXPECT_EQ(file.GetBranchMergeInfo(Draft).changeKind, expected.kind);
    EXPECT_EQ(file.GetBranchMergeInfo(Draft).MergeStatusStr(), expected.status);

    ASSERT_EQ(file.DoMerge(Draft, {}), Success);
    // Only changes on both sides need diff3. If just the branch changed, its text is taken over,
    // and if it did not change, the work file stays as it is and unmodified.
    EXPECT_EQ(std::ranges::count(runner.Take(), "diff3") > 0, expected.threeWay);
    EXPECT_EQ(file.IsModified(), !expected.onBranch.empty());
    EXPECT_EQ(file.Status() == RCSStatus::ModifiedMerge, expected.status == "Merge Conflict") << file.GetStatus();
    EXPECT_EQ(ann.Read(Plan), expected.merged);
    EXPECT_THAT(MergeLeftovers(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    BranchMerge, EachDivergence,
    testing::Values(Divergence{"Neither", "", "", Kind::None, "Merge Not Needed", Lines("abc"), false},
                    Divergence{"Trunk", "", "abT", Kind::ParentOnly, "Merge Not Needed", Lines("abT"), false},
                    Divergence{"Branch", "Bbc", "", Kind::BranchOnly, "Auto Merge", Lines("Bbc"), false},
                    Divergence{"Both", "Bbc", "abT", Kind::Both, "Auto Merge", Lines("BbT"), true},
                    Divergence{"SameLine", "Bbc", "Tbc", Kind::Both, "Merge Conflict",
                               "<<<<<<< 1.0.1.1\r\nB\r\n=======\r\nT\r\n>>>>>>> 1.1\r\n-\r\n" + Lines("bc"), true}),
    [](const auto& test) { return test.param.name; });

TEST_F(BranchMerge, ABinaryIsCopiedButNeverMergedByLine) {
    ann.Add("logo.gif", Lines("abc"));
    RCSFile& file = Diverge("Bbc", "", "logo.gif");
    const std::string output = repository.Path("new\\folder\\out.gif");
    // Only the branch has changed, so even a binary can be merged by copying it. The folders of
    // the output path are created on the way.
    ASSERT_EQ(file.DoMerge(Draft, output), Success);
    EXPECT_EQ(Content(output), Lines("Bbc"));

    ann.CheckIn("logo.gif", Lines("abT"));
    EXPECT_EQ(file.GetBranchMergeInfo(Draft).MergeStatusStr(), "Manual Merge");
    EXPECT_EQ(file.DoMerge(Draft, output), Failure);
    // The failed merge also removes the output of the earlier one, which could otherwise be taken
    // for the new result. The work file keeps the trunk's content.
    EXPECT_FALSE(files::Exists(output));
    EXPECT_EQ(file.DoMerge(Draft, {}), Failure);
    EXPECT_EQ(ann.Read("logo.gif"), Lines("abT"));
}

TEST_F(BranchMerge, FilesThatComeAndGoAreToldApart) {
    ann.Add("old.txt", "old");
    ann.Add("gone.txt", "gone");
    ann.Branch("Draft", {"old.txt", "gone.txt"});
    ann.Switch("Draft");
    ann.Add("new.txt", "new");
    ann.CheckIn("gone.txt", "revised");
    ASSERT_EQ(ann.Open("old.txt").SoftDelete(true, {}), Success);
    ann.Switch({});
    ASSERT_EQ(ann.Open("gone.txt").SoftDelete(true, {}), Success);

    const auto recordOf = [&](std::string_view name) {
        const BranchMergeInfo& record = ann.Open(name).GetBranchMergeInfo(Draft);
        return std::pair(record.changeKind, record.status);
    };
    EXPECT_EQ(recordOf("new.txt"), std::pair(Kind::AddedOnBranch, MergeStatus::Automatic));
    EXPECT_EQ(recordOf("old.txt"), std::pair(Kind::DeletedOnBranch, MergeStatus::Automatic));
    // The file was revised on the branch but deleted on the trunk. The change counts as the
    // branch's alone, yet the decision is left to the user.
    EXPECT_EQ(recordOf("gone.txt"), std::pair(Kind::BranchOnly, MergeStatus::Manual));
    // The plan was never put on the branch, so there is no record for it and nothing to merge.
    EXPECT_FALSE(ann.Open(Plan).GetBranchChangeData(Draft));
    EXPECT_EQ(ann.Open(Plan).DoMerge(Draft, {}), Failure);
}

TEST_F(BranchMerge, ASavedRecordAnswersUntilTheArchiveChanges) {
    Diverge("Bbc", "abT");
    // Moves the clock on so that the record is clearly younger than the archive's last change,
    // even when times are compared in whole seconds.
    clock.Advance(std::chrono::seconds(2));
    ann.Open(Plan).GetBranchMergeInfo(Draft);
    ann.SaveAndReload();
    RCSFile& file = ann.Open(Plan);
    RunnerLog runner;
    EXPECT_TRUE(file.GetBranchMergeInfo(Draft).IsAutoMerge());
    // After the reload the answer comes from the saved record without running a program. Only
    // InvalidateBranchInfo makes the next question go back to the archive with brstatus.
    EXPECT_THAT(runner.Take(), IsEmpty());

    file.InvalidateBranchInfo(Draft);
    EXPECT_TRUE(file.GetBranchMergeInfo(Draft).IsAutoMerge());
    EXPECT_THAT(runner.Take(), testing::Contains("brstatus"));
}

TEST_F(BranchMerge, ASecondMergeTakesOnlyWhatIsNewOnTheBranch) {
    ASSERT_EQ(Diverge("Bbc", "abT").DoMerge(Draft, {}), Success);
    // The first merge gave BbT, but ann checks in X instead of B. From the original abc, the first
    // line would then differ on both sides and conflict. From the branch revision merged last,
    // Bbc, only N is new on the branch, and the result is XNT.
    ann.CheckIn(Plan, Lines("XbT"));
    ASSERT_TRUE(TestRepository::Project().SetMilestoneLastMergeTime("Draft", Now(), true));
    clock.Advance(std::chrono::seconds(10));
    ann.Switch("Draft");
    ann.Lock(Plan);
    ann.Write(Plan, Lines("BNc"));
    // The check-in takes the time of the file, so the file must be dated after the recorded merge
    // for its revision to count as new.
    files::Touch(TestRepository::Work(Plan));
    ASSERT_EQ(ann.Open(Plan).CheckIn({.useFileTime = true}), Success);
    ann.Switch({});

    RCSFile& file = ann.Open(Plan);
    BranchMergeStatusDlg dialog(file, file.GetBranchMergeInfo(Draft), true);
    EXPECT_EQ(dialog.InitTexts().ancestor, "Base Revision: 1.0.1.1 / 1.2");
    EXPECT_FALSE(dialog.MayViewAncestor());
    ASSERT_TRUE(dialog.Merge());
    EXPECT_EQ(ann.Read(Plan), Lines("XNT"));
}

TEST_F(BranchMerge, TakingOneSideSucceedsOnlyWhenItArrives) {
    RCSFile& file = Diverge("Bbc", "Tbc");
    BranchMergeStatusDlg dialog(file, file.GetBranchMergeInfo(Draft), true);
    ASSERT_TRUE(dialog.OnGo(Action::UseOtherVersion));
    {
        // While the work folder cannot be written, both calls must fail and leave the Bbc of the
        // previous choice complete. The same dialog succeeds once there is room again.
        const DiskFault full(GetNameOfPath(TestRepository::WorkRoot) + "/");
        EXPECT_FALSE(dialog.OnGo(Action::UseOwnVersion));
        EXPECT_EQ(file.DoMerge(Draft, {}), Failure);
    }
    EXPECT_EQ(ann.Read(Plan), Lines("Bbc"));
    ASSERT_TRUE(dialog.OnGo(Action::UseOwnVersion));
    EXPECT_EQ(ann.Read(Plan), Lines("Tbc"));
}

TEST_F(BranchMerge, ThePreviewGoesToTheDisplayOrToTheTypesOwnTool) {
    InstallDisplay();
    RCSFile& file = Diverge("Bbc", "abT");
    RCSSetup::SetUserKey("UseNewBranchMergeAnalyze", 0);
    EXPECT_TRUE(file.DisplayMergeDiffs(Draft, false));
    EXPECT_THAT(tools.NextCall(), AllOf(StartsWith("[/`3t]]"),
                                        EndsWith("[plan.txt (1.1)][Merged changes between revision 1.0 and 1.0.1.1]")));
    // The second argument turns the direction round: false previews the branch merged into the
    // trunk, true the trunk merged into the branch.
    EXPECT_TRUE(file.DisplayMergeDiffs(Draft, true));
    EXPECT_THAT(tools.NextCall(), EndsWith("[plan.txt (1.0.1.1)][Merged from Trunk]"));
    EXPECT_FALSE(file.DisplayMergeDiffs("B_Unknown", true));

    InstallMergeTool(file, Concat("cat \"$@\" > '", repository.HostPath("given"), "'"));
    EXPECT_TRUE(file.DisplayMergeDiffs(Draft, false));
    // The tool is given base, branch and trunk in that order, which makes abc, Bbc and abT. The
    // work file is not changed by it.
    EXPECT_EQ(Content(repository.Path("given")), Lines("abcBbcabT"));
    EXPECT_EQ(ann.Read(Plan), Lines("abT"));
}

TEST_F(UndoMerge, AChangeIsTakenOutOfTheHeadAndCanBeMadeAgain) {
    ann.CheckIn(Plan, Lines("Abc"));
    joe.CheckIn(Plan, Lines("AbC"));
    RCSFile& file = ann.Open(Plan);
    EXPECT_FALSE(file.DoUndoRawMerge(true)) << "no revision has been named";
    // Names the revision to undo, without which DoUndoRawMerge refuses. Undoing 1.1 applies the
    // step from Abc back to abc to the head AbC, which gives abC and keeps joe's C.
    file.InitUndoMergeInfo(file, "1.1");
    EXPECT_EQ(file.GetUndoMergeStatus(), MergeStatus::Automatic);
    ASSERT_TRUE(file.DoUndoRawMerge(true));
    EXPECT_EQ(ann.Read(Plan), Lines("abC"));
    EXPECT_EQ(file.CheckedOutRevision(), "1.2");

    ann.CheckIn(Plan, Lines("abC"));
    // With false the same step is applied forwards, from abc to Abc, so the head abC becomes AbC
    // again.
    ASSERT_TRUE(file.DoUndoRawMerge(false));
    EXPECT_EQ(ann.Read(Plan), Lines("AbC"));
    EXPECT_THAT(MergeLeftovers(), IsEmpty());
}

TEST_F(UndoMerge, TheFirstRevisionHasNothingToGoBackTo) {
    ann.CheckIn(Plan, Lines("Abc"));
    RCSFile& file = ann.Open(Plan);
    // Undoing needs the revision before the named one, and 1.0 has none. So the merge is refused,
    // and the dialog has no left side to show or compare.
    file.InitUndoMergeInfo(file, "1.0");
    EXPECT_EQ(file.GetUndoMergeStatus(), MergeStatus::Manual);
    EXPECT_FALSE(file.DoUndoRawMerge(true));
    EXPECT_FALSE(UndoMergeStatusDlg(file, true, "1.0", true).ViewLeft());
    EXPECT_FALSE(UndoMergeStatusDlg(file, true, "1.0", true).CompareLeftRight());
    EXPECT_EQ(ann.Read(Plan), Lines("Abc"));
}

TEST_F(UndoMerge, ResolvingInTheFileWritesTheWorkFileAndNotTheCachedHead) {
    ann.CheckIn(Plan, Lines("Abc"));
    ann.CheckIn(Plan, Lines("Xbc"));
    RCSSetup::SetUserKey("ManualCvsConflicsResolve", 1);
    RCSFile& file = ann.Open(Plan);
    // Undoing 1.1 would put a back where the head now has X, so line one conflicts. The marks
    // belong in the work file; written to the cached head, they would spoil every later comparison
    // with it.
    file.InitUndoMergeInfo(file, "1.1");
    ASSERT_TRUE(file.ShowUndoMergeDlg(false, true, true));
    EXPECT_THAT(ann.Read(Plan), StartsWith("<<<<<<< Change Undone\r\na\r\n=======\r\nX\r\n>>>>>>> plan.txt (Working"));
    EXPECT_EQ(Content(file.GetHeadRevision()), Lines("Xbc"));
}

TEST(MergeInfoFile, CarriesTheHeadsAndIsDeletedByItsReader) {
    const TestHome home;
    const std::string path = home.Path("info");
    const BranchHeads heads{{"1.2.1.3", 7, "joe", "ann", "Exp"}, {"1.4", 9, "ann", "", "dead"}, "1.2.1.0", ""};
    ASSERT_TRUE(BranchMergeInfo::PackMergeInfoToFile(path, heads));
    // The two bases come first, one to a line, then the heads with a | after every field. An empty
    // value keeps its line or its place between the bars, as in "ann||dead", so the rest does not
    // shift.
    EXPECT_EQ(Content(path), "1.2.1.0\r\n\r\n1.2.1.3|7|joe|ann|Exp|\r\n1.4|9|ann||dead|\r\n");
    const BranchHeads read = BranchMergeInfo::UnPackMergeInfoFromFile(path).value();
    EXPECT_EQ(std::tie(read.branchHead, read.parentHead, read.mergeBase, read.parentBase),
              std::tie(heads.branchHead, heads.parentHead, heads.mergeBase, heads.parentBase));

    for (const std::string_view cutShort : {"", "1.1\r\n1.1\r\n", "1.1\r\n1.1\r\n1.2|7|joe||Exp|\r\n"}) {
        // Holds for each round because reading deletes the file, even when it was cut short and
        // gave no result. The last text lacks only the second head, and that is enough to refuse
        // it.
        EXPECT_FALSE(files::Exists(path));
        Put(path, cutShort);
        EXPECT_FALSE(BranchMergeInfo::UnPackMergeInfoFromFile(path)) << cutShort;
    }
}

}  // namespace
}  // namespace orvane::test
