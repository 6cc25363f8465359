/*
 * Covers a list of rows with typed columns and the reports written from it as HTML, text or XML.
 * The fixture's three rows are chosen so that their paths differ in case, nesting and a look-alike
 * folder name, and so that sorting meets a tie. Report commands are single strings of letter
 * options, parsed on their own in one test and run through DoReport in the others. Filters and
 * sorting act on the same list the reports are written from.
 */
#include "orvcore/util/list/ReportList.h"

#include <gmock/gmock.h>

#include "orvcore/util/PathUtils.h"
#include "orvcore/util/list/Report.h"
#include "orvcore/util/text/ListTexts.h"
#include "platform/Files.h"
#include "platform/Xml.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using FilterType = ReportList::FilterType;

class Lists : public testing::Test {
protected:
    // The title and one file name hold characters with a meaning in HTML, which the report has to
    // escape. The State cell is a position in the tab-separated choices, so 1 stands for "Done".
    Lists() {
        list.reportTitle = "Plans & <drafts>";
        list.SetColumns({ListColumn::Text("File"), ListColumn::Choice("State", "Open\tDone", {0})});
        deep = list.AddItem({"D:\\docs\\old\\a.txt", 1});
        sibling = list.AddItem({"D:\\docs2\\<b>.txt", 0});
        direct = list.AddItem({"d:\\DOCS\\c.txt", 1});
    }

    TestHome home;
    ScriptedUser user;
    ReportList list;
    ItemId deep, sibling, direct;
};

TEST_F(Lists, SortByTheOrderOfChoicesAndBreakTies) {
    EXPECT_THAT(list.Items(), ElementsAre(deep, sibling, direct));
    list.SortBy(1);
    // Position 0, "Open", comes first. The other two rows tie and are ordered by file regardless
    // of case, where "c.txt" precedes "old\a.txt". Sorting downwards below reverses the tie as
    // well.
    EXPECT_THAT(list.Items(), ElementsAre(sibling, direct, deep));
    list.SortBy(1, false);
    EXPECT_THAT(list.Items(), ElementsAre(deep, direct, sibling));
}

TEST_F(Lists, FilterByFolderOrSubtree) {
    const auto passing = [&](std::string_view text, FilterType type, bool invert = false) {
        list.SetFilter(text, type, invert);
        return list.Items();
    };
    // Folder takes only files directly in it and Subtree also those further down. Neither takes
    // "D:\docs2" for a part of "D:\docs", and a trailing backslash changes nothing.
    EXPECT_THAT(passing("D:\\docs", FilterType::Folder), ElementsAre(direct));
    EXPECT_THAT(passing("D:\\docs\\", FilterType::Subtree), ElementsAre(deep, direct));
    EXPECT_THAT(passing("D:\\docs", FilterType::Subtree, true), ElementsAre(sibling));
    EXPECT_THAT(passing("", FilterType::Subtree), ElementsAre(deep, sibling, direct));
    EXPECT_THAT(passing("", FilterType::NoRows), IsEmpty());
}

TEST(ReportCommands, FindTheEndOfAPathThatLooksLikeOptions) {
    // The path holds "Q:" and "S:1", which look like options, but it runs on to ".htm". What
    // follows is read as XML format, columns 0, 1 and 3, column 2 descending, links on and quiet.
    const auto history = ParseReportCommand("O:C:\\out\\Q:S:1.htmR:XC:013S:2DH:1Q:").value();
    EXPECT_EQ(history.output, "C:\\out\\Q:S:1.htm");
    EXPECT_EQ(history.format, ReportFormat::Xml);
    EXPECT_THAT(history.columns, ElementsAre(0, 1, 3));
    EXPECT_EQ(history.order->column, 2);
    EXPECT_FALSE(history.order->ascending);
    EXPECT_TRUE(history.hyperlinks && history.quiet);

    // The path starts with "C:" itself, and yet the "C:" right behind ".htm" begins the column
    // option.
    EXPECT_EQ(ParseReportCommand("R:HO:C:\\p.htmC:01234567S:0")->output, "C:\\p.htm");
    EXPECT_FALSE(ParseReportCommand("R:Z"));
}

TEST_F(Lists, HtmlReportsEscapeTheirCellsAndLinkToGeneratedFiles) {
    list.SetTooltip(deep, "<script>");
    list.hyperlinks.columns = {ReportList::Hyperlinks::Tooltip};
    // The callback receives a proposed file name, may change it, and returns whether it wrote the
    // file. Here it does so for the row `deep` only.
    list.hyperlinks.generate = [&](ItemId item, std::string& file, int) {
        file = ReplaceExtension(file, "txt");
        return item == deep && files::Write(file, "whole description");
    };

    ASSERT_TRUE(list.DoReport("O:" + home.Path("my report.htm") + "H:1Q:"));
    const std::string page = Content(home.Path("my report.htm"));
    EXPECT_THAT(page, HasSubstr("<h1>Plans &amp; &lt;drafts&gt;</h1>"));
    // The blank in the folder name is encoded in the link but stays a blank on disk, as the last
    // check shows.
    EXPECT_THAT(page, HasSubstr("<td><a href=\"my%20report_files/1_25.txt\">&lt;script&gt;</a></td>"));
    // The file name "<b>.txt" of another row must not reach the page as a tag.
    EXPECT_THAT(page, Not(HasSubstr("<b>")));
    EXPECT_EQ(Content(home.Path("my report_files\\1_25.txt")), "whole description");
}

TEST_F(Lists, TextAndXmlReportsHoldTheChosenColumnsInTheChosenOrder) {
    list.SetFilter("D:\\docs", FilterType::Subtree);
    // "C:109" asks for columns 1, 0 and 9; the list has no column 9, and the report simply lacks
    // it. "S:0A" sorts by file upwards, and each column is as wide as its longest text, 17
    // characters for the paths.
    ASSERT_TRUE(list.DoReport("R:AO:" + home.Path("r.txt") + "C:109S:0A"));
    EXPECT_EQ(Content(home.Path("r.txt")), "Plans & <drafts>\n\n"
                                           "State  File\n"
                                           "-----  -----------------\n"
                                           "Done   d:\\DOCS\\c.txt\n"
                                           "Done   D:\\docs\\old\\a.txt\n");

    ASSERT_TRUE(list.DoReport("R:XO:" + home.Path("r.xml")));
    // The filter set above still applies, so the root has one child for each of the two rows that
    // pass.
    EXPECT_EQ(ReadXmlFile(home.Path("r.xml")).root->Children().size(), 2U);
}

TEST_F(Lists, AReportThatCannotBeWrittenSaysSo) {
    // The "Q:" does not silence the failure: the user is still told that the report could not be
    // written.
    EXPECT_FALSE(list.DoReport("O:Y:\\nowhere.htmQ:"));
    EXPECT_FALSE(list.DoReport("nonsense"));
    EXPECT_THAT(user.Ids(), ElementsAre(Text::CannotWriteReport.id, Text::BadReportCommand.id));
}

}  // namespace
}  // namespace orvane::test
