// Texts with either line end and names in any script, in each working mode, at three workstations.

#include <algorithm>
#include <vector>

#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

// Each name tries something different: a plain one, one whose text arrives with CR LF, one with a
// space and umlauts, and one in another script inside a folder, which 'add .' has to go down into.
constexpr std::string_view Lease = "lease.txt";
constexpr std::string_view Windows = "minutes.txt";
constexpr std::string_view German = "Mietvertrag für Müller.txt";
constexpr std::string_view Japanese = "契約/条項.txt";

/// What the work files hold: a project made by `orvane init` keeps them with LF, and so does the archive.
constexpr std::string_view WindowsText = "Minutes\r\nAll present.\r\n";
constexpr std::string_view WindowsTextStored = "Minutes\nAll present.\n";

// Unlike the stories that run in each mode, these are plain TEST_F: the results differ by mode, so
// each test names its own in Start, and calls AddTexts after it.
class TextStories : public ThreeWorkstations {
protected:
    /// Ann adds the four texts, and each of the others sees them as new.
    void AddTexts() {
        // The "-" line stands unchanged between the rent and the term, so that an edit of one and
        // an edit of the other are apart and can merge without a conflict.
        ann.Write(Lease, "The rent is 900.\n-\nOne year.\n");
        ann.Write(Windows, WindowsText);
        ann.Write(German, "Miete: 900 €\n");
        ann.Write(Japanese, "家賃は九百です。\n");
        // The order expected here ignores case: "lease", "Mietvertrag", "minutes". By bytes, the
        // capital M would come before the l.
        EXPECT_EQ(ann.Do({"add", "."}), Concat(Lease, ": added as 1.0\n", German, ": added as 1.0\n", Windows,
                                               ": added as 1.0\n", Japanese, ": added as 1.0\n"));
        // These tests call Note by hand for revisions made by a command through Do, and not after
        // CheckIn. A revision made through Do in a new test needs its own Note if
        // ExpectEveryRevision is to cover its file.
        Note(Lease, "1.0", "The rent is 900.\n-\nOne year.\n");
        Note(Windows, "1.0", WindowsTextStored);
        Note(German, "1.0", "Miete: 900 €\n");
        Note(Japanese, "1.0", "家賃は九百です。\n");
        // The add changes Ann's own work file too: she wrote CR LF and reads back LF.
        EXPECT_EQ(ann.Read(Windows), WindowsTextStored);
        // Neither has checked anything out yet, so every text is "New" to them, with the number of
        // the archive's head.
        for (const Desk* desk : {&joe, &kim}) {
            EXPECT_EQ(desk->Do({"status"}), Concat("New\t1.0\t", Lease, "\nNew\t1.0\t", German, "\nNew\t1.0\t", Windows,
                                                   "\nNew\t1.0\t", Japanese, "\n"));
        }
    }

    void ExpectEveryTextBack(const Desk& desk) {
        // All four must still have their names: a test that renames or removes one has to list the
        // rest itself.
        for (const std::string_view name : {Lease, Windows, German, Japanese}) ExpectEveryRevision(desk, name);
    }
};

TEST_F(TextStories, ThreeWritersTakeTurnsWithLocks) {
    Start("exclusive");
    AddTexts();
    // Joe and Ann now have work files and Kim has none. That is why Joe's later check-in shows as
    // "Updated" to Ann but as "New" to Kim.
    joe.Do({"checkout", "."});
    EXPECT_EQ(joe.Read(Japanese), "家賃は九百です。\n");
    // In this mode the read-only flag follows the lock: set after a check-out, cleared by lock,
    // and set again once the check-in has given the lock back.
    EXPECT_TRUE(joe.IsReadOnly(Japanese));

    EXPECT_EQ(joe.Do({"lock", std::string(Japanese)}), Concat(Japanese, ": locked 1.0\n"));
    EXPECT_FALSE(joe.IsReadOnly(Japanese));
    EXPECT_EQ(StockLocker(Japanese), "joe");
    EXPECT_EQ(StatusOf(ann, Japanese), "Blocked by joe\t1.0");
    EXPECT_THAT(kim.Refused({"lock", std::string(Japanese)}), HasSubstr("Blocked by joe"));
    EXPECT_THAT(kim.Refused({"unlock", std::string(Japanese)}), HasSubstr("Blocked by joe"));
    EXPECT_EQ(StatusOf(joe, Japanese), "Locked\t1.0");
    joe.Write(Japanese, "家賃は九百五十です。\n");
    // The same lock shows as "Locked" while the work file still matches its revision and as
    // "Modified" as soon as the text differs. The file is therefore written here first, before
    // CheckIn gets the same text.
    EXPECT_EQ(StatusOf(joe, Japanese), "Modified\t1.0");
    EXPECT_THAT(joe.Do({"diff", std::string(Japanese)}), HasSubstr("九百五十"));
    CheckIn(joe, Japanese, "家賃は九百五十です。\n");
    EXPECT_EQ(StockLocker(Japanese), "");
    EXPECT_TRUE(joe.IsReadOnly(Japanese));

    EXPECT_EQ(StatusOf(ann, Japanese), "Updated\t1.1");
    EXPECT_EQ(StatusOf(kim, Japanese), "New\t1.1");
    EXPECT_THAT(kim.Do({"log", std::string(Japanese)}), HasSubstr("joe's edit"));
    EXPECT_THAT(kim.Do({"diff", "-r", "1.0", "-r", "1.1", std::string(Japanese)}), HasSubstr("九百五十"));
    // Three of her four texts are current, and the check-out says nothing of them.
    EXPECT_EQ(ann.Do({"checkout", "."}), Concat(Japanese, ": checked out 1.1\n"));
    EXPECT_EQ(ann.Read(Japanese), "家賃は九百五十です。\n");

    // A text with CR LF is kept with the line ends of the project, at every workstation.
    kim.Do({"lock", std::string(Windows)});
    // Kim never checked this text out: the lock itself brought her the work file.
    EXPECT_EQ(kim.Read(Windows), WindowsTextStored);
    kim.Write(Windows, "Minutes\r\nAll present.\r\nKim left early.\r\n");
    // Written and checked in by separate steps, since what Kim writes is not what is stored: the
    // Note has to hold the LF text.
    EXPECT_EQ(kim.Do({"checkin", "-m", "late", std::string(Windows)}), Concat(Windows, ": checked in as 1.1\n"));
    Note(Windows, "1.1", "Minutes\nAll present.\nKim left early.\n");
    EXPECT_EQ(kim.Read(Windows), "Minutes\nAll present.\nKim left early.\n");
    kim.Do({"lock", std::string(German)});
    EXPECT_EQ(kim.Do({"unlock", std::string(German)}), Concat(German, ": unlocked\n"));
    EXPECT_EQ(StockLocker(German), "");

    // Kim's lock on the German text was given back without a check-in, so it is still at 1.0. The
    // Japanese text is at 1.1 by Joe's own check-in, and the minutes are out of date by Kim's.
    EXPECT_EQ(joe.Do({"status"}), Concat("Archived\t1.0\t", Lease, "\nArchived\t1.0\t", German, "\nUpdated\t1.1\t",
                                         Windows, "\nArchived\t1.1\t", Japanese, "\n"));
    for (const Desk* desk : {&ann, &joe, &kim}) ExpectEveryTextBack(*desk);
}

TEST_F(TextStories, ASingleOwnerKeepsTheHistoryThroughRenameAndRemoval) {
    Start("single");
    AddTexts();
    CheckIn(ann, German, "Miete: 950 €\n");
    CheckIn(ann, German, "Miete: 1000 €\n");
    EXPECT_EQ(StatusOf(ann, German), "Archived\t1.2");
    // With a single -r, diff compares that revision with the work file, here 1.0 with the text of
    // 1.2.
    EXPECT_THAT(ann.Do({"diff", "-r", "1.0", std::string(German)}), HasSubstr("1000 €"));

    const std::string renamed = "Verträge/Müller 2027.txt";
    EXPECT_EQ(ann.Do({"rename", std::string(German), renamed}), Concat(German, ": renamed to ", renamed, "\n"));
    EXPECT_EQ(ann.Read(renamed), "Miete: 1000 €\n");
    EXPECT_FALSE(ann.Has(German));
    EXPECT_THAT(ann.Do({"log", renamed}), HasSubstr("ann's edit"));
    // The history moves with the file: the first text is found under the new name, and the rename
    // adds no revision, so the head stays 1.2.
    EXPECT_EQ(Retrieved(ann, renamed, "1.0"), "Miete: 900 €\n");
    EXPECT_EQ(StatusOf(joe, renamed), "New\t1.2");
    EXPECT_THAT(StatusOf(joe, German), HasSubstr("Deleted"));

    EXPECT_EQ(ann.Do({"remove", std::string(Lease)}), Concat(Lease, ": removed\n"));
    EXPECT_FALSE(ann.Has(Lease));
    // A removal is a revision of its own, in the state "dead": 1.0 becomes 1.1 on removal, and
    // adding the name again makes 1.2 from it.
    EXPECT_THAT(StockRlog(Lease), HasSubstr("state: dead"));
    EXPECT_EQ(StatusOf(kim, Lease), "Deleted\t1.1");
    EXPECT_EQ(ann.Do({"add", std::string(Lease)}), Concat(Lease, ": restored as 1.2\n"));
    EXPECT_EQ(ann.Read(Lease), "The rent is 900.\n-\nOne year.\n");
    // The dead revision and the restored one both hold the text of 1.0, so all three must read
    // back alike.
    Note(Lease, "1.1", "The rent is 900.\n-\nOne year.\n");
    Note(Lease, "1.2", "The rent is 900.\n-\nOne year.\n");
    // The German text is left out, because its revisions were noted under the name it had before
    // the rename.
    for (const std::string_view name : {Lease, Windows, Japanese}) ExpectEveryRevision(kim, name);
}

TEST_F(TextStories, ConcurrentWritersMergeAndTheThirdCatchesUp) {
    Start("concurrent");
    AddTexts();
    // Both copies must be made before Ann's check-in, so that Joe's edit and Kim's untouched copy
    // still rest on 1.0 when 1.1 appears.
    joe.Do({"checkout", "."});
    kim.Do({"checkout", "."});
    EXPECT_FALSE(joe.IsReadOnly(Lease));

    CheckIn(ann, Lease, "The rent is 950.\n-\nOne year.\n");
    joe.Write(Lease, "The rent is 900.\n-\nTwo years.\n");
    // The number is that of the archive's head, not of the revision Joe started from, which is
    // 1.0.
    EXPECT_EQ(StatusOf(joe, Lease), "Updated; edited\t1.1");
    EXPECT_THAT(joe.Refused({"checkin", "-m", "longer", std::string(Lease)}), HasSubstr("merge them"));
    EXPECT_EQ(joe.Do({"merge", std::string(Lease)}), Concat(Lease, ": merged 1.1\n"));
    EXPECT_EQ(joe.Read(Lease), "The rent is 950.\n-\nTwo years.\n");
    // The merge moves his base up to 1.1: what remains is his own edit, and the check-in refused
    // before now goes through as 1.2. "(Unlocked)" tells it from an edit made under a lock.
    EXPECT_EQ(StatusOf(joe, Lease), "Modified (Unlocked)\t1.1");
    EXPECT_EQ(joe.Do({"checkin", "-m", "longer", std::string(Lease)}), Concat(Lease, ": checked in as 1.2\n"));
    Note(Lease, "1.2", "The rent is 950.\n-\nTwo years.\n");
    EXPECT_EQ(StockLocker(Lease), "");

    EXPECT_EQ(StatusOf(kim, Lease), "Updated\t1.2");
    // Kim has no edit to keep, so merge just checks out the head.
    EXPECT_EQ(kim.Do({"merge", std::string(Lease)}), Concat(Lease, ": checked out 1.2\n"));
    EXPECT_EQ(kim.Read(Lease), "The rent is 950.\n-\nTwo years.\n");

    // Three edits of one text, each made to the first revision: the last comes on top of both others.
    const std::string terms = "Terms\n-\nrent\n-\ndeposit\n-\nterm\n";
    ann.Write("terms.txt", terms);
    ann.Do({"add", "terms.txt"});
    Note("terms.txt", "1.0", terms);
    joe.Do({"checkout", "terms.txt"});
    kim.Do({"checkout", "terms.txt"});
    CheckIn(ann, "terms.txt", "Terms\n-\nrent 950\n-\ndeposit\n-\nterm\n");
    joe.Write("terms.txt", "Terms\n-\nrent\n-\ndeposit 1800\n-\nterm\n");
    EXPECT_EQ(joe.Do({"merge", "terms.txt"}), "terms.txt: merged 1.1\n");
    CheckIn(joe, "terms.txt", "Terms\n-\nrent 950\n-\ndeposit 1800\n-\nterm\n");
    // Kim still starts from 1.0. The rent went in as 1.1 and the deposit as 1.2, so one merge has
    // to bring her both before her term becomes 1.3.
    kim.Write("terms.txt", "Terms\n-\nrent\n-\ndeposit\n-\nterm of one year\n");
    EXPECT_EQ(StatusOf(kim, "terms.txt"), "Updated; edited\t1.2");
    EXPECT_EQ(kim.Do({"merge", "terms.txt"}), "terms.txt: merged 1.2\n");
    CheckIn(kim, "terms.txt", "Terms\n-\nrent 950\n-\ndeposit 1800\n-\nterm of one year\n");
    EXPECT_EQ(StatusOf(ann, "terms.txt"), "Updated\t1.3");
    EXPECT_EQ(ann.Do({"merge", "terms.txt"}), "terms.txt: checked out 1.3\n");
    ExpectEveryRevision(ann, "terms.txt");
    for (const Desk* desk : {&ann, &joe, &kim}) ExpectEveryTextBack(*desk);
}

TEST_F(TextStories, AConflictShowsAndKeepsItsMarksOutOfTheArchive) {
    Start("concurrent");
    AddTexts();
    joe.Do({"checkout", "."});
    CheckIn(ann, Lease, "The rent is 950.\n-\nOne year.\n");
    // Both change the same line of 1.0, from 900 to 950 and to 920, so no merge can choose between
    // them.
    joe.Write(Lease, "The rent is 920.\n-\nOne year.\n");
    EXPECT_THAT(joe.Refused({"merge", std::string(Lease)}), HasSubstr("merged 1.1 with conflicts"));
    EXPECT_THAT(StatusOf(joe, Lease), HasSubstr("Conflict"));
    EXPECT_THAT(joe.Refused({"checkin", "-m", "both", std::string(Lease)}), HasSubstr("conflict"));
    // Neither the merge nor the refused check-in has stored anything: there is no 1.2.
    EXPECT_EQ(StockRevisions(Lease), (std::vector<std::string>{"1.1", "1.0"}));

    // Joe settles for Ann's line, which makes his file equal to 1.1. The check-in accepts it as
    // resolved and has nothing to store.
    joe.Write(Lease, "The rent is 950.\n-\nOne year.\n");
    EXPECT_EQ(joe.Do({"checkin", "-m", "resolved", std::string(Lease)}), Concat(Lease, ": unchanged\n"));
    ExpectEveryRevision(kim, Lease);
}

TEST_F(TextStories, ABranchIsWorkedOnBesideTheTrunkAndMergedBack) {
    Start("exclusive");
    AddTexts();
    EXPECT_EQ(ann.Do({"branch", "Renewal"}), "created branch Renewal\n");
    EXPECT_EQ(ann.Do({"switch", "Renewal"}), "on branch Renewal\n");
    CheckIn(ann, Lease, "The rent is 900.\n-\nRenewed for a year.\n");
    EXPECT_THAT(StockRevisions(Lease), testing::Contains("1.0.1.1"));
    // The branch begins with an anchor that holds the revision it grows from.
    Note(Lease, "1.0.1.0", "The rent is 900.\n-\nOne year.\n");

    // The switch was Ann's alone: Kim is still on the trunk, and her check-in becomes 1.1 beside
    // the branch.
    kim.Do({"checkout", "."});
    CheckIn(kim, Lease, "The rent is 950.\n-\nOne year.\n");
    EXPECT_EQ(kim.Do({"switch", "Renewal"}), "on branch Renewal\n");
    EXPECT_EQ(kim.Read(Lease), "The rent is 900.\n-\nRenewed for a year.\n");
    EXPECT_EQ(StatusOf(kim, Lease), "Archived\t1.0.1.1");
    // On a branch too, an older revision is out of date until lock brings the branch's head.
    EXPECT_EQ(kim.Do({"checkout", "-r", "1.0", std::string(Lease)}), Concat(Lease, ": checked out 1.0\n"));
    EXPECT_EQ(StatusOf(kim, Lease), "Updated\t1.0.1.1");
    EXPECT_EQ(kim.Do({"lock", std::string(Lease)}), Concat(Lease, ": locked 1.0.1.1\n"));
    EXPECT_EQ(kim.Read(Lease), "The rent is 900.\n-\nRenewed for a year.\n");
    EXPECT_EQ(kim.Do({"unlock", std::string(Lease)}), Concat(Lease, ": unlocked\n"));
    EXPECT_EQ(kim.Do({"switch", "trunk"}), "on the trunk\n");
    EXPECT_EQ(kim.Read(Lease), "The rent is 950.\n-\nOne year.\n");

    EXPECT_EQ(ann.Do({"switch", "trunk"}), "on the trunk\n");
    EXPECT_EQ(StatusOf(ann, Lease), "Archived\t1.1");
    EXPECT_EQ(ann.Read(Lease), "The rent is 950.\n-\nOne year.\n");
    EXPECT_THAT(ann.Do({"merge", "-b", "Renewal", std::string(Lease)}), HasSubstr("merged"));
    // Trunk and branch both grew from 1.0: the rent line comes from the trunk's 1.1 and the term
    // line from the branch's 1.0.1.1.
    EXPECT_EQ(ann.Read(Lease), "The rent is 950.\n-\nRenewed for a year.\n");
    EXPECT_EQ(ann.Do({"checkin", "-m", "renewal", std::string(Lease)}), Concat(Lease, ": checked in as 1.2\n"));
    Note(Lease, "1.2", "The rent is 950.\n-\nRenewed for a year.\n");
    EXPECT_EQ(StatusOf(joe, Lease), "New\t1.2");
    for (const Desk* desk : {&joe, &kim}) ExpectEveryRevision(*desk, Lease);
}

TEST_F(TextStories, TheDifferencesOfALongDocumentAreThoseThatStockDiffFinds) {
    Start("exclusive");
    constexpr std::string_view Report = "report.txt";
    // Runs of white space of every kind, the archive's own '@', lines that repeat, and one longer than a piece of the
    // archive as it is read.
    std::vector<std::string> lines;
    for (int line = 0; line < 3000; ++line) {
        const std::string number = std::to_string(line * 7919 % 3001);
        switch (line % 7) {
        case 0: lines.push_back("}"); break;
        case 1: lines.push_back("\tclause " + number + "  of\tthe lease "); break;
        case 2: lines.push_back("mail @ " + number + " @@ office"); break;
        case 3: lines.push_back(""); break;
        default: lines.push_back("  term " + number + " runs on"); break;
        }
    }
    lines[1500] = std::string(300'000, 'x');
    const auto text = [](const std::vector<std::string>& of) { return Join(of, "\n") + "\n"; };
    ann.Write(Report, text(lines));
    ann.Do({"add", std::string(Report)});

    std::vector<std::string> edited = lines;
    // A change of words, which has to be found in spite of -b.
    for (int line = 10; line < 3000; line += 97) edited[line] += " amended";
    for (int line = 20; line < 3000; line += 131) edited[line] = "\t" + edited[line] + "   ";
    // Lines taken out and lines put in shift all that follow, by seven and then back by four. Some
    // of the new lines equal old ones, so where a change begins is a matter of choice, and the
    // choice must be the one stock diff makes.
    edited.erase(edited.begin() + 700, edited.begin() + 707);
    edited.insert(edited.begin() + 2000, {"new clause", "}", "", "mail @@@ here"});
    CheckIn(ann, Report, text(edited));
    ann.Do({"branch", "Draft"});
    ann.Do({"switch", "Draft"});
    edited[1500] += "y";
    CheckIn(ann, Report, text(edited));

    // Kim, at another workstation, sees what stock `diff -b` finds between the revisions that stock `co` gives.
    const std::vector<std::string> revisions = StockRevisions(Report);
    // A trunk number such as 1.1 has two parts and a branch number four, so the branch's revision
    // is found without writing its number here.
    const auto onBranch =
        std::ranges::find_if(revisions, [](const std::string& number) { return Split(number, '.').size() == 4; });
    // Has to stop the test: the next line reads through the iterator.
    ASSERT_NE(onBranch, revisions.end()) << StockRlog(Report);
    const std::string draft = *onBranch;
    kim.Do({"checkout", "."});
    const std::string older = repository.Path("older"), newer = repository.Path("newer");
    // Compares whatever the two files hold at the time of the call, so both must be put in place
    // before each one.
    const auto expectStockDifferences = [&](const Desk::Words& words) {
        const ProcessResult stock = RunProgram({.program = "diff", .arguments = {"-b", OnHost(older), OnHost(newer)}});
        // Stock diff ends with 1 when it finds differences, 0 for none and 2 for trouble. Asking
        // for 1 keeps two empty outputs from passing as agreement.
        EXPECT_EQ(stock.status, 1) << stock.errors;
        const std::string ours = kim(words);
        // Either is long; where they part is what tells.
        const auto apart = std::ranges::mismatch(ours, stock.output).in1 - ours.begin();
        EXPECT_TRUE(ours == stock.output) << Join(words, " ") << ": apart after " << apart << " bytes";
    };
    // Forwards, backwards, from the trunk to the branch and from the branch to the trunk:
    // backwards, what was added has to show as deleted.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"1.0", "1.1"}, {"1.1", "1.0"}, {"1.0", draft}, {draft, "1.1"}}) {
        Put(older, StockCo(Report, from));
        Put(newer, StockCo(Report, to));
        expectStockDifferences({"diff", "-r", from, "-r", to, std::string(Report)});
    }
    // Kim never switched, so her work file is the trunk's head. With a single -r the command reads
    // that file, and stock diff must be given the same bytes.
    Put(newer, kim.Read(Report));
    expectStockDifferences({"diff", "-r", draft, std::string(Report)});
}

}  // namespace
}  // namespace orvane::test
