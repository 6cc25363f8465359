/*
 * Drives the FTP client against a test server and compares what it reports with the files on the
 * server's side. The fixture supplies both but does not log in, so a test calls Connect before it
 * transfers anything. The listing test needs no server: it hands text straight to the parser.
 */
#include "platform/net/FtpClient.h"

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "platform/Trace.h"
#include "tests/support/FtpServer.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

class FtpClients : public testing::Test {
protected:
    FtpConnectResult Connect(const std::string& password = FtpServer::Password) {
        return client.Connect({server.Host(), "writer", password, ""});
    }

    TestHome home;
    FtpServer server;
    FtpClient client;
};

TEST_F(FtpClients, OneConnectionCarriesOddNamesAndBytes) {
    // These names would change meaning as a wildcard, an option or part of a URL, where %41 is
    // "A". The bytes hold a line end that a text transfer could alter and a zero, hence the
    // explicit length of 5.
    const std::string folder = "a [b]*;type=a", name = "-x %41 #é.txt", bytes("a\r\n\0\n", 5);
    Put(R"(C:\up)", bytes);
    ASSERT_EQ(Connect(), FtpConnectResult::Connected);
    ASSERT_TRUE(client.MkDir(folder) && client.ChDir(folder));
    ASSERT_TRUE(client.Send(R"(C:\up)", "first") && client.Rename("first", name));
    EXPECT_EQ(Content(server.Path(folder + "/" + name)), bytes);

    EXPECT_EQ(client.List().value().at(0).name, name);
    EXPECT_TRUE(client.ChDir("..") && client.List().value().at(0).isFolder);
    EXPECT_TRUE(client.Receive(folder + "/" + name, R"(C:\down)"));
    // A single login shows that all steps so far shared one connection.
    EXPECT_EQ(server.Count("USER"), 1);

    EXPECT_FALSE(client.Receive("missing", R"(C:\down)"));
    EXPECT_EQ(Content(R"(C:\down)"), bytes);
    EXPECT_FALSE(client.ChDir("missing"));
    EXPECT_EQ(client.CurrentFolder(), "/");
}

TEST_F(FtpClients, ALineBreakInANameSendsNoSecondCommand) {
    Put(server.Path("precious"), "x");
    Put(R"(C:\up)", "x");
    ASSERT_EQ(Connect(), FtpConnectResult::Connected);
    const std::string name = "a\r\nDELE precious";
    // Each call must return false for the next one to run, so all three are tried when the test
    // passes.
    EXPECT_FALSE(client.MkDir(name) || client.Send(R"(C:\up)", name) || client.Rename("precious", name));
    EXPECT_TRUE(files::Exists(server.Path("precious")));
}

TEST_F(FtpClients, FailuresNameTheirStageAndTheTraceHoldsNoPassword) {
    SetFunctionTraceFile(R"(C:\trace)");
    EXPECT_EQ(Connect("guessed"), FtpConnectResult::LoginRefused);
    SetFunctionTraceFile("");
    // The masked line proves that the login was traced at all; without it, an empty trace would
    // pass too.
    EXPECT_THAT(Content(R"(C:\trace)"), testing::AllOf(HasSubstr("PASS *"), Not(HasSubstr("guessed"))));

    server.Stop();
    EXPECT_EQ(Connect(), FtpConnectResult::NoConnection);
    EXPECT_FALSE(client.List());
}

TEST(FtpListings, BothFormsAreReadToTheMinute) {
    // Times without a year are read against 2004/01/02: Jan 02 falls in 2004, but Dec 31 would
    // still lie ahead, so it becomes 2003. 12:07AM is 00:07, and the second line has no group
    // column.
    const struct {
        const char *line, *name;
        CivilTime modified;
        bool isFolder;
    } cases[] = {
        {"-rw-r--r--   1 may  staff  12 Jan 02 10:15 a  b.ORV", "a  b.ORV", {2004, 1, 2, 10, 15}, false},
        {"-rw-r--r--   1 ftp  12 Dec 31 23:59 last year", "last year", {2003, 12, 31, 23, 59}, false},
        {"drwxr-xr-x   2 0 0 4096 Mar  5  1999 old", "old", {1999, 3, 5}, true},
        {"lrwxrwxrwx   1 0 0 1 Mar  5  1999 link -> x", "link", {1999, 3, 5}, false},
        {"03-05-04  12:07AM       <DIR>          My Docs", "My Docs", {2004, 3, 5, 0, 7}, true},
        {"03-05-1999  01:07PM     12 b.txt", "b.txt", {1999, 3, 5, 13, 7}, false},
    };
    for (const auto& c : cases) {
        const auto entries =
            ParseFtpListing(std::string("total 1\r\n") + c.line + "\r\n", DateStrToCtime("2004/01/02"));
        // The "total 1" line must yield no entry, and entries[0] below needs exactly this one.
        ASSERT_EQ(entries.size(), 1U) << c.line;
        EXPECT_EQ(entries[0].name, c.name);
        EXPECT_EQ(entries[0].modified, c.modified) << c.line;
        EXPECT_EQ(entries[0].isFolder, c.isFolder) << c.line;
    }
}

}  // namespace
}  // namespace orvane::test
