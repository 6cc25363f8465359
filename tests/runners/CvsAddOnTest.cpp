// What the add-on decides by itself. Its commands are tested through the library, in tests/orvcore/remote/cvs/.

#include <gmock/gmock.h>

#include "runners/CommandError.h"
#include "runners/cvs/AddOn.h"
#include "runners/cvs/Entries.h"
#include "runners/cvs/LogReader.h"
#include "runners/cvs/StockRoot.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

// The "pass" option is dropped, and "ssh" and "server" both become "ext". A port moves behind the
// host, with no colon before the path. The user may contain an "@", so the host begins after the
// last one: "j@oe@srv" with port 2402 gives "j@oe@srv:2402".
TEST(CvsAddOn, TranslatesConnectionStrings) {
    const std::pair<const char*, const char*> cases[] = {
        {":pserver;pass=:joe@srv:/repo", ":pserver:joe@srv:/repo"},
        {":pserver;port=2402;proxy=gate;pass=:j@oe@srv:/repo", ":pserver;proxy=gate:j@oe@srv:2402/repo"},
        {":pserver;pass=:joe@srv:2402:/repo", ":pserver:joe@srv:2402/repo"},
        {":ssh;pass=:joe@srv:/repo", ":ext:joe@srv:/repo"},
        {":server;pass=:joe@srv:/repo", ":ext:joe@srv:/repo"},
        {":ext:srv:/repo", ":ext:srv:/repo"},
        {":local:Z:/tmp/repo", ":local:/tmp/repo"},
    };
    const TestHome home;
    for (const auto& [ours, stock] : cases) EXPECT_EQ(cvs::StockRoot(ours), stock);
}

TEST(CvsAddOn, RefusesConnectionsThatItCannotServeOrThatRunAProgram) {
    // Besides methods that are not served, these are options that name a program (also in lower
    // case or with blanks around the name), a host or user with a leading dash, which a remote
    // shell would read as an option, a password in the user part, and relative paths.
    for (const char* connection :
         {"", ":sspi;pass=:joe@srv:/repo", ":sserver;pass=:joe@srv:/repo", ":fork:srv:/repo", ":local:repo",
          ":ext;CVS_RSH=evil:srv:/repo", ":ssh; cvs_server =evil;pass=:joe@srv:/repo", ":ext:-oProxyCommand=evil:/repo",
          ":ssh;pass=:-oevil@srv:/repo", ":pserver;pass=:joe:secret@srv:/repo", ":ext:srv:repo"}) {
        EXPECT_THROW(cvs::StockRoot(connection), runners::CommandError) << connection;
    }
}

TEST(CvsAddOn, EveryRunWritesTheErrorFileAnew) {
    const TestHome home;
    cvs::Launcher launcher;
    launcher.SetFiles(home.Path("out"), cvs::ErrorFile);
    EXPECT_NE(launcher.launchCVS({}, {"-d:sspi;pass=:joe@srv:/repo", "-z3", "ver"}), 0);
    EXPECT_THAT(Content(cvs::ErrorFile), testing::HasSubstr("\"sspi\" is not available"));
    // "info" is answered without a root, so the empty "-d" passes here although StockRoot throws
    // on an empty string. The run succeeds, so the message of the run before must be gone.
    EXPECT_EQ(launcher.launchCVS({}, {"-d", "-z3", "info", "pserver"}), 0);
    EXPECT_THAT(Content(home.Path("out")), testing::HasSubstr("port 2401"));
    EXPECT_EQ(Content(cvs::ErrorFile), "");
    EXPECT_NE(cvs::Run("nonsense"), 0);
    EXPECT_NE(Content(cvs::ErrorFile), "");
}

TEST(CvsAddOn, EntriesIncludeTheirLog) {
    const TestHome home;
    Put(home.Path("CVS\\Entries"), "/a/1.1/t//\n/b/-1.2/t/-kb/TB_x\nD/sub////\n");
    Put(home.Path("CVS\\Entries.Log"), "R /a/1.1/t//\nA /c/0/t//\nA D/new////\n");
    // Reading lays the log over the entries: "R" takes out a, "A" adds c and new. Unschedule turns
    // b's -1.2, a pending removal, back into 1.2 and drops c, which revision 0 marks as added.
    // Save must delete the log, or its lines would be applied again.
    cvs::Entries entries(home.Path());
    EXPECT_TRUE(entries.Unschedule("b") && entries.Unschedule("c") && entries.Save());
    EXPECT_EQ(Content(home.Path("CVS\\Entries")), "/b/1.2/t/-kb/TB_x\nD/new////\nD/sub////\n");
    EXPECT_FALSE(files::Exists(home.Path("CVS\\Entries.Log")));
}

TEST(CvsAddOn, ALogMessageMayLookLikeASeparator) {
    constexpr std::string_view Log = R"(
RCS file: /repo/mod/a,v
head: 1.2
locks: strict
	joe: 1.2
symbolic names:
	B_x: 1.1.0.2
keyword substitution: b
description:
about
----------------------------
revision 1.2	locked by: joe;
date: 2004-03-05 07:00:00 -0500;  author: ann;  state: Exp;  lines: +3 -1;  commitid: X;
----------------------------
=============================================================================
----------------------------
revision 1.1
date: 2004/03/04 12:00:00;  author: joe;  state: dead;
branches:  1.1.2;
first
=============================================================================
)";
    const runners::History history = cvs::ReadLog(Log).value();
    ASSERT_EQ(history.revisions.size(), 2U);
    const runners::Revision& head = history.revisions[0];
    // 07:00 at -0500 is 12:00 UTC. The message is a row of dashes and a row of equals signs, and
    // neither may end the revision.
    EXPECT_THAT(head, testing::FieldsAre("1.2", 1'078'488'000, "ann", "", "Exp", testing::EndsWith("=\n"), 3, 1));
    EXPECT_EQ(history.revisions[1].log, "first\n");
    EXPECT_THAT(history.symbols, testing::ElementsAre(testing::FieldsAre("B_x", "1.1.2")));
    EXPECT_TRUE(history.IsBinary());
    // This cut loses the closing row of equals signs. The row inside the message must not stand in
    // for it.
    EXPECT_FALSE(cvs::ReadLog(Log.substr(0, Log.find("first"))));
}

}  // namespace
}  // namespace orvane::test
