/*
 * Plays the log and diff verbs at two terminals, ann's and joe's, that share one repository. SetUp
 * leaves lease.txt with revision 1.0 from ann and 1.1 from joe, who still holds the lock, and the
 * revision numbers in the tests count on from there. The tests then edit joe's work file or check
 * in more revisions, and hold the printed text or the HTML report against what that history must
 * give.
 */
#include "tests/programs/TwoTerminals.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

class HistoryVerbs : public TwoTerminals {
protected:
    void SetUp() override {
        Start();
        Share("lease.txt", "Rent: 900\nTerm: one year\n");
        joe.Do({"lock", "lease.txt"});
        joe.Write("lease.txt", "Rent: 950\nTerm: one year\n");
        // With -l joe keeps his lock, which the log must show and under which later tests check in
        // again. The message has two lines so that the log must indent each.
        joe.Do({"checkin", "-l", "-m", "Raise the rent\nAs agreed", "lease.txt"});
    }
};

TEST_F(HistoryVerbs, TheLogTellsWhoChangedWhatAndOnWhichBranch) {
    // MatchesRegex takes the whole output, so the newest revision must come first and nothing may
    // follow 1.0.
    EXPECT_THAT(ann.Do({"log", "lease.txt"}),
                MatchesRegex("1\\.1\t[-0-9 :]{19}\tjoe\t\\w+\t\\(locked by joe\\)\n    Raise the rent\n    As agreed\n"
                             "1\\.0\t[-0-9 :]{19}\tann\t\\w+\n    Initial revision\n"));
    joe.Do({"unlock", "lease.txt"});
    ann.Do({"branch", "Draft"});
    ann.Do({"switch", "Draft"});
    ann.Do({"lock", "lease.txt"});
    ann.Write("lease.txt", "Rent: none\n");
    ann.Do({"checkin", "lease.txt"});
    EXPECT_THAT(ann.Do({"log", "lease.txt"}), MatchesRegex("1\\.1\\.1\\.1\t[^\n]*\\(on Draft\\)\n1\\.1\t.*"));
    EXPECT_THAT(ann.Refused({"log", "other.txt"}), HasSubstr("no such file"));
}

TEST_F(HistoryVerbs, DiffComparesTheWorkFileOrTwoRevisions) {
    EXPECT_EQ(joe.Do({"diff", "lease.txt"}), "");
    joe.Write("lease.txt", "Rent: 950\nTerm: one year\nNo pets\n");
    EXPECT_EQ(joe.Differs({"diff", "lease.txt"}), "2a3\n> No pets\n");
    // One -r sets that revision against the work file, so the line not yet checked in shows too;
    // two, as below, leave the work file out and keep the order given.
    EXPECT_EQ(joe.Differs({"diff", "-r", "1.0", "lease.txt"}), "1c1\n< Rent: 900\n---\n> Rent: 950\n2a3\n> No pets\n");
    EXPECT_EQ(joe.Differs({"diff", "-r", "1.1", "-r", "1.0", "lease.txt"}), "1c1\n< Rent: 950\n---\n> Rent: 900\n");

    for (const std::string revision : {"1.7", "named Final"}) {
        // "named Final" passes Final, the part after the space. "1.7" has no space: rfind gives
        // npos, npos + 1 wraps to 0, and the whole text is passed.
        EXPECT_EQ(
            joe.DiffFails({"diff", "-r", revision.substr(revision.rfind(' ') + 1), "lease.txt"}),
            "orvane: lease.txt: has no revision " + revision + "; 'orvane log lease.txt' lists the revisions it has\n");
    }
    EXPECT_EQ(joe.Run({"diff", "-r", "1", "-r", "2", "-r", "3", "lease.txt"}).status, 2);

    // The length is given because the leading zero byte would otherwise end the text at once.
    Share("seal.png", std::string("\0one", 4));
    EXPECT_EQ(joe.Do({"diff", "seal.png"}), "");
    joe.Write("seal.png", std::string("\0two", 4));
    EXPECT_EQ(joe.Differs({"diff", "seal.png"}), "seal.png: binary contents differ\n");
    EXPECT_THAT(joe.DiffFails({"diff", "--html", "out.html", "seal.png"}), HasSubstr("no report can show"));
}

TEST_F(HistoryVerbs, TwoRevisionsDifferNotInTheValuesOfTheirKeywords) {
    joe.Write("lease.txt", "$Revision: 1.1 $\nRent: 950\n");
    joe.Do({"checkin", "-l", "-m", "Marked", "lease.txt"});
    joe.Write("lease.txt", "$Revision: 1.2 $\nRent: 990\n");
    joe.Do({"checkin", "-l", "-m", "Raised", "lease.txt"});
    EXPECT_EQ(joe.Differs({"diff", "-r", "1.2", "-r", "1.3", "lease.txt"}), "2c2\n< Rent: 950\n---\n> Rent: 990\n");
    // Keywords are printed without their values, so the work file's 1.2 appears nowhere.
    EXPECT_EQ(joe.Differs({"diff", "-r", "1.0", "-r", "1.3", "lease.txt"}),
              "1,2c1,2\n< Rent: 900\n< Term: one year\n---\n> $Revision$\n> Rent: 990\n");
}

TEST_F(HistoryVerbs, AReportNeverTakesThePlaceOfADocument) {
    EXPECT_EQ(joe.Do({"diff", "--html", "out.html", "lease.txt"}), "lease.txt: no differences\n");
    EXPECT_THAT(joe.Differs({"diff", "-r", "1.0", "--html", "out.html", "lease.txt"}),
                HasSubstr("written to out.html"));
    EXPECT_THAT(joe.Read("out.html"), testing::ContainsRegex("HDDeleted\">0<.*HDAdded\">5<"));
    EXPECT_THAT(joe.Read("out.html"), HasSubstr("<title>Differences in lease.txt</title>"));
    EXPECT_THAT(joe.Read("out.html"), HasSubstr("<p>From <b>revision 1.0</b> to <b>the work file</b></p>"));

    // The report is aimed at the document itself, whose text must survive the refusal.
    EXPECT_THAT(joe.DiffFails({"diff", "--html", "lease.txt", "lease.txt"}), HasSubstr("under revision control"));
    EXPECT_EQ(joe.Read("lease.txt"), "Rent: 950\nTerm: one year\n");
    EXPECT_THAT(joe.DiffFails({"diff", "--html", "no/folder.html", "lease.txt"}), HasSubstr("cannot be written"));
}

TEST_F(HistoryVerbs, APageIsComparedAsAPageButPrintedAsText) {
    Share("terms.html", "<html><body><table><tr><td>old</td></tr></table></body></html>\n");
    joe.Write("terms.html", "<html><body><table><tr><td>new</td></tr></table></body></html>\n");
    EXPECT_THAT(joe.Differs({"diff", "terms.html"}), testing::StartsWith("1c1\n< <html>"));
    joe.Differs({"diff", "--html", "out.html", "terms.html"});
    // Table markup shown as source would appear escaped, as &lt;table.
    EXPECT_THAT(joe.Read("out.html"), testing::Not(HasSubstr("&lt;table")));
}

}  // namespace
}  // namespace orvane::test
