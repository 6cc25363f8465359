/*
 * A search request is turned into a pattern, and the pattern is applied to one or more texts of an
 * archived file. The table tries CMyRegular directly, while the other tests go through DoSearch,
 * whose flags choose between head, description and logs. An invalid expression ends in false and a
 * message to the user.
 */
#include "orvcore/core/history/Search.h"

#include "orvcore/util/text/HistoryTexts.h"
#include "tests/support/TwoWorkstations.h"
#include "tests/support/WordDocument.h"

namespace orvane::test {
namespace {

TEST(SearchPattern, WordsEndAtWhiteSpaceAndCaseIsIgnoredWithoutChangingThePattern) {
    // Words end at white space only, so "abc," is no hit for the whole word. Lowering the pattern
    // to ignore case would turn \S into \s and match "a c". For "rent|rental" the longer choice
    // must be tried when the shorter one does not end the word, and \1 must still mean the user's
    // own first group.
    const struct {
        SearchPrm request;
        std::string_view hit, miss;
    } cases[] = {
        {{.pattern = "ABC"}, "xabcx", "ab c"},
        {{.pattern = "ABC", .caseSensitive = true}, "xABC", "abc"},
        {{.pattern = "ABC", .wholeWord = true}, "abcd abc", "abc, xabc"},
        {{.pattern = "a.c\\E("}, "a.c\\E(", "abc\\E("},
        {{.pattern = "ärger"}, "\xFF ÄRGER", "arger"},
        {{.pattern = "\xE4rger"}, "\xE4RGER", "ärger"},
        {{.pattern = "a\\Sc", .regularExpression = true}, "A-C", "a c"},
        {{.pattern = "^end$", .regularExpression = true}, "the\r\nend\r\n", "the end"},
        {{.pattern = "rent|rental", .wholeWord = true, .regularExpression = true}, "a rental car", "rentals"},
        {{.pattern = "(a)\\1 ?", .wholeWord = true, .regularExpression = true}, "aa b", "aab"},
    };
    for (const auto& each : cases) {
        const CMyRegular pattern(each.request);
        EXPECT_TRUE(pattern.SearchMatch(each.hit)) << each.request.pattern;
        EXPECT_FALSE(pattern.SearchMatch(each.miss)) << each.request.pattern;
    }
}

using Search = TwoWorkstations;

TEST_F(Search, LooksAtTheHeadTheDescriptionOrTheLogs) {
    ann.Add("plan.txt", "draft\r\n");
    // After 4090 dashes and a blank, "signed" lies across byte 4096, so a search by blocks of that
    // size would cut the word in two.
    ann.CheckIn("plan.txt", std::string(4090, '-') + " signed copy\r\n", {.message = "After the meeting"});
    ann.Write("plan.txt", "scribble\r\n");
    RCSFile& file = ann.Open("plan.txt");
    file.SetDescription("The lease");

    EXPECT_TRUE(file.DoSearch({.pattern = "SIGNED", .content = true}));
    // "draft" is only in the old revision and "scribble" only in the work file; neither is
    // searched.
    EXPECT_FALSE(file.DoSearch({.pattern = "draft|scribble", .content = true, .regularExpression = true}));
    EXPECT_TRUE(file.DoSearch({.pattern = "lease", .description = true, .content = true}));
    EXPECT_TRUE(file.DoSearch({.pattern = "meeting", .logs = true}));
    // When content is asked for too, the logs are not looked at, whereas a hit in the description
    // still counts.
    EXPECT_FALSE(file.DoSearch({.pattern = "meeting", .logs = true, .content = true}));

    // Put inside a group, this pattern would become the valid (s)(i) and match "signed", so it has
    // to be checked as the user typed it.
    EXPECT_FALSE(file.DoSearch({.pattern = "s)(i", .content = true, .regularExpression = true}));
    EXPECT_THAT(user.Ids(), testing::ElementsAre(Text::BadRegularExpression.id));
}

TEST_F(Search, AWordDocumentIsSearchedAsItsText) {
    PutWordDocument(repository.Work("lease.docx"), {"The rent is 950 a month."});
    RCSFile& file = ann.Open("lease.docx");
    ASSERT_EQ(file.Create(), Success);
    EXPECT_TRUE(file.DoSearch({.pattern = "RENT IS", .content = true}));
    EXPECT_TRUE(file.DoSearch({.pattern = "^The .* \\d+ a", .content = true, .regularExpression = true}));
}

}  // namespace
}  // namespace orvane::test
