/*
 * Runs the merge dialog of CConfFileList through a subclass, Job, that looks up each file's status
 * by title name and writes down each merge it is asked for. FileMergeDialog::Offer puts a file in
 * the list and its status in the map together, so the two agree before the dialog opens.
 * WithDialog then takes the call that opens the dialog and a script that works its window, and the
 * recorded calls are compared once both are done.
 */
#include "orvcore/ui/merge/ConfFileList.h"

#include <deque>

#include "orvcore/util/text/MergeTexts.h"
#include "tests/orvcore/ui/support/Screen.h"
#include "tests/support/MergeFixture.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using enum MergeStatus;

/// A program's dialog, with the states it is told, whose merges succeed if it is told so.
class Job : public CConfFileList {
public:
    using CConfFileList::CConfFileList;

    // Keyed by title name. GetFileMergeState reads it with at(), so asking about a file that was
    // not offered throws instead of passing for one without a status.
    CStrMap<std::optional<MergeStatus>> states;
    bool succeeds = true;
    std::vector<std::string> calls;

private:
    std::string GetMergeTitle() override { return "Draft"; }
    std::optional<MergeStatus> GetFileMergeState(RCSFile& file) override { return states.at(file.TitleName()); }
    bool MergeFile(RCSFile& file, bool statusOnly) override {
        // Recorded before the result is known, so a merge that fails leaves an entry as well.
        calls.push_back((statusOnly ? "status " : "merge ") + file.TitleName());
        return succeeds;
    }
};

class FileMergeDialog : private Screen, public MergeFixture {
protected:
    RCSFile& Offer(const std::string& name, std::optional<MergeStatus> state) {
        // The list keeps a pointer to the file. A deque does not move its elements when it grows
        // at the end, so this pointer and the returned reference outlast further offers; a vector
        // would break both.
        files.Add(&owned_.emplace_back(TestRepository::Work(name)));
        job.states[name] = state;
        return owned_.back();
    }
    static void Select(Window& window, std::string_view name) {
        window.SelectRow("Files", OnHost(TestRepository::Work(name)));
    }

    FileList files;
    Job job{files};

private:
    std::deque<RCSFile> owned_;
};

TEST_F(FileMergeDialog, OkWaitsForTheLastConflict) {
    Offer("terms.txt", Conflict);
    Offer("logo.gif", Manual);
    Offer("prices.txt", Conflict);
    Offer("plan.txt", Automatic);
    Offer("same.txt", NotNeeded);
    Offer("skipped.txt", std::nullopt);
    WithDialog([&] { EXPECT_TRUE(job.DoModal()); },
               [&](Window& window) {
                   EXPECT_EQ(window.Title(), "File Merge - Draft");
                   // Six files are offered and four are shown: NotNeeded and a missing status give
                   // no row. Rows are grouped as automatic, conflicts, manual, and the two
                   // conflicts keep the order in which they were offered.
                   EXPECT_THAT(window.Rows("Files"),
                               ElementsAre(EndsWith("/plan.txt|Automatic"), EndsWith("/terms.txt|Conflicts"),
                                           EndsWith("/prices.txt|Conflicts"), EndsWith("/logo.gif|Manual")));
                   EXPECT_FALSE(window.IsEnabled("Merge..."));
                   Select(window, "terms.txt");
                   window.Click("Merge...");
                   // The merge of terms.txt succeeded, so the button is off again until another
                   // row is selected.
                   EXPECT_FALSE(window.IsEnabled("Merge..."));

                   Select(window, "prices.txt");
                   window.Screenshot("file-merge");
                   job.succeeds = false;
                   window.Click("Merge...");
                   // A failed merge leaves prices.txt in conflict, and one open conflict is enough
                   // to hold back OK. The manual logo.gif does not hold it back, as the OK further
                   // down shows.
                   EXPECT_FALSE(window.IsEnabled("OK"));
                   job.succeeds = true;
                   window.Click("Merge Status...");
                   window.Click("OK");
               });
    EXPECT_THAT(job.calls, ElementsAre("merge terms.txt", "merge prices.txt", "status prices.txt"));

    // With the map empty, a new status lookup would throw. The second showing therefore has to
    // manage with what the first one left: four rows less the two settled conflicts.
    job.states.clear();
    WithDialog([&] { job.DoModal(); },
               [](Window& window) {
                   EXPECT_THAT(window.Rows("Files"), ElementsAre(EndsWith("|Automatic"), EndsWith("|Manual")));
                   window.Click("OK");
               });
}

TEST_F(FileMergeDialog, AnEmptyListMergesNothingAndEscapeAsksFirst) {
    user.Answer(Text::ConfirmCloseBranchMerge, Yes);
    WithDialog([&] { EXPECT_FALSE(job.DoModal()); },
               [&](Window& window) {
                   // Without a conflict to wait for, OK is available from the start, while
                   // "Merge..." still needs a row.
                   EXPECT_TRUE(window.IsEnabled("OK"));
                   EXPECT_FALSE(window.IsEnabled("Merge..."));
                   window.Click("Merge Status...");
                   window.Press(Qt::Key_Escape);
                   EXPECT_TRUE(window.IsOpen());
                   job.SetIsBranching(true);
                   window.Click("Cancel");
               });
    // Two questions in this order: the dialog outlives Escape, and it closes on Cancel once it has
    // been told that it is branching.
    EXPECT_THAT(user.Ids(), ElementsAre(478, 479));
    EXPECT_THAT(job.calls, IsEmpty());
}

TEST_F(FileMergeDialog, ABinaryCanBeMergedOnceItsTypeHasATool) {
    RCSFile& logo = Offer("logo.gif", Automatic);
    WithDialog([&] { job.DoModal(); },
               [&](Window& window) {
                   auto& list = window.Control<MListCtrl>("Files");
                   QMenu without;
                   // The menu settles what is enabled while it is being filled, so a second, fresh
                   // menu is needed after the tool has been installed.
                   list.onContextMenu(without, list.Selected());
                   EXPECT_FALSE(without.actions().at(0)->isEnabled());

                   InstallMergeTool(logo);
                   QMenu with;
                   list.onContextMenu(with, list.Selected());
                   // Triggering every entry in turn must give just the two calls checked below,
                   // the merge first and the status window second.
                   for (QAction* action : with.actions()) action->trigger();
                   window.Click("OK");
               });
    EXPECT_THAT(job.calls, ElementsAre("merge logo.gif", "status logo.gif"));
}

}  // namespace
}  // namespace orvane::test
