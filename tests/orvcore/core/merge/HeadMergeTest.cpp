// A work file that was changed while the head moved on.

#include "orvcore/core/merge/MergeVariants.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/MergeTexts.h"
#include "tests/support/DiskFault.h"
#include "tests/support/MergeFixture.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using Action = MergeStatusDlg::Action;

// In these tests the head has usually moved to 1.1 while the work file is still an edit of 1.0.
// EditAtOnce takes the letters of the head first and those of the work file second: with "Jbc" and
// "Abc", the conflict shows J under 1.1 and A under the working copy.
class HeadMerge : public MergeFixture {
protected:
    // The revisions are fixed when the dialog is built, so it keeps offering 1.1 even if the head
    // moves on.
    static CvsMergeStatusDlg DialogOf(RCSFile& file) { return {file, true, "1.0", "1.1", "Auto Merge"}; }

    // Text, base and status are checked together. If the base moved to 1.1 while the text stayed
    // unmerged, the work file would pass for an edit of 1.1, and the next check-in would silently
    // take back the head's change.
    void ExpectUnmerged(std::string_view letters) {
        EXPECT_EQ(ann.Read(Plan), Lines(letters));
        EXPECT_EQ(ann.Open(Plan).CheckedOutRevision(), "1.0");
        EXPECT_EQ(ann.Status(Plan), "Updated");
    }
};

TEST_F(HeadMerge, EditsToDifferentLinesBothSurvive) {
    RCSFile& file = EditAtOnce("Abc", "abC");
    // A file that already has the name of a usual backup belongs to the user, so the merge may
    // neither overwrite it nor clear it away.
    Put(TestRepository::Work("plan.txt.bak"), "Ann's own");
    ASSERT_TRUE(file.IsCvsAutoMerge());
    EXPECT_EQ(file.GetMergeRecords().cvs.MergeStatusStr(), "Auto Merge");

    ASSERT_EQ(file.CvsMergeToWork(), Success);
    EXPECT_EQ(ann.Read(Plan), Lines("AbC"));
    EXPECT_EQ(file.GetStatus(), "Modified (Unlocked)");
    EXPECT_EQ(file.CheckedOutRevision(), "1.1");
    EXPECT_EQ(ann.Read("plan.txt.bak"), "Ann's own");
    EXPECT_THAT(MergeLeftovers(), IsEmpty());
}

TEST_F(HeadMerge, EditsToOneLineAreMarkedWithWhoseTheyAre) {
    RCSFile& file = EditAtOnce("Jbc", "Abc");
    std::string output;
    // DoCvsMerge reports a conflict as Failure, but CvsMergeToWork counts writing the marked text
    // as Success. Callers have to read the status to learn that marks are left.
    EXPECT_EQ(file.DoCvsMerge(output, true), Failure);
    EXPECT_EQ(file.GetMergeRecords().cvs.MergeStatusStr(), "Merge Conflict");

    ASSERT_EQ(file.CvsMergeToWork(), Success);
    EXPECT_EQ(ann.Read(Plan), "<<<<<<< 1.1\r\nJ\r\n=======\r\nA\r\n>>>>>>> Working copy\r\n-\r\n" + Lines("bc"));
}

TEST_F(HeadMerge, AConflictIsTheStatusForAsLongAsItsMarksAreInTheFile) {
    RCSFile& file = EditAtOnce("Jbc", "Abc");
    ASSERT_EQ(file.CvsMergeToWork(), Success);
    EXPECT_EQ(file.GetStatus(), "Modified (Merge Conflict)");
    EXPECT_EQ(file.GetCvsMergeStatus(), MergeStatus::Conflict);
    EXPECT_TRUE(file.MayCheckin() && file.IsModified());

    // The conflict must outlast a restart, and it also takes precedence over "Updated" when joe
    // makes the head 1.2.
    ann.SaveAndReload();
    joe.CheckIn(Plan, Lines("Jbb"));
    EXPECT_EQ(ann.Status(Plan), "Modified (Merge Conflict)") << "behind the head again";
    ann.Write(Plan, ReplaceAll(ann.Read(Plan), ">>>>>>> Working copy\r\n", ""));
    EXPECT_EQ(ann.Status(Plan), "Modified (Merge Conflict)") << "one mark is left";

    const std::string resolved = Lines("JAbc");
    ann.Write(Plan, resolved);
    // With the marks gone the ordinary status is back: the file is based on 1.1 and the head is
    // 1.2. The conflict is also forgotten, so a mark typed later is plain text.
    EXPECT_EQ(ann.Status(Plan), "Updated");
    ann.Write(Plan, "<<<<<<< quoted\r\n" + resolved);
    EXPECT_EQ(ann.Status(Plan), "Updated") << "a conflict that was resolved does not come back";
}

TEST_F(HeadMerge, MarksThatTheDocumentItselfQuotesAreNoConflictLeft) {
    // Every revision of this document contains marks, so finding one does not prove a conflict.
    // What counts is whether there are more than before the merge: the J/A conflict adds a pair,
    // and removing that pair settles it although the quoted lines remain.
    const std::string quoted = "<<<<<<< mine\r\nx\r\n=======\r\ny\r\n>>>>>>> theirs\r\n";
    joe.CheckIn(Plan, quoted + Lines("abc"));
    ann.Write(Plan, quoted + Lines("abc"));
    ASSERT_EQ(ann.Status(Plan), "Archived");
    joe.CheckIn(Plan, quoted + Lines("Jbc"));
    ann.Write(Plan, quoted + Lines("Abc"));
    RCSFile& file = ann.Open(Plan);
    ASSERT_EQ(file.CvsMergeToWork(), Success);
    EXPECT_EQ(file.GetStatus(), "Modified (Merge Conflict)");

    ann.Write(Plan, quoted + Lines("JAbc"));
    EXPECT_EQ(ann.Status(Plan), "Modified (Unlocked)") << "the quoted lines were there before the merge";
    ann.SaveAndReload();
    EXPECT_EQ(ann.Status(Plan), "Modified (Unlocked)");
}

TEST(ConflictMarks, AreLinesThatOpenOrCloseAConflict) {
    // A mark is a line that starts with exactly seven < or > signs, followed by a blank or the end
    // of the line. The ======= line does not count, because it may just as well underline a title.
    for (const auto& [text, marked] : std::vector<std::pair<std::string_view, bool>>{
             {"<<<<<<< 1.1\r\nJ\r\n", true},
             {"a\n>>>>>>> Working copy\n", true},
             {"a\n<<<<<<<", true},
             {"title\n=======\nbody\n", false},
             {"<<<<<<<< eight\n", false},
             {"a <<<<<<< b\n", false},
             {"", false},
         }) {
        EXPECT_EQ(MergeInfo::HasConflictMarks(text), marked) << text;
    }
    // The second text is the one from before the merge. Marks are compared as lines whatever their
    // line ends, and by number, so a second "<<<<<<< mine" is new when there was only one.
    EXPECT_FALSE(MergeInfo::HasConflictMarks("<<<<<<< mine\nx\n", "a\r\n<<<<<<< mine\r\n"));
    EXPECT_TRUE(MergeInfo::HasConflictMarks("<<<<<<< mine\n<<<<<<< mine\n", "<<<<<<< mine\n")) << "one more";
}

TEST_F(HeadMerge, TheRecordSeesAnEditInTheSecondOfTheLastLook) {
    clock.StopAt(Now());
    RCSFile& file = EditAtOnce("Jbc", "abc");
    RunnerLog runner;
    ASSERT_TRUE(file.IsCvsAutoMerge());
    // The work file still equals its base, so the head can be taken as it is and no three-way
    // merge is run.
    EXPECT_THAT(runner.Take(), testing::Not(testing::Contains("diff3")));

    const std::time_t time = files::ModifiedTime(file.WorkFileName());
    ann.Write(Plan, Lines("Abc"));
    // The edit keeps the length, and the time is set back to that of the last look, so neither
    // size nor time gives it away. The record must still be computed anew. IsCvsAutoMerge returns
    // true even now, and only the status tells of the conflict.
    files::SetModifiedTime(file.WorkFileName(), time);
    ASSERT_TRUE(file.IsCvsAutoMerge());
    EXPECT_EQ(file.GetCvsMergeStatus(), MergeStatus::Conflict);
}

TEST_F(HeadMerge, ExpandedKeywordsDoNotConflict) {
    Configure([](ProjectPrm& prm) { prm.keyExpand = true; });
    ann.Add("k.txt", "$Revision$\r\n-\r\n" + Lines("ab"));
    joe.CheckIn("k.txt", "$Revision$\r\n-\r\n" + Lines("Ab"));
    // The keyword line reads 1.0 in the work file and 1.1 in the head. Compared in expanded form
    // it would differ on both sides and conflict, although only the lines a and b were edited.
    ann.Write("k.txt", ReplaceAll(ann.Read("k.txt"), "b\r", "B\r"));
    ASSERT_EQ(ann.Open("k.txt").CvsMergeToWork(), Success);
    EXPECT_EQ(ann.Read("k.txt"), "$Revision: 1.1 $\r\n-\r\n" + Lines("AB"));
}

TEST_F(HeadMerge, AFailedMergeLeavesTheWorkFileAndItsBase) {
    RCSFile& file = EditAtOnce("Abc", "abC");
    // Tries both ways into the merge, the direct call and the dialog, under the fault that is in
    // force at the time.
    const auto expectEachToFail = [&] {
        EXPECT_EQ(file.CvsMergeToWork(), Failure);
        EXPECT_FALSE(DialogOf(file).OnGo(Action::RawMerge));
    };
    {
        const DiskFault full(GetNameOfPath(TestRepository::WorkRoot) + "/");
        expectEachToFail();
    }
    // The real runner is looked up before a replacement takes its name, so that the replacement
    // can pass on the calls it does not spoil.
    const BuiltInProgram::Main runner = BuiltInProgram::Find("gnu.exe").value();
    // The first round breaks the merge itself and the second the fetching of base 1.0. The value 2
    // is how diff3 reports trouble; 1 would only mean conflicts.
    for (const std::string_view broken : {"\"diff3\"", "\"-r1.0\""}) {
        const BuiltInProgram faulty("gnu.exe", [&](std::string_view parameters) {
            return Contains(parameters, broken) ? 2 : runner(parameters);
        });
        expectEachToFail();
    }
    ExpectUnmerged("abC");
    EXPECT_THAT(MergeLeftovers(), IsEmpty());
}

TEST_F(HeadMerge, AHeadThatMovesWhileItIsFetchedIsMergedUnderItsOwnNumber) {
    joe.CheckIn(Plan, Lines("Abc"));
    ann.Write(Plan, Lines("abC"));
    // Joe checks in again just as Ann's status fetches the head that it has found.
    const BuiltInProgram::Main runner = BuiltInProgram::Find("gnu.exe").value();
    // Set before joe checks in, so that only the first fetch into the cache sets off the race and
    // his own commands cannot start it again.
    bool moved = false;
    std::optional<BuiltInProgram> racing;
    racing.emplace("gnu.exe", [&](std::string_view parameters) {
        const auto words = Tokens(parameters, "'\" ");
        if (!moved && words.at(0) == "co" && Contains(parameters, "\\Cache\\")) {
            moved = true;
            Meanwhile([&] { joe.CheckIn(Plan, Lines("ABc")); });
        }
        return runner(parameters);
    });
    RCSFile& file = ann.Open(Plan);
    // The normal runner has to be back before the merges below; the optional lets the replacement
    // end before the test does.
    racing.reset();
    ASSERT_TRUE(moved);

    ASSERT_EQ(file.CvsMergeToWork(), Success);
    const std::string merged = file.CheckedOutRevision();
    // Either head may have been merged, but text and recorded number must agree: AbC belongs to
    // 1.1 and ABC to 1.2. The text of 1.1 recorded as 1.2 would make joe's B look like something
    // ann had removed, and the second merge would not bring it in.
    EXPECT_EQ(ann.Read(Plan), Lines(merged == "1.1" ? "AbC" : "ABC")) << "merged " << merged;
    ASSERT_EQ(file.CvsMergeToWork(), Success);
    EXPECT_EQ(file.CheckedOutRevision(), "1.2");
    EXPECT_EQ(ann.Read(Plan), Lines("ABC"));
}

TEST_F(HeadMerge, AnOutdatedFileOfUnknownOriginIsNotTakenForAnEditOfTheHead) {
    EditAtOnce("Abc", "abC");
    files::SetReadOnly(TestRepository::Work(Plan), true);
    // A new object has no record of the revision this file came from. If it assumed the head,
    // ann's old line a would look like a deliberate change and undo joe's A. So the merge is
    // refused and left to the user.
    RCSFile stranger(TestRepository::Work(Plan));
    stranger.UpdateStatus(false);
    EXPECT_EQ(stranger.CvsMergeToWork(), Failure);
    EXPECT_EQ(stranger.GetCvsMergeStatus(), MergeStatus::Manual);
}

TEST_F(HeadMerge, AVisualMergeCountsOnlyWhenItsResultIsSaved) {
    InstallDisplay();
    RCSFile& file = EditAtOnce("Abc", "abC");
    EXPECT_FALSE(file.ShowCvsMergeDlg(false, true)) << "the record has not been computed";
    ASSERT_TRUE(file.IsCvsAutoMerge());
    // The display ran but saved nothing, so the merge does not count and the file keeps its old
    // base.
    EXPECT_FALSE(file.ShowCvsMergeDlg(false, true));
    EXPECT_THAT(tools.NextCall(), AllOf(StartsWith("[/`2t>]"), HasSubstr("[plan.txt (Working Copy)][Merged Changes]")));
    EXPECT_TRUE(user.Saw(Text::MergeNotSaved));
    ExpectUnmerged("abC");

    // This script plays a user who saves: it copies the third file, which holds the merged text,
    // to the sixth, where the result is expected.
    InstallDisplay(R"(cat "$3" > "$6")");
    ASSERT_TRUE(file.IsCvsAutoMerge());
    RCSSetup::TheSetup().LaunchedFromCom(true);
    EXPECT_TRUE(file.ShowCvsMergeDlg(false, true));
    // Checks that the flag was still set after the dialog and switches it off again, since the
    // setup object is shared.
    EXPECT_TRUE(RCSSetup::TheSetup().LaunchedFromCom(false));
    EXPECT_EQ(ann.Read(Plan), Lines("AbC"));
    EXPECT_EQ(file.CheckedOutRevision(), "1.1");
    EXPECT_THAT(MergeLeftovers(), IsEmpty());
}

TEST_F(HeadMerge, ATypesOwnToolGetsBaseHeadAndWorkFile) {
    RCSFile& file = EditAtOnce("Abc", "abC");
    // The tool appends base and head to the work file each time it runs. It runs once for the
    // preview and once for the merge, so abC is followed by abc and Abc twice.
    InstallMergeTool(file, R"(cat "$1" "$2" >> "$3")");
    EXPECT_TRUE(file.DisplayCvsMergeDiffs());
    EXPECT_TRUE(DialogOf(file).MergeToWorkFile());
    EXPECT_EQ(ann.Read(Plan), Lines("abCabcAbcabcAbc"));
}

TEST_F(HeadMerge, ThePreviewLeavesTheWorkFileAlone) {
    InstallDisplay(Concat("cp \"$3\" '", repository.HostPath("shown"), "'"));
    EXPECT_TRUE(EditAtOnce("Abc", "abC").DisplayCvsMergeDiffs());
    EXPECT_THAT(tools.NextCall(), EndsWith("[Working copy][Merged changes between revision 1.0 and 1.1]"));
    EXPECT_EQ(Content(repository.Path("shown")), Lines("AbC"));
    ExpectUnmerged("abC");
}

TEST_F(HeadMerge, ChoosingOneVersionAsksFirst) {
    RCSFile& file = EditAtOnce("Jbc", "Abc");
    EXPECT_FALSE(DialogOf(file).OnGo(Action::UseOtherVersion));
    EXPECT_FALSE(DialogOf(file).OnGo(Action::UseOwnVersion));
    // A question without a prepared answer counts as a refusal, so neither version is taken and
    // only the two questions are on record.
    EXPECT_THAT(user.Ids(), testing::ElementsAre(88, 384));

    user.Answer(Text::ConfirmIgnoreRepository, Yes);
    EXPECT_TRUE(DialogOf(file).OnGo(Action::UseOwnVersion));
    EXPECT_EQ(ann.Read(Plan), Lines("Abc"));
    user.Answer(Text::ConfirmArchivedVersion, Yes);
    EXPECT_TRUE(DialogOf(file).OnGo(Action::UseOtherVersion));
    EXPECT_EQ(ann.Read(Plan), Lines("Jbc"));
}

TEST_F(HeadMerge, NoActionSettlesAHeadThatTheUserHasNotSeen) {
    RCSFile& file = EditAtOnce("Abc", "abC");
    CvsMergeStatusDlg dialog = DialogOf(file);
    Meanwhile([&] { joe.CheckIn(Plan, Lines("ABc")); });

    // Both questions are answered with yes beforehand, so a false from OnGo comes from the moved
    // head and not from a refusal.
    user.Answer(Text::ConfirmArchivedVersion, Yes);
    user.Answer(Text::ConfirmIgnoreRepository, Yes);
    for (const Action action :
         {Action::VisualMerge, Action::RawMerge, Action::UseOtherVersion, Action::UseOwnVersion}) {
        EXPECT_FALSE(dialog.OnGo(action)) << static_cast<int>(action);
    }
    ExpectUnmerged("abC");
}

}  // namespace
}  // namespace orvane::test
