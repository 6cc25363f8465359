// `orvane branch`, `switch` and `merge`.

#include <chrono>
#include <filesystem>

#include <sys/stat.h>

#include "platform/Strings.h"
#include "tests/programs/TwoTerminals.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using BranchVerbs = TwoTerminals;

// Both start from 1.0. Joe's check-in is refused once Ann has made 1.1; merging joins her "A" with
// his "B" and moves his base to 1.1, so a second merge finds nothing to do and his check-in makes
// 1.2. The "-" line keeps the two changes apart, since changes to neighbouring lines could count
// as a conflict.
TEST_F(BranchVerbs, MergeLetsTheSlowerOfTwoWritersCheckIn) {
    Start("concurrent");
    Share("plan.txt", "a\n-\nb\n");
    ann.Write("plan.txt", "A\n-\nb\n");
    ann.Do({"checkin", "plan.txt"});
    joe.Write("plan.txt", "a\n-\nB\n");
    joe.Refused({"checkin", "plan.txt"});
    EXPECT_EQ(joe.Do({"merge", "plan.txt"}), "plan.txt: merged 1.1\n");
    EXPECT_EQ(joe.Do({"merge", "plan.txt"}), "plan.txt: up to date\n");
    joe.Do({"checkin", "plan.txt"});
    // Ann has no edits of her own, so merge simply fetches the head.
    EXPECT_EQ(ann.Do({"merge", "plan.txt"}), "plan.txt: checked out 1.2\n");
    EXPECT_EQ(ann.Read("plan.txt"), "A\n-\nB\n");

    ann.Write("plan.txt", "X\n-\nB\n");
    ann.Do({"checkin", "plan.txt"});
    joe.Write("plan.txt", "Y\n-\nB\n");
    // The command fails, yet the work file has been rewritten with both versions between marks.
    EXPECT_THAT(joe.Refused({"merge", "plan.txt"}), HasSubstr("merged 1.3 with conflicts"));
    EXPECT_EQ(joe.Read("plan.txt"), "<<<<<<< 1.3\nX\n=======\nY\n>>>>>>> Working copy\n-\nB\n");
}

/// What stock `co` and `rlog` make of the archive of a file that Ann added.
class MergeConflicts : public TwoTerminals {
protected:
    // The archive's path goes last, after the options. Output and errors are joined, so a
    // complaint by the stock tool shows up in the comparison that fails.
    std::string Stock(const std::string& program, const Shell::Words& options) const {
        Command command;
        command.program = program;
        command.arguments = options;
        command.arguments.push_back(sandbox.HostPath("repository/Docs/plan.txt,v"));
        const ProcessResult result = RunProgram(command);
        return result.output + result.errors;
    }
    std::string StockRevision(const std::string& revision) const { return Stock("co", {"-q", "-p" + revision}); }
    std::string StockHead() const { return Stock("rlog", {"-h"}); }
};

// The first merge leaves marks in Joe's file, and until they are gone both check-in and another
// merge are refused, whatever the head does meanwhile. The stock tools read the archive to confirm
// that no refused command changed it.
TEST_F(MergeConflicts, AConflictShowsAndBlocksTheCheckInUntilItsMarksAreGone) {
    Start("concurrent");
    Share("plan.txt", "a\n-\nb\n");
    ann.Write("plan.txt", "A\n-\nb\n");
    ann.Do({"checkin", "plan.txt"});
    joe.Write("plan.txt", "J\n-\nb\n");
    EXPECT_THAT(joe.Refused({"merge", "plan.txt"}), HasSubstr("merged 1.1 with conflicts"));
    EXPECT_EQ(joe.Do({"status", "plan.txt"}), "Modified (Merge Conflict)\t1.1\tplan.txt\n");

    const std::string refusal = joe.Refused({"checkin", "-m", "both", "plan.txt"});
    EXPECT_THAT(refusal, AllOf(HasSubstr("conflicts"), HasSubstr("<<<<<<<"), HasSubstr("delete the marks")));
    EXPECT_THAT(joe.Refused({"merge", "plan.txt"}), HasSubstr("delete the marks"));
    EXPECT_THAT(StockHead(), HasSubstr("head: 1.1\n"));

    // Others go on meanwhile; the marks still count once the file is behind again.
    ann.Write("plan.txt", "A\n-\nB\n");
    ann.Do({"checkin", "plan.txt"});
    EXPECT_EQ(joe.Do({"status", "plan.txt"}), "Modified (Merge Conflict)\t1.2\tplan.txt\n");
    joe.Refused({"checkin", "plan.txt"});

    // Writing the file without marks is all it takes to resolve the conflict. The next merge uses
    // 1.1 as its base: there "A" became Joe's "AJ", and only "b" became "B" in 1.2, so the result
    // is "AJ" and "B". With 1.0 as the base, "a" would have changed on both sides and conflicted
    // again.
    joe.Write("plan.txt", "AJ\n-\nb\n");
    EXPECT_EQ(joe.Do({"status", "plan.txt"}), "Updated; edited\t1.2\tplan.txt\n");
    EXPECT_EQ(joe.Do({"merge", "plan.txt"}), "plan.txt: merged 1.2\n");
    EXPECT_EQ(joe.Do({"checkin", "-m", "both", "plan.txt"}), "plan.txt: checked in as 1.3\n");
    EXPECT_EQ(StockRevision("1.3"), "AJ\n-\nB\n");
}

TEST_F(MergeConflicts, TheMessageNamesTheRevisionMergedThoughTheHeadMovesOnMeanwhile) {
    Start("concurrent");
    Share("plan.txt", "a\n-\nb\n-\nc\n");
    ann.Write("plan.txt", "A\n-\nb\n-\nc\n");
    ann.Do({"checkin", "plan.txt"});
    // Ann's second edit stays in her work folder for now; the script below checks it in as 1.2 at
    // the chosen moment.
    ann.Write("plan.txt", "A\n-\nB\n-\nc\n");
    joe.Write("plan.txt", "a\n-\nb\n-\nC\n");

    // Ann checks in while Joe's merge is joining the texts, in the one of its runs of diff3 that has labels.
    const std::string tools = sandbox.HostPath("tools");
    const std::string annChecksIn =
        Concat("cd '", sandbox.HostPath("ann"), "' && ORVANE_HOME='", sandbox.HostPath("homes/ann"), "' LOGNAME=ann '",
               ORVANE_BIN_DIR, "/orvane' checkin plan.txt >/dev/null");
    // This diff3 comes first in Joe's PATH. When it sees the label of the work file it runs Ann's
    // check-in, then hands over to the real diff3 with the same arguments. The file "once" keeps a
    // later labelled run from checking in again.
    Put(sandbox.Path("tools\\diff3"),
        Concat("#!/bin/sh\n", "case \"$*\" in *'--label=Working copy'*)\n", "  [ -e '", tools, "/once' ] || (touch '",
               tools, "/once'; ", annChecksIn, ") ;;\n", "esac\n", "exec /usr/bin/diff3 \"$@\"\n"));
    ::chmod((tools + "/diff3").c_str(), 0755);
    const ProcessResult merge = joe.RunInShell(Concat("PATH='", tools, "':\"$PATH\" \"$0\" merge plan.txt"));
    EXPECT_EQ(merge.output, "plan.txt: merged 1.1\n") << merge.errors;
    // The head at 1.2 proves that Ann's check-in really happened during the merge.
    EXPECT_THAT(StockHead(), HasSubstr("head: 1.2\n"));
    // The text has her "A" from 1.1 but not her "B" from 1.2, so the message and the recorded base
    // must say 1.1. Had 1.2 been recorded, "b" would have passed for Joe's own edit, and his
    // check-in would have undone hers.
    EXPECT_EQ(joe.Read("plan.txt"), "A\n-\nb\n-\nC\n");
    EXPECT_EQ(joe.Do({"status", "plan.txt"}), "Updated; edited\t1.2\tplan.txt\n");

    EXPECT_EQ(joe.Do({"merge", "plan.txt"}), "plan.txt: merged 1.2\n");
    joe.Do({"checkin", "plan.txt"});
    EXPECT_EQ(StockRevision("1.3"), "A\n-\nB\n-\nC\n");
}

// A workstation on a branch that meets a document for the first time looks at its archive once, and finds the trunk's
// head there; what it checks out and states is still the branch's.
TEST_F(BranchVerbs, ADocumentNewToAWorkstationOnABranchComesAsTheBranchHasIt) {
    Start();
    Share("plan.txt", "a\n");
    ann.Do({"branch", "Draft"});
    ann.Do({"switch", "Draft"});
    // Sue is a third user, who switches to the branch before the file in "sub" exists and before
    // the branch has its own version of the plan.
    const Shell sue{sandbox, "sue"};
    Admit(sue);
    sue.Do({"switch", "Draft"});
    ann.Write("sub\\late.txt", "only on the branch\n");
    ann.Do({"add", "sub"});
    ann.Do({"lock", "plan.txt"});
    ann.Write("plan.txt", "on the branch\n");
    ann.Do({"checkin", "plan.txt"});
    // Archives changed within this second would be read again anyway.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("repository"))) {
        if (entry.is_regular_file()) {
            std::filesystem::last_write_time(entry.path(), entry.last_write_time() - std::chrono::minutes(1));
        }
    }

    sue.Do({"checkout", "."});
    EXPECT_EQ(sue.Read("plan.txt"), "on the branch\n");
    EXPECT_EQ(sue.Read("sub\\late.txt"), "only on the branch\n");
    EXPECT_EQ(sue.Do({"status"}), ann.Do({"status"}));
    EXPECT_THAT(sue.Do({"status"}), HasSubstr("1.0.1.1\tplan.txt\n"));
}

TEST_F(BranchVerbs, ABinaryWithEditsIsLeftToItsOwner) {
    Start("concurrent");
    Share("logo.gif", "one");
    ann.Write("logo.gif", "two");
    ann.Do({"checkin", "logo.gif"});
    joe.Write("logo.gif", "mine");
    // A refused merge of a binary must not touch the file, since marks inside it would ruin it.
    EXPECT_THAT(joe.Refused({"merge", "logo.gif"}), HasSubstr("Orvane merges only text"));
    EXPECT_EQ(joe.Read("logo.gif"), "mine");
}

TEST_F(BranchVerbs, WorkOnABranchComesBackToTheTrunk) {
    Start();
    Share("plan.txt", "a\n-\nb\n");
    Share("old.txt", "old\n");
    EXPECT_EQ(ann.Do({"branch", "Second draft"}), "created branch Second draft\n");
    EXPECT_EQ(ann.Do({"switch", "Second draft"}), "on branch Second draft\n");
    ann.Write("plan.txt", "A\n-\nb\n");
    EXPECT_EQ(ann.Do({"checkin", "plan.txt"}), "plan.txt: checked in as 1.0.1.1\n");
    ann.Write("sub\\new.txt", "new\n");
    ann.Do({"add", "sub"});
    ann.Do({"remove", "old.txt"});
    // A branch is merged from the trunk's side, so Ann is told to switch first.
    EXPECT_THAT(ann.Refused({"merge", "-b", "Second draft", "plan.txt"}), HasSubstr("'orvane switch trunk'"));
    joe.Write("plan.txt", "a\n-\nB\n");
    joe.Do({"checkin", "plan.txt"});

    EXPECT_EQ(ann.Do({"switch", "trunk"}), "on the trunk\n");
    // Back on the trunk, the removal and the check-in made on the branch do not show: old.txt is
    // still archived, and plan.txt is at Joe's 1.1. The file added on the branch is listed but not
    // put on disk.
    EXPECT_EQ(ann.Do({"status"}),
              "Archived\t1.0\told.txt\nArchived\t1.1\tplan.txt\nAdded on Branch\t1.0\tsub/new.txt\n");
    EXPECT_FALSE(files::Exists(ann.Path("sub\\new.txt")));
    EXPECT_THAT(ann.Refused({"merge", "-b", "Second draft", "old.txt"}), HasSubstr("deleted on the branch"));
    // The merge only changes work files. The plan must be checked in before the branch can be
    // merged into it again, and the new file still has to be added to the trunk.
    ann.Do({"merge", "-b", "Second draft", "plan.txt", "sub/new.txt"});
    EXPECT_THAT(ann.Refused({"merge", "-b", "Second draft", "plan.txt"}), HasSubstr("not checked in"));
    ann.Do({"checkin", "plan.txt"});
    ann.Do({"add", "sub/new.txt"});

    joe.Do({"checkout", "."});
    EXPECT_EQ(joe.Read("plan.txt"), "A\n-\nB\n");
    EXPECT_EQ(joe.Read("sub\\new.txt"), "new\n");
}

TEST_F(BranchVerbs, ABranchMergeNeedsTheRightAndBuildsOnAHeadThatTheWorkFileLacked) {
    Start();
    Share("plan.txt", "a\n-\nb\n");
    ann.Do({"branch", "Draft"});
    joe.Do({"switch", "Draft"});
    joe.Write("plan.txt", "A\n-\nb\n");
    joe.Do({"checkin", "plan.txt"});
    joe.Do({"switch", "trunk"});
    joe.Write("plan.txt", "a\n-\nB\n");
    joe.Do({"checkin", "plan.txt"});
    EXPECT_THAT(joe.Refused({"merge", "-b", "Draft", "plan.txt"}), HasSubstr("lacks the right \"Merge Branch\""));

    // Ann never fetched Joe's 1.1, so her file still has the text of 1.0. The merge takes the head
    // as its starting point, which is why the result has "B" as well as the branch's "A" and can
    // go in as 1.2 without another merge.
    ann.Do({"merge", "-b", "Draft", "plan.txt"});
    EXPECT_EQ(ann.Do({"checkin", "plan.txt"}), "plan.txt: checked in as 1.2\n");
    EXPECT_EQ(ann.Read("plan.txt"), "A\n-\nB\n");
}

TEST_F(BranchVerbs, SwitchingKeepsEditsAndMergeCarriesThemOver) {
    Start();
    Share("plan.txt", "a\n-\nb\n");
    ann.Do({"branch", "Draft"});
    ann.Do({"switch", "Draft"});
    ann.Write("plan.txt", "A\n-\nb\n");
    ann.Do({"checkin", "plan.txt"});

    joe.Write("plan.txt", "a\n-\nB\n");
    joe.Write("notes.txt", "never added");
    EXPECT_EQ(joe.Do({"switch", "Draft"}), "plan.txt: keeps its changes\non branch Draft\n");
    EXPECT_EQ(joe.Read("notes.txt"), "never added");
    joe.Refused({"checkin", "plan.txt"});
    joe.Do({"merge", "plan.txt"});
    EXPECT_EQ(joe.Do({"checkin", "plan.txt"}), "plan.txt: checked in as 1.0.1.2\n");
    EXPECT_EQ(joe.Read("plan.txt"), "A\n-\nB\n");
}

TEST_F(BranchVerbs, NamesMustBeNewOrKnown) {
    Start();
    ann.Do({"branch", "a b"});
    EXPECT_THAT(ann.Refused({"branch", "a b"}), HasSubstr("is taken"));
    EXPECT_THAT(ann.Refused({"branch", "a.b"}), HasSubstr("too much like 'a b'"));
    // "trunk" cannot name a branch because switch uses that word for the trunk; it counts as wrong
    // usage, hence 2.
    EXPECT_EQ(ann.Run({"branch", "trunk"}).status, 2);
    EXPECT_THAT(ann.Refused({"switch", "c"}), HasSubstr("no branch 'c'"));
}

}  // namespace
}  // namespace orvane::test
