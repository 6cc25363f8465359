/*
 * Checks the reports on plain text and XML: how changed lines are refined to words, what the
 * options do to the page, how encodings, failures and a cancelled run are treated, and that
 * engines can run side by side. The marking tests compare the shorthand of the fixture, while
 * tests of the header, the script or the page's end look at the page itself. Options set on the
 * engine replace the earlier ones as a whole and hold until the next call. The XML tests also
 * check the step that breaks a document into lines.
 */
#include <future>
#include <vector>

#include "orvcore/compare/TextlDiffEngine.h"
#include "orvcore/compare/XmlDiffEngine.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "tests/orvcore/compare/ReportTest.h"
#include "tests/support/DiskFault.h"
#include "tests/support/ScriptedUser.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;
using TextReport = ReportTest<TextlDiffEngine>;
using XmlReport = ReportTest<XmlDiffEngine>;

struct Case {
    std::string base, modified, marked;
};

// Both ends are included. The suffix gives lines of the same number a different text, so that they
// can be paired and refined.
std::string NumberedLines(int first, int last, std::string_view suffix = "") {
    std::string text;
    for (int line = first; line <= last; ++line) text += Concat("line ", std::to_string(line), suffix, "\n");
    return text;
}

TEST_F(TextReport, ChangedLinesAreRefinedToTheirWords) {
    // Similar lines are refined, and unlike ones are replaced whole with the line end inside the
    // mark. From 1500 to 1800 just one digit is marked. The two umlauts share their first byte,
    // C3, but the mark takes the whole character, since half of one would be no valid UTF-8. In
    // the case with a dropped line, the second base line is paired with the first modified one, as
    // those two are alike.
    const Case cases[] = {
        {"The tenant pays monthly.\n", "The tenant pays in advance.\n",
         "The tenant pays @[-monthly-]{+in advance+}.\n"},
        {"The landlord shall give notice of ten days.\n", "The tenant shall give notice of two weeks.\n",
         "The @[-landlord -]{+tenant +}shall give notice of [-ten days-]{+two weeks+}.\n"},
        {"Pay 1500 in full.\n", "Pay 1800 in full.\n", "Pay 1@[-5-]{+8+}00 in full.\n"},
        {"Nothing alike\n", "Wholly different text\n", "@[-Nothing alike\n-]{+Wholly different text\n+}"},
        {"no final line end", "no final line feed here", "no final line @[-end-]{+feed here+}\n"},
        {"Dropped altogether\nThe rent is due on Monday.\n", "The rent is due at noon.\nSomething quite new\n",
         "@[-Dropped altogether\n-]The rent is due [-on Monday-]{+at noon+}.\n{+Something quite new\n+}"},
        {"a<b\t&c>\nkept\n", "kept\n", "@[-a&lt;b &amp;c&gt;\n-]kept\n"},
        {"Der K\xC3\xA4ufer zahlt.\n", "Der K\xC3\xB6ufer zahlt.\n", "Der K@[-\xC3\xA4-]{+\xC3\xB6+}ufer zahlt.\n"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Marked(test.base, test.modified), test.marked);
        EXPECT_TRUE(result);
        // All marks of one block of changed lines count as a single change and share one anchor,
        // even where plain words stand between them.
        EXPECT_EQ(engine.ChangeCount(), 1);
    }
}

TEST_F(TextReport, OneWordChangedBetweenTwoRevisionsOfStockRcs) {
    const auto rcs = [&](std::vector<std::string> arguments) {
        arguments.push_back(home.HostPath("lease.txt"));
        const ProcessResult run = RunProgram({.program = "rcs", .arguments = arguments});
        EXPECT_TRUE(run.Succeeded()) << run.errors;
        return run.output;
    };
    for (const char* term : {"monthly", "whenever"}) {
        Put(home.Path("lease.txt"), Concat("Lease\r\nThe tenant pays ", term, " by transfer.\r\n"));
        // The -l option keeps the work file locked for the next round, and the description and
        // message are passed along so that rcs does not ask for them. The two rounds become
        // revisions 1.1 and 1.2.
        rcs({"ci", "-l", "-t-lease", "-mterms"});
    }
    // With -p the revision goes to standard output, where the lambda picks it up, and the work
    // file is left alone.
    EXPECT_EQ(Marked(rcs({"co", "-p1.1"}), rcs({"co", "-p1.2"})),
              "Lease\nThe tenant pays @[-monthly-]{+whenever+} by transfer.\n");
}

TEST_F(TextReport, ALargeBlockIsPairedInOrderUntilAPairIsUnlike) {
    const std::string marked =
        Marked(NumberedLines(1, 2, " old") + "Nothing alike\n" + NumberedLines(4, 21, " old"),
               NumberedLines(1, 2, " new") + "Wholly different\n" + NumberedLines(4, 21, " new"));
    EXPECT_EQ(marked, "line 1 @[-old-]{+new+}\nline 2 [-old-]{+new+}\n[-Nothing alike\n" +
                          NumberedLines(4, 21, " old") + "-]{+Wholly different\n+}{+" + NumberedLines(4, 21, " new") +
                          "+}");
}

TEST_F(TextReport, AVeryLongLineDoesNotShiftTheMarks) {
    const std::string line = std::string(25'000, 'x') + "\n";
    const std::string page = Report(line + "kept\nThe rent is low.\n", line + "kept\nThe rent is high.\n");
    // The long line is replaced before the regular expressions see it. This works just when the
    // report holds it unbroken, so the check also covers that.
    EXPECT_THAT(Marks(ReplaceAll(page, line, "long\n")), "long\nkept\nThe rent is @[-low-]{+high+}.\n");
}

TEST_F(TextReport, ContextKeepsNumberedLinesAroundEachChange) {
    const std::string old = NumberedLines(1, 20);
    const std::string now = NumberedLines(1, 4) + "new\n" + NumberedLines(5, 14) + NumberedLines(16, 20);
    engine.SetOptions({.showLineNumbers = true, .contextLines = 1, .contextOnly = true});
    EXPECT_EQ(Marked(old, now),
              "4:  line 4\n@{+5:  new\n+}5:  line 5\n\n14: line 14\n@[-15: line 15\n-]16: line 16\n\n");
    // The options are replaced as a whole, so the one line of context set above is gone too.
    engine.SetOptions({.showLineNumbers = true, .contextOnly = true});
    EXPECT_EQ(Marked(old, now), "@{+5:  new\n+}\n@[-15: line 15\n-]\n");
}

TEST_F(TextReport, ConflictSectionsAreNamedAndLoseNoLine) {
    const std::string start =
        "@<FONT COLOR=RED><bold>&gt;&gt;&gt;&gt; ---- Start Conflict Section ---- &lt;&lt;&lt;&lt;\n</bold></FONT>"
        "Modified File\n";
    const std::string dashes = std::string(42, '-') + "\n";
    const std::string end =
        "<FONT COLOR=RED><bold>&gt;&gt;&gt;&gt; ----- End Conflict Section ----- &lt;&lt;&lt;&lt;\n</bold></FONT>";
    engine.SetOptions({.showLineNumbers = true});
    // The marker lines give way to headings and are not counted: "ours" is the third line of the
    // file but gets number 2, and "after" is the seventh and gets 4.
    EXPECT_EQ(Marked("top\n", "top\n<<<<<<< mine\nours\n=======\ntheirs\n>>>>>>> 1.2\nafter\n"),
              "1:  top\n" + start + "{+2:  ours\n" + dashes + "3:  theirs\n+}" + end + "{+4:  after\n+}");
    engine.SetOptions({});
    // Here "theirs" is in the base as well. The lines of the section then stand without marks, and
    // marking starts again after it.
    EXPECT_EQ(Marked("theirs\n", "<<<<<<< mine\nours\n=======\ntheirs\n>>>>>>> 1.2\nafter\n"),
              start + "ours\n" + dashes + "theirs\n" + end + "{+after\n+}");
    // A marker without the rest of its section is ordinary text and is shown as an added line.
    EXPECT_EQ(Marked("top\n", "top\nnew\n<<<<<<< mine\n"), "top\n@{+new\n&lt;&lt;&lt;&lt;&lt;&lt;&lt; mine\n+}");
}

TEST_F(TextReport, StylesAndNavigationFollowTheSettings) {
    engine.showNavigation = true;
    // Dropping a and b on either side of the kept line makes two changes. Their ids start at c0,
    // so the last is c1 and the script's count is 2.
    const std::string page = Report("a\nkept\nb\n", "kept\n");
    EXPECT_THAT(page, HasSubstr("</head>\n<body onunload=exit()>\n<form method=\"POST\">"));
    EXPECT_THAT(page, EndsWith("//--></SCRIPT></body>\n</html>\n"));
    EXPECT_THAT(page, HasSubstr(".HDDeleted {  color: #ff0000;background:  #ffffff;text-decoration:line-through}\n"
                                ".HDImgDeleted {  color: #ff0000;background-color: #ff0000}\n"
                                ".HDAdded {  color: #000000;background:  #ffff00;text-decoration:none}\n"));
    EXPECT_THAT(page, HasSubstr(R"(<a name="diff" id="c1">)"));
    EXPECT_THAT(page, HasSubstr("\tvar cnt = 2;\n"));
    // Plain ASCII content needs no declared encoding, so the page has none.
    EXPECT_THAT(page, Not(HasSubstr("charset")));

    engine.SetOptions(
        {.addedStyle = {.fontStyle = FontStyle::Bold, .underline = true, .fontName = "Arial", .fontSize = 9}});
    EXPECT_THAT(Report(),
                HasSubstr("font-weight:bold;text-decoration:underline ; font-family: Arial ; font-size: 9pt;}"));
    // The setting takes the whole style block away, even though the engine still holds a style of
    // its own for added text.
    ProductKey(Hive::User).SetBool("UseDefaultStyle", false);
    EXPECT_THAT(Report(), Not(HasSubstr("<style")));
}

TEST_F(TextReport, ThePageIsOneDocumentThatNamesWhatItCompares) {
    engine.showNavigation = true;
    // The name contains angle brackets, which must be escaped in the title as well as in the
    // heading.
    engine.sides = {"lease <draft>.txt", "revision 1.1", "the work file"};
    const std::string page = Report("a\nkept\n", "kept\nb\n");
    std::size_t at = 0;
    for (const char* tag :
         {"<!DOCTYPE html>\n<html>\n<head>\n", "<title>Differences in lease &lt;draft&gt;.txt</title>\n", "<style",
          "</head>\n<body onunload=exit()>\n<form method=\"POST\">",
          "</form>\n<h1>Differences in lease &lt;draft&gt;.txt</h1>\n",
          "<p>From <b>revision 1.1</b> to <b>the work file</b></p>\n<pre>", R"(<a name="diff" id="c1">)", "<SCRIPT",
          "</SCRIPT></body>\n</html>\n"}) {
        // Searching on from the last find makes the order of the parts count, not just their
        // presence.
        const std::size_t found = page.find(tag, at);
        ASSERT_NE(found, std::string::npos) << tag << " after " << at << " in\n" << page;
        at = found;
    }
}

TEST_F(TextReport, UnicodeIsShownAsDeclaredUtf8ButRawOutputStaysBare) {
    const std::string littleEndian = "\xFF\xFE\xE9\0\n\0"s;
    // The same first line in the other byte order, and then the pair D83D DE00. That is 10000 + 3D
    // * 400 + 200 = 1F600 in hexadecimal, or F0 9F 98 80 in UTF-8.
    const std::string bigEndian = "\xFE\xFF\0\xE9\0\n\xD8\x3D\xDE\0\0\n"s;
    const std::string page = Report(littleEndian, bigEndian);
    EXPECT_THAT(page, StartsWith("<!DOCTYPE html>\n<html>\n<head>"
                                 R"(<meta http-equiv="Content-Type" content="text/html;charset=UTF-8">)"));
    EXPECT_EQ(Marks(page), "\xC3\xA9\n@{+\xF0\x9F\x98\x80\n+}");
    // The same text in UTF-16 and in UTF-8 with a byte order mark is identical, as the texts are
    // compared and not their bytes.
    EXPECT_THAT(Report(littleEndian, "\xEF\xBB\xBF\xC3\xA9\n"), HasSubstr("FILES ARE IDENTICAL"));

    // Raw output is the normal diff format alone, in UTF-8 with no page and no declaration around
    // it.
    engine.rawOutput = true;
    EXPECT_EQ(Report(littleEndian, bigEndian), "1a2\n> \xF0\x9F\x98\x80\n");
    EXPECT_TRUE(result);
}

TEST_F(TextReport, WithoutAReportThePageSaysWhy) {
    const std::string binaryPage = "<html>CANNOT COMPARE!!!<br><br>REASON: FILES CONTAIN BINARY DATA.</html>";
    EXPECT_EQ(Report("a b\n", "a   b\n"), IdenticalPage);
    // This engine counts identical files as no report, so the result is false although a page has
    // been written.
    EXPECT_FALSE(result);
    EXPECT_EQ(Report("a\0\n"s, "b\n"), binaryPage);
    EXPECT_FALSE(result);
    files::Delete(base);
    // A missing file leads to the same page as binary data.
    EXPECT_EQ(Report(), binaryPage);
    EXPECT_FALSE(result);
}

TEST_F(TextReport, AnUnfinishedReportIsNoSuccess) {
    {
        // The fault lasts to the end of this block, because the next step has to write its report
        // again.
        const DiskFault full("report.html");
        Report("a\n", "b\n");
        EXPECT_FALSE(result);
    }
    ScriptedUser user;
    // The run is cancelled at its first progress step, and the page then breaks off before its
    // closing tag.
    user.CancelProgressAt(1);
    const std::string page = Report(NumberedLines(1, 5000), NumberedLines(1, 4999));
    EXPECT_FALSE(result);
    EXPECT_THAT(page, Not(HasSubstr("</html>")));

    // The scripted user is still there, but without a user interface there is no progress to
    // cancel and the report is finished.
    engine.noGui = true;
    EXPECT_THAT(Report(), EndsWith("</html>\n"));
}

TEST_F(TextReport, EnginesOnSeveralThreadsDoNotMeet) {
    // The files are written once here, before any thread starts, and after that they are just
    // read.
    const std::string expected = Report(NumberedLines(1, 2000), NumberedLines(1, 900, " b") + NumberedLines(950, 2100));
    constexpr int Threads = 8;
    std::vector<std::future<std::string>> pages;
    pages.reserve(Threads);
    for (int thread = 0; thread < Threads; ++thread) {
        // Each thread has its own engine and its own report file. The file name is built in the
        // capture, on the calling thread, so the loop variable is not shared.
        pages.push_back(std::async(std::launch::async, [this, own = report + std::to_string(thread)] {
            TextlDiffEngine().CreateReport(base, modified, own);
            return ToLf(Content(own));
        }));
    }
    // Compared with == so that a failure does not print the complete pages.
    for (std::future<std::string>& page : pages) EXPECT_TRUE(page.get() == expected);
}

TEST(XmlLines, EachOpeningTagBeginsALine) {
    // A ">" inside the xml declaration does not end it. Line ends within a tag or text become
    // blanks, but comments and CDATA keep theirs. A NUL ends the document, so "<lost>" is dropped.
    EXPECT_EQ(XmlToLines("<?xml a>b?><a\r\nx='1'><b>one\ntwo</b></a><!-- <c>\n --><d><![CDATA[<\n]]></d>\0<lost>"s),
              "\n<?xml a>b?>\n<a x='1'>\n<b>one two</b>\n</a>\n<!-- <c>\n -->\n<d>\n<![CDATA[<\n]]></d>");
    // A comment that is not closed runs to the end of the text and is kept.
    EXPECT_EQ(XmlToLines("<a><!-- never closed"), "\n<a>\n<!-- never closed");
}

TEST_F(XmlReport, AChangedAttributeIsRefinedAndLayoutIsNoChange) {
    // The tags are the text here, so they appear escaped, and the marks can sit inside an
    // attribute's value.
    EXPECT_EQ(
        Marked(R"(<lease><rent due="monthly" sum="500"/></lease>)", R"(<lease><rent due="never" sum="500"/></lease>)"),
        "\n&lt;lease&gt;\n&lt;rent due=\"@[-monthly-]{+never+}\" sum=\"500\"/&gt;&lt;/lease&gt;\n");
    // The indented form gives the same lines as the compact one. Identical documents are a success
    // here, as for HTML and unlike plain text.
    EXPECT_EQ(Report("<a><b>x</b><c/></a>", "<a>\n  <b>x</b>\n  <c/>\n</a>\n"), IdenticalPage);
    EXPECT_TRUE(result);

    files::Delete(base);
    // The report of the step above has to go first, or its page would hide whether a new one was
    // written. With a file missing, this engine writes no page at all.
    files::Delete(report);
    Report();
    EXPECT_FALSE(result);
    EXPECT_FALSE(files::Exists(report));
}

}  // namespace
}  // namespace orvane::test
