/*
 * Two HTML pages are checked against a sandbox repository: the breakdown that credits each passage
 * of a file to its author, and the report on which archives can be opened. The tests compare
 * pieces of literal markup, so escaping, row colours and the choice of columns are all fixed here.
 * Each writer is also expected to return false when the target folder does not exist. The access
 * report runs after root has been given up, and its page is read only when that step is over.
 */
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using testing::Not;

using Breakdown = TwoWorkstations;

TEST_F(Breakdown, CreditsEachPassageToItsAuthor) {
    ann.Add("R&D.txt", "a: one\r\nb\r\n");
    joe.CheckIn("R&D.txt", "a: one\r\nb\r\nä<>\t\"c\"\r\n\td\r\n");
    ASSERT_TRUE(joe.Open("R&D.txt").Annotate("C:\\page.htm", "1.1", {.author = true, .revision = true}));

    const std::string page = Content("C:\\page.htm");
    EXPECT_THAT(page, HasSubstr("R&amp;D.txt (1.1) - Revision Breakdown</Title>"));
    EXPECT_THAT(page, Not(HasSubstr("<b>Date</b>")));
    // Neighbouring lines of one author share a row. Tabs run to stops of four columns: after
    // "ä<>", three columns wide, the tab becomes one blank, while at the start of a line it
    // becomes four. So ä counts as one column, although it takes two bytes in UTF-8.
    EXPECT_THAT(page, HasSubstr("<tr bgColor=\"#FFFFFF\" align=left valign=top>"
                                "<td bgColor=\"#FFFFF1\"><b>ann</b></td>\n<td bgColor=\"#FFFFF1\"><b>1.0</b></td>\n"
                                "<td>\na: one\n<br>\nb\n<br>\n</td>\n</tr>"
                                "<tr bgColor=\"#D7DEEE\" align=left valign=top>"
                                "<td bgColor=\"#D7DEE1\"><b>joe</b></td>\n<td bgColor=\"#D7DEE1\"><b>1.1</b></td>\n"
                                "<td>\nä&lt;&gt;&nbsp;&quot;c&quot;\n<br>\n&nbsp;&nbsp;&nbsp;&nbsp;d\n<br>\n</td>\n"));
    EXPECT_FALSE(joe.Open("R&D.txt").Annotate("C:\\no\\folder.htm", "1.1", {}));
}

TEST_F(Breakdown, TheFirstLineDecidesTheColumnsAndTheirValuesAreText) {
    // The first field of the first line is empty, which drops that column for the whole page, so
    // "ann" on the second line is not shown. The second field is filled, and its value comes out
    // trimmed and escaped.
    Put("C:\\annotated", ":  <i>::one\nann:1.1:today:two\n");
    ASSERT_TRUE(ann.Open("plan.txt").SaveHtmlRev("C:\\annotated", "C:\\page.htm", "1.1"));
    EXPECT_THAT(Content("C:\\page.htm"), HasSubstr("<b>&lt;i&gt;</b>"));
    EXPECT_THAT(Content("C:\\page.htm"), Not(HasSubstr(">ann<")));
}

/// Root may open anything, so it hands the sandbox to a user who may not, and becomes that user.
void GiveUpPrivileges(const Sandbox& sandbox) {
    constexpr int Nobody = 65534;
    if (geteuid() != 0) return;
    Command handOver;
    handOver.program = "chown";
    handOver.arguments = {"-R", std::to_string(Nobody), sandbox.HostPath()};
    // The files must change hands before setuid, because an ordinary user may not give files away
    // and the process cannot become root again.
    ASSERT_TRUE(RunProgram(handOver).Succeeded());
    ASSERT_EQ(setuid(Nobody), 0);
}

using AccessReport = TwoWorkstations;

TEST_F(AccessReport, TriesEachFileAndLeavesItAsItWas) {
    ann.Add("plan.txt", "one\r\n");
    const auto host = [&](std::string_view name) { return OnHost(repository.Archive(name)); };
    Put(Archive("broken.txt"), "no archive");
    Put(repository.Archive("a&b.secret"), "");
    files::CreateDirectory(repository.Archive("closed"));
    // The link leads back to its own folder. A walk that followed it would list the same entries
    // again under /loop/, so the report may name it but not enter it.
    ASSERT_EQ(symlink(".", host("loop").c_str()), 0);
    chmod(host("a&b.secret").c_str(), S_IWUSR);
    chmod(host("closed").c_str(), S_IRUSR | S_IXUSR);

    Meanwhile([&] {
        GiveUpPrivileges(repository);
        EXPECT_FALSE(RCSFile::CreateDirPermitionsReport(repository.Archive(), "C:\\no\\folder.htm", "Docs"));
        EXPECT_TRUE(RCSFile::CreateDirPermitionsReport(repository.Archive(), repository.Path("access.htm"), "<Docs>"));
    });
    // Cell borders become blanks, so a row can be matched as "/plan.txt,v + +". The file
    // broken.txt fails the first test although it may be read, because it holds no archive.
    const std::string page = ReplaceAll(Content(repository.Path("access.htm")), "</TD><TD align=center>", " ");
    for (const char* expected : {"<h2>&lt;Docs&gt; - Server Access Report</h2>", "/plan.txt,v + +", "/broken.txt,v - +",
                                 "/a&amp;b.secret - -", "/closed + -", "/loop + +"}) {
        EXPECT_THAT(page, HasSubstr(expected));
    }
    EXPECT_THAT(page, Not(HasSubstr("/loop/")));
    EXPECT_TRUE(files::IsReadOnly(Archive("plan.txt")));
}

}  // namespace
}  // namespace orvane::test
