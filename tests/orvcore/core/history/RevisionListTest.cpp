/*
 * Revisions of an archive are loaded into a list, which is then limited, filtered, walked or
 * turned into a report. They come either from a real archive through InitRevisionInfo or, with
 * Walker, from a string of numbers that goes straight to revisionInfoHandler. The list is reached
 * through a static call and belongs to the thread, so histories on one thread share it and another
 * thread sees its own. The numbers in user.Ids() are the messages that the user was shown during
 * the test.
 */
#include <stdexcept>
#include <thread>

#include "orvcore/core/history/FileRevisionInfo.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A history that is handed its revisions, and notes where a walk takes it.
struct Walker : CFileRevisionInfo {
    // The list is shared by the histories of a thread, so revisions left by an earlier Walker
    // would otherwise mix with the new ones.
    Walker() { ClearAll(); }
    void Deliver(std::string_view numbers) {
        for (const std::string_view number : Tokens(numbers)) {
            RevisionInfo revision;
            revision.revision = number;
            revisionInfoHandler(revision);
        }
    }
    bool HandleRev(const RevisionInfo& revision) override {
        steps.push_back(revision.revision);
        return true;
    }
    // The name is noted even when the call is about to fail. Setting branchesWork to false plays a
    // target that cannot create the branch.
    bool CreateBranch(std::string_view, std::string_view name) override {
        steps.emplace_back(name);
        return branchesWork;
    }

    std::vector<std::string> steps;
    bool branchesWork = true;
};

std::string Loaded() {
    std::vector<std::string> numbers;
    for (const RevisionInfo& revision : CFileRevisionInfo::Revisions()) numbers.push_back(revision.revision);
    return Join(numbers, " ");
}

// Reads the rows on display, so filter and sorting show here, while Loaded gives everything in the
// list in its stored order.
std::string Rows(const ReportList& list) {
    std::vector<std::string> numbers;
    for (const ItemId item : list.Items()) numbers.push_back(list.GetItemText(item, 0));
    return Join(numbers, " ");
}

using RevisionHistory = TwoWorkstations;

TEST_F(RevisionHistory, AnchorsAreKnownButListedOnlyOnRequest) {
    ann.Add("plan.txt", "one\r\n");
    ann.CheckIn("plan.txt", "two\r\n", {.message = "Second", .symbolicName = "Signed"});
    ann.Branch("Draft", {"plan.txt"});
    joe.Lock("plan.txt");
    RCSFile& file = ann.Open("plan.txt");

    CFileRevisionInfo history;
    ASSERT_TRUE(history.InitRevisionInfo(file));
    history.SortRev();
    EXPECT_EQ(Loaded(), "1.0 1.1");
    EXPECT_THAT(history.GetBranchList(), testing::Contains("1.1.1.0"));
    EXPECT_EQ(history.GetRevNum("Signed"), "1.1");
    EXPECT_EQ(history.GetLocker(), "joe");
    EXPECT_THAT(file.GetRevisionDescription("1.1"), testing::StartsWith("Second"));
    EXPECT_THROW(history.GetRevInfo("1.9"), std::out_of_range);
    std::thread([] { EXPECT_EQ(Loaded(), ""); }).join();

    history.SetDisplayAnchor(true);
    // A second load replaces the first; if it added to it, 1.0 and 1.1 would be listed twice.
    history.InitRevisionInfo(file);
    history.SortRev();
    EXPECT_EQ(Loaded(), "1.0 1.1 1.1.1.0");
}

TEST_F(RevisionHistory, AMissingArchiveIsAnErrorUnlessTheLoadIsQuiet) {
    CFileRevisionInfo history;
    EXPECT_FALSE(history.InitRevisionInfo(ann.Open("none.txt")));
    history.SetQuiet();
    EXPECT_TRUE(history.InitRevisionInfo(ann.Open("none.txt")));
    // The single message comes from the first load, as the quiet one reports nothing and returns
    // true.
    EXPECT_THAT(user.Ids(), ElementsAre(234));
}

TEST_F(RevisionHistory, LimitsOnOneLineKeepOnlyThatLine) {
    const struct {
        const char *base, *head, *kept;
    } cases[] = {
        {"1.3", "1.4", "1.3 1.4"},
        {"", "1.4", "1.2 1.3 1.4"},
        {"1.2.1.1", "1.2.1.4", "1.2.1.2"},
        {"1.2.1.1", "1.4", "1.2.1.2 1.2.1.9 1.2.2.1 1.3 1.4"},
    };
    for (const auto& each : cases) {
        Walker history;
        history.SetRepLimits(each.base, each.head);
        history.Deliver("1.2 1.2.1.2 1.2.1.9 1.2.2.1 1.3 1.4 1.5");
        EXPECT_EQ(Loaded(), each.kept);
    }
    Walker history;
    history.SetAvoidDuplicate(true);
    history.Deliver("1.1 1.1 1.2 1.1");
    // Only a repeat of the revision just before is dropped, so 1.1 is kept when it returns after
    // 1.2.
    EXPECT_EQ(Loaded(), "1.1 1.2 1.1");
}

TEST_F(RevisionHistory, NamesAndNumbersAreComparedWhole) {
    Walker history;
    // "joanna" contains "ann", so a search for part of the text would take ann for a locker
    // already listed.
    for (const char* locker : {"joanna", "ann", "joanna"}) {
        RevisionInfo revision;
        revision.locker = locker;
        history.revisionInfoHandler(revision);
    }
    EXPECT_EQ(history.GetLocker(), "joanna ; ann");

    history.ClearAll();
    history.Deliver("1.10 1.5.21.3 1.5.2.7.1.1 1.5.2.7 1.5");
    history.InitList();
    for (const char* branch : {"1.5.2", "1.5.2."}) {
        history.SetFilter(branch, ReportList::FilterType::Contains);
        EXPECT_EQ(Rows(history), "1.5.2.7");
    }
    history.SetFilter(ProjectData::GetTrunkName(), ReportList::FilterType::Contains);
    EXPECT_EQ(Rows(history), "1.5 1.10");
    history.SetFilter({}, ReportList::FilterType::NoRows);
    EXPECT_EQ(Rows(history), "");
}

TEST_F(RevisionHistory, AWalkLeavesOutABranchThatHasNoName) {
    Walker history;
    history.Deliver("1.1 1.2 1.2.1.1 1.2.1.2 1.3");
    EXPECT_TRUE(history.LoopAllRevisions());
    EXPECT_THAT(std::exchange(history.steps, {}), ElementsAre("1.1", "1.2", "1.3"));

    history.symnameInfoHandler("Draft", "1.2");
    EXPECT_TRUE(history.LoopAllRevisions());
    EXPECT_THAT(history.steps, ElementsAre("1.1", "1.2", "Draft", "1.2.1.1", "1.2.1.2", "1.3"));
    EXPECT_THAT(history.GetBranchSymName("1.2.2.3"), IsEmpty());

    history.branchesWork = false;
    EXPECT_FALSE(history.LoopAllRevisions());
    EXPECT_THAT(user.Ids(), ElementsAre(521, 181));
}

TEST_F(RevisionHistory, TheReportLinksToRevisionsChangesAndLongDescriptions) {
    ann.Add("plan.txt", "one\r\n");
    ann.CheckIn("plan.txt", "two\r\n", {.message = "Second\nand longer"});
    RCSFile& file = ann.Open("plan.txt");
    file.SetDescription("R&D <plan>");

    ASSERT_TRUE(file.ReportHistory(
        {.output = "C:\\plain.txt", .format = ReportFormat::Text, .columns = "03", .ascending = false, .quiet = true}));
    EXPECT_THAT(Content("C:\\plain.txt"), testing::ContainsRegex("1\\.1\\s+ann.*1\\.0\\s+ann"));

    ProductKey(Hive::User).SetBool("HlReportHistory", true);
    ASSERT_TRUE(file.ReportHistory({.output = "C:\\Out\\history.htm"}));
    const std::string page = Content("C:\\Out\\history.htm");
    EXPECT_THAT(page, HasSubstr("<i><b>Document title: </b>R&amp;D &lt;plan&gt;"));

    // Finds the link by its visible text, goes back to the quote that opens its address and
    // returns the content of the file it leads to. The page writes addresses with slashes, so they
    // are turned into backslashes first.
    const auto linkOf = [&](std::string_view text) {
        const std::size_t end = page.find(Concat("\">", text));
        const std::size_t start = page.rfind('"', end - 1) + 1;
        return Content("C:\\Out\\" + ReplaceAll(page.substr(start, end - start), "/", "\\"));
    };
    EXPECT_EQ(linkOf("1.0</a>"), "one\r\n");
    EXPECT_EQ(linkOf("1.1</a>"), "two\r\n");
    EXPECT_THAT(linkOf("Second"), testing::StartsWith("Second\r\nand longer\r\n"));
    EXPECT_THAT(page, Not(HasSubstr("\">Initial revision")));
    // Only the message with a second line gets a page of its own; "Initial revision" is complete
    // in the table and has no link.
    EXPECT_EQ(files::Find("C:\\Out\\history_files", "*.htm").size(), 1U);
}

}  // namespace
}  // namespace orvane::test
