/*
 * Checks the one-line texts that describe a file: lines with fields between bars, which are parsed
 * back, and tab-separated rows for lists. The first tests give the parsers fixed strings. Those on
 * FileLines build real archives and take the expected times and states from the file object, since
 * these vary from run to run or with the project's settings.
 */
#include <fmt/format.h>

#include "orvcore/core/history/FileData.h"
#include "orvcore/util/NextToken.h"
#include "platform/Dates.h"
#include "platform/Strings.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using testing::_;
using testing::ElementsAre;

TEST(NextToken, KeepsEmptyFieldsButNotALeadingOne) {
    const auto tokens = [](std::string_view text, bool keepEmpty) {
        std::string all;
        // NextToken shortens text with each call. After b the trailing bar is still left, so the
        // loop runs once more and yields the last empty token.
        do all += Concat("[", NextToken(text, "|", keepEmpty), "]");
        while (!text.empty());
        return all;
    };
    EXPECT_EQ(tokens("|a|||b|", true), "[a][][][b][]");
    EXPECT_EQ(tokens("a|||b", false), "[a][b]");
}

TEST(FileDataLine, NeedsItsFirstFiveFields) {
    // The two empty fields stay empty, 1 becomes true, and the description ends at the next bar,
    // so "here" is dropped.
    EXPECT_EQ(RCSFile::ParseFileDataStr("\\a.doc|-1|1.2|50|joe|||1|cut|here"),
              (FileData{"\\a.doc", -1, {"1.2", 50, "joe", "", ""}, true, "cut"}));
    EXPECT_TRUE(RCSFile::ParseFileDataStr("a|1|1.2|50|joe"));
    // The last line has enough fields but its fifth is empty, which counts as missing even though
    // later ones are filled.
    for (const char* line : {"", "a|1|1.2|50", "a|1|1.2|50||joe|Exp|0|"}) EXPECT_FALSE(RCSFile::ParseFileDataStr(line));
}

using FileLines = TwoWorkstations;

TEST_F(FileLines, ADescriptionCannotForgeASecondEntry) {
    // There is no archive yet, so there is nothing to describe and the call fails.
    EXPECT_FALSE(ann.Open("sub\\plan.txt").GetFileDataStrToFile("C:\\line", 0));
    ann.Add("sub\\plan.txt", "one\r\n");
    // Written as it is, the line break would start a second line that reads as an entry of its
    // own. The percent sign must come through unchanged.
    ann.Open("sub\\plan.txt").SetDescription("100%\nforged");
    RCSFile& file = ann.Open("sub\\plan.txt");

    ASSERT_TRUE(file.GetFileDataStrToFile("C:\\line", 0));
    const std::string written = Content("C:\\line");
    ASSERT_EQ(Lines(written).size(), 1U);
    const std::optional<FileData> data = RCSFile::ParseFileDataStr(Lines(written)[0]);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->relativePath, "\\sub\\plan.txt");
    EXPECT_EQ(data->archiveTime, file.GetArchiveTime());
    EXPECT_EQ(data->head, file.ReadHeadRevisionInfo());
    EXPECT_THAT(data->description, testing::MatchesRegex("100% +forged"));
}

TEST_F(FileLines, AListShowsTheNameOrTheTitleAndKeepsTheOtherForLast) {
    ann.Add("plan.txt", "one\r\n");
    ann.Open("plan.txt").SetDescription("The\tplan");
    const std::time_t time = ann.Open("plan.txt").GetHeadRevTime();
    // The offset is subtracted: -3600 shows a time one hour later than UTC. The tab in the
    // description has to become a blank, or the row would split into nine fields instead of eight.
    EXPECT_THAT(Split(ann.Open("plan.txt").GetDisplayData(true, -3600, "%H:%M", ProjectData::Null(), false), '\t'),
                ElementsAre("plan", "txt", "C:\\Work\\Docs", "Archived", FormatTime(time + 3600, "%H:%M", Zone::Utc),
                            "1.0", "ann", "The plan"));

    // Title and name now trade places: the title leads the row and the name closes it.
    Configure([](ProjectPrm& prm) { prm.displayFnameFromTitle = true; });
    RCSFile& file = ann.Open("plan.txt");
    const std::string state = fmt::format("{:x}", file.GetPrm().StateToVisualEnum(file.GetHeadRevisionState()));
    EXPECT_THAT(Split(file.GetDisplayData(false, -1, {}, file.GetProjectData(), true), '\t'),
                ElementsAre("The plan", "txt", _, "2", fmt::format("{:x}", time), "1.0", state, "ann", "plan"));
}

TEST_F(FileLines, ABranchViewShowsBothHeads) {
    ann.Add("plan.txt", "one\r\n");
    EXPECT_EQ(ann.Open("plan.txt").GetFileBranchData("B_Draft"), "");
    ann.Branch("Draft", {"plan.txt"});
    ann.Switch("Draft");
    ann.CheckIn("plan.txt", "two\r\n", {.lock = true});
    RCSFile& file = ann.Open("plan.txt");
    const std::string time = fmt::format("{:x}", file.GetHeadRevTime());
    const std::string line = file.GetFileBranchData("B_Draft");
    const std::vector<std::string_view> fields = Split(line, '\t');
    // Ends the test on a shorter row, because the iterators below reach the tenth field.
    ASSERT_EQ(fields.size(), 13U);
    EXPECT_THAT(std::vector(fields.begin() + 3, fields.begin() + 10),
                ElementsAre("2", time, _, "1.0.1.1", time, "ann", "1.0"));
}

}  // namespace
}  // namespace orvane::test
