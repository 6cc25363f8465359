/*
 * Checks the HTML side of the comparison: the normaliser that lays a page out by its tags, the
 * reports PimbrelEngine writes on two pages or frame sets, and the charset declaration put into a
 * finished report. Most cases go through the fixture, which puts two texts on disk, lets the
 * engine write its page and reduces that page to short marks compared as strings. The frame cases
 * read the addresses out of the report and open the nested reports they lead to. Within one test
 * the files, the engine and its settings stay, so a later call works on what an earlier one left.
 */
#include <filesystem>
#include <vector>

#include <sys/stat.h>

#include "orvcore/compare/HtmlNormaliser.h"
#include "orvcore/compare/PimbrelEngine.h"
#include "orvcore/compare/report/Charset.h"
#include "orvcore/compare/report/SegmentWriters.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Registry.h"
#include "platform/TempFiles.h"
#include "platform/Url.h"
#include "tests/orvcore/compare/ReportTest.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;

struct Case {
    // Expected is the body in shorthand in the marking tests, but just the reason in the test of
    // refusals.
    std::string base, modified, expected;
};

class HtmlReport : public ReportTest<PimbrelEngine> {
protected:
    static std::string Page(std::string_view body) { return Concat("<html><body>", body, "</body></html>"); }

    /// The marked body of the report on two bodies, without its line ends.
    std::string MarkedBody(std::string_view baseBody, std::string_view modifiedBody) {
        std::string marked = Marked(Page(baseBody), Page(modifiedBody));
        // Line ends must go first: "</body></html>" is matched as one string and would be missed
        // if a line end still stood between the two tags.
        for (const char* frame : {"\n", "<body>", "</body></html>"}) marked = ReplaceAll(marked, frame, "");
        return marked;
    }

    // Sources go in exactly as given, so a case chooses its own quotes or none at all.
    static std::string FrameSet(const std::vector<std::string>& sources) {
        std::string page = "<html><frameset>\n";
        for (const std::string& source : sources) page += "<FRAME name=x SRC=" + source + ">\n";
        return page + "</frameset></html>\n";
    }

    /// The address of each frame of a report.
    static std::vector<std::string> Frames(const std::string& page) {
        // The pattern wants upper-case SRC and double quotes. A bare source from FrameSet that the
        // report left alone would therefore be missing from the result and show up in its size.
        const std::regex source("SRC=\"([^\"]*)\"");
        return {std::sregex_token_iterator(page.begin(), page.end(), source, 1), std::sregex_token_iterator()};
    }

    // Just the scheme is taken off here; percent escapes in the address are not undone.
    static std::string Open(const std::string& url) {
        return ToLf(Content(FromHostPath(ReplaceAll(url, "file://", ""))));
    }
};

TEST(HtmlNormaliser, PutsOneTagOnALine) {
    // Block tags such as p, div and pre get a line of their own, while a and b stay within the
    // text. Comments and scripts vanish, but a conditional comment is kept. A "</script>" inside a
    // quoted string does not end the script, and a NUL ends the text, which is why that input
    // needs the s suffix. The last tag is never closed: after 3 + 29,999 = 30,002 characters the
    // rest counts as text again, and the tag shrinks to "<a>".
    const std::pair<std::string, std::string> cases[] = {
        {"<P Class=X>one \r\n\t two<BR/>", "\n<p Class=X>\none two\n<br/>\n"},
        {"see <A\n  HREF='X.htm' onClick=\"f()\">this</A> too", "see <a href='x.htm' >this</a> too"},
        // A handler reaches to the next blank: the blanks around it stay, and so does the rest of a value with one.
        {"<a onMouseOver=f() href=x><a href=x onclick=\"go(1, 2)\">", "<a  href=x><a href=x  2)\">"},
        {"<div ID=A onblur=f()><body onload=f() ID=B><p onclick=f()>",
         "\n<div ID=A >\n<body  id=b>\n<p onclick=f()>\n"},
        {"<pre>a  <B>b</B>\n c</pre>d  e", "\n<pre>a  <b>b</b>\n c\n</pre>\nd e"},
        {"a <!-- <b> --> b<!-->c<!--[if IE]>", "a bc\n<!--[if IE]>\n"},
        {"a<script>write('</script>'); if (i<1) x()</SCRIPT>b", "ab"},
        {"a<script>say(\"it's\")</script>b<script>x()</script>c", "abc"},
        {"1 < 2 \xFF\0lost"s, "1 &lt; 2 \xFF"},
        {"<a " + std::string(29'999, 'x') + "text", "<a>text"},
    };
    for (const auto& [html, text] : cases) EXPECT_EQ(NormaliseHtml(html, false).text, text);
}

TEST_F(HtmlReport, ChangesAreMarkedInThePageItself) {
    // Tags come from the modified page, and a tag that alone has changed gets no mark, as the new
    // href and font colour show. Two added cells give two anchors, because the unmarked cell tags
    // between them part the change. A title cannot hold marks, so a note stands there instead. An
    // entity counts as one word: "&amp;" is replaced as a whole and not letter by letter.
    const Case cases[] = {
        {"<table><tr><td>Rent is low</td></tr></table>", "<table><tr><td>Rent is high</td></tr></table>",
         "<table><tr><td>Rent is @[-low-]{+high+}</td></tr></table>"},
        {"<table></table>", "<table><tr><td>a</td><td>b</td></tr></table>",
         "<table><tr><td>@{+a+}</td><td>@{+b+}</td></tr></table>"},
        {"<p>Go to <a href=x>the old shop</a></p>", "<p>Go to <a href=y>our new store</a></p>",
         "<p>Go to <a href=y>@[-the old shop-]{+our new store+}</p>"},
        {"<font color=red>same</font><p>pay now", "<font color=blue>same</font><p>pay later",
         "<font color=blue>same</font><p>pay @[-now-]{+later+}"},
        {"<title>Old</title><p>pay now", "<title>New</title><p>pay later",
         "<title> [Title Changes - See source mode]  [Title Changes - See source mode] </title><p>pay "
         "@[-now-]{+later+}"},
        {"<style>p{top:0}</style><p>pay now", "<style>b{left:1}</style><p>pay later",
         "<style>b{left:1}</style><p>pay @[-now-]{+later+}"},
        {"<p>Smith &amp; Sons</p>", "<p>Smith &lt; Sons</p>", "<p>Smith @[-&amp;-]{+&lt;+} Sons</p>"},
    };
    for (const Case& test : cases) EXPECT_EQ(MarkedBody(test.base, test.modified), test.expected);
}

TEST_F(HtmlReport, ChangedWordsAreNeverPassedOffAsFormat) {
    // These are texts where a changed word stands next to a changed tag or a stray "<". In the
    // last one "the whole estate" is the same on both sides, yet it follows a changed word and a
    // changed link. The old run is therefore shown complete with its old link, and then the new
    // run with the new link.
    const Case cases[] = {
        {"<p><br></p>", "<p>no refund</p>", "<p>@<br>{+no refund+}</p>"},
        {"<p class=first>pay now</p>", "<p class=other>pay later</p>", "<p class=other>pay @[-now-]{+later+}</p>"},
        {"<pre>pay now\n</pre>", "<pre>pay later\n</pre>", "<pre>pay @[-now-]{+later+}</pre>"},
        {"<p>if a < b pay now</p>", "<p>if a < b pay later</p>", "<p>if a &lt; b pay @[-now-]{+later+}</p>"},
        {"<p>Buy <a href=x>the whole estate</a></p>", "<p>Sell <a href=y>the whole estate</a></p>",
         "<p>@[-Buy -]<a href=x>[-the whole estate-]{+Sell +}<a href=y>{+the whole estate+}</p>"},
    };
    for (const Case& test : cases) EXPECT_EQ(MarkedBody(test.base, test.modified), test.expected);
}

TEST_F(HtmlReport, WhatNoReaderSeesIsNoChange) {
    // The two pages differ in script, comments, handler and white space, and none of these may
    // count.
    EXPECT_EQ(Report(Page("<script>a()</script><p>x</p> <!-- one --><a href=y onclick=\"a()\">z</a>"),
                     Page("<script>b()</script>\n<p>\n x</p><a href=y onClick=b()>z</a><!-- two -->")),
              IdenticalPage);
    // An identical pair is a success for this engine, while the text engine returns false with the
    // very same page.
    EXPECT_TRUE(result);
    EXPECT_THAT(Report(Page("<font color=red>x</font>"), Page("<font color=blue>x</font>")),
                HasSubstr("Contents of files differ only in format or style."));
    EXPECT_TRUE(result);
}

TEST_F(HtmlReport, RefusesWhatItCannotCompare) {
    // The second page has five tags (p, /p, b, /b, i) and is refused as no HTML. The fragment test
    // further down starts from six tags and is accepted.
    const Case cases[] = {
        {"", Page("x"), "ONE OF THE FILES IS EMPTY."},
        {Page("x"), "<p>only</p><b>five</b><i>tags", "FILES ARE NOT IN HTML FORMAT."},
        {FrameSet({"a", "b", "c"}), FrameSet({"a", "b"}), "DIFFERENT NUMBER OF FRAMES."},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Report(test.base, test.modified), "CANNOT COMPARE!!!<br><br>REASON: " + test.expected);
        EXPECT_FALSE(result);
    }
    // The same path on both sides is refused even though the file has content. The report still
    // holds the page of the last case above, so the check on its end also shows that it was
    // written anew.
    EXPECT_FALSE(PimbrelEngine().CreateReport(base, base, report));
    EXPECT_THAT(Content(report), EndsWith("AN ATTEMPT TO COMPARE A FILE TO ITSELF ."));
}

TEST_F(HtmlReport, WhatTheReportAddsGoesIntoThePagesOwnHeadAndBody) {
    engine.showNavigation = true;
    // The heading takes the first entry as the document's name and the other two as the older and
    // the newer side.
    engine.sides = {"terms.html", "revision 1.0", "revision 1.1"};
    const std::string page =
        Report("<html><head><title>Terms</title></head><body bgcolor=white><p>pay now</p></body></html>",
               "<html><head><title>Terms</title></head><body bgcolor=white><p>pay later</p></body></html>");
    // Each search starts where the last tag was found, so the tags must stand in this order and
    // not merely occur. The style goes right behind the page's own head tag, and the body tag
    // keeps its colour and gains the unload handler.
    std::size_t at = 0;
    for (const char* tag :
         {"<html>", "<head><style", "</style>", "<title>\nTerms\n</title>\n</head>",
          "<body bgcolor=white onunload=exit()>", "<form method=\"POST\">",
          "<h1>Differences in terms.html</h1>\n<p>From <b>revision 1.0</b> to <b>revision 1.1</b></p>",
          R"(<a name="diff" id="c0">)", "<SCRIPT", "</SCRIPT></body>", "</html>"}) {
        const std::size_t found = page.find(tag, at);
        // The loop has to stop at a missing tag, as npos would otherwise become the start of the
        // next search and make every later tag fail too.
        ASSERT_NE(found, std::string::npos) << tag << " after " << at << " in\n" << page;
        at = found;
    }
}

TEST_F(HtmlReport, FragmentsAreWrappedAndDataIslandsGoLast) {
    // Six tags are enough for the text to be taken as HTML although it has no html or body tag.
    const std::string tags = "<p></p><b></b><i></i>";
    // The island changes from 1 to 2 without a mark, and just the modified one is copied, behind
    // the closing html tag.
    const std::string marked = Marked(tags + "<xml>1</xml>pay now<br>", tags + "<XML>2</XML>pay later<br>");
    EXPECT_THAT(Content(report), StartsWith("<html><head><style"));
    EXPECT_THAT(marked, StartsWith("\n<p>"));
    EXPECT_THAT(marked, EndsWith("pay @[-now-]{+later+}\n<br>\n</html>\n<XML>2</XML>"));
}

TEST_F(HtmlReport, ImagesAreFoundBesideTheirOwnDocument) {
    const std::string old = Page("<p><img src=\"pics/a.gif\"></p>");
    // The backslash must come out as a slash, and the folder "new #1" as "new%20%231", since a
    // bare "#" would start a fragment in the address.
    const std::string now = Page("<p><img SRC=pics\\b.gif></p>");
    EXPECT_THAT(Marked(old, now), HasSubstr(Concat("@<span class=\"HDImgDeleted\"><img src=\"file://",
                                                   home.HostPath("old"), "/pics/a.gif\"> </span>\n<img SRC=\"file://",
                                                   home.HostPath(), "/new%20%231/pics/b.gif\">")));
    // With this setting off, the same two files give a report whose image sources are left
    // relative.
    ProductKey(Hive::User).SetBool("AddAbsPath", false);
    EXPECT_THAT(Report(), Not(HasSubstr("file://")));

    // A relative source replaces the page's name in the address. With a host alone there is no
    // name to replace, and the "src=x" inside the quoted alt text must not be taken for the
    // attribute.
    EXPECT_EQ(RewriteImage("http://host/a/page.htm", "<img src='b.gif'>"), "<img src=\"http://host/a/b.gif\">");
    EXPECT_EQ(RewriteImage("http://host", "<img alt='src=x' src=/b.gif>"),
              "<img alt='src=x' src=\"http://host/b.gif\">");
    // An absolute source, a tag without one and an unclosed quote all come back unchanged.
    for (const char* tag : {"<img src='http://other/b.gif'>", "<img>", "<img src='open>"}) {
        EXPECT_EQ(RewriteImage(base, tag), tag);
    }
}

TEST_F(HtmlReport, EachFrameShowsTheReportOnItsPages) {
    // The frame set is the same on both sides, so the difference lies solely in the framed page,
    // which is looked up beside each document.
    Put(home.Path("old\\main_1.htm"), Page("pay now"));
    Put(home.Path("new #1\\main_1.htm"), Page("pay later"));
    const std::string frameSet = FrameSet({"'http://host/menu.htm'", "main_1.htm"});
    const std::vector<std::string> frames = Frames(Report(frameSet, frameSet));
    EXPECT_TRUE(result);
    ASSERT_EQ(frames.size(), 2u);
    // The web address passes through with just its quotes changed; the local page is replaced by
    // the address of a nested report.
    EXPECT_EQ(frames[0], "http://host/menu.htm");
    EXPECT_THAT(frames[1], EndsWith(".html"));
    EXPECT_THAT(Marks(Open(frames[1])), HasSubstr("pay @[-now-]{+later+}"));
}

TEST_F(HtmlReport, FrameSetsThatNameEachOtherAreEnteredOnce) {
    for (const std::string folder : {"old", "new #1"}) {
        Put(home.Path(folder + "\\other"), FrameSet({"./document", "OTHER"}));
        // The document names itself by a detour, and names the other set twice in different
        // spellings, while that set names both in turn. Following each name blindly would not end.
        Put(home.Path(folder + "\\document"), FrameSet({"\"sub/../document\"", "other", "./other"}));
    }
    const std::vector<std::string> frames = Frames(Report());
    EXPECT_TRUE(result);
    ASSERT_EQ(frames.size(), 3u);
    // A frame that leads back to the document already being compared shows the modified file
    // itself.
    EXPECT_EQ(frames[0], FileUrl(modified));
    // Two spellings of one file share one nested report, so a single file is left in the temporary
    // folder.
    EXPECT_EQ(frames[1], frames[2]);
    EXPECT_THAT(Frames(Open(frames[1])), ::testing::ElementsAre(FileUrl(modified), EndsWith("/other")));
    EXPECT_EQ(files::Find(GetSystemTempFolder(), "*").size(), 1u);
}

TEST_F(HtmlReport, NoFrameSourceMakesTheComparisonEndless) {
    for (const std::string folder : {"old", "new #1"}) {
        Put(home.Path(folder + "\\document"), FrameSet({"link/document", "pipe"}));
        // The link points to its own folder, so "link/document" is the document again under a
        // longer path, and "link/link/document" would be too.
        std::filesystem::create_directory_symlink(".", OnHost(home.Path(folder + "\\link")));
        // Opening a pipe that has no writer blocks the reader, so the comparison must not try to
        // read it.
        ASSERT_EQ(::mkfifo(OnHost(home.Path(folder + "\\pipe")).c_str(), S_IRWXU), 0);
    }
    const std::vector<std::string> frames = Frames(Report());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_THAT(frames[0], EndsWith("/link/document"));
    // The pipe is reported as an empty file instead of being waited for.
    EXPECT_THAT(Open(frames[1]), EndsWith("ONE OF THE FILES IS EMPTY."));
}

TEST(Charset, IsDeclaredWithoutTouchingTheDocument) {
    const std::string meta = R"(<meta http-equiv="Content-Type" content="text/html;charset=UTF-8">)";
    // The 1024 blanks push the declaration beyond the first 1024 bytes, where browsers look for
    // it. That report gets a byte order mark in front as well as the corrected declaration.
    const std::string padding(1024, ' ');
    // A missing declaration goes right behind the head tag, or in a new head behind the html tag.
    // An existing one is changed in place, and the word charset in the body text is left alone.
    const std::pair<std::string, std::string> cases[] = {
        {"<head><body id=a>the charset \"x\"", "<head>" + meta + "<body id=a>the charset \"x\""},
        {"<html lang=de><body>", "<html lang=de><head>" + meta + "</head><body>"},
        {"<meta content=\"text/html; CHARSET=utf-16\">", "<meta content=\"text/html; CHARSET=UTF-8\">"},
        {padding + "<meta charset=\"utf-16\">", "\xEF\xBB\xBF" + padding + "<meta charset=\"UTF-8\">"},
    };
    for (const auto& [report, fixed] : cases) EXPECT_EQ(FixCharset(report), fixed);
}

}  // namespace
}  // namespace orvane::test
