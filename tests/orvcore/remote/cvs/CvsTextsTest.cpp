// Paths, connection strings, CVS's output and server definitions: all that needs no server.

#include <gmock/gmock.h>

#include "orvcore/remote/cvs/CvsOutput.h"
#include "orvcore/remote/cvs/CvsServerDef.h"
#include "platform/Files.h"
#include "platform/Scramble.h"
#include "tests/support/CvsRepository.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using testing::FieldsAre;
using testing::HasSubstr;
using testing::Not;
using Mode = CvsUtils::ServerMode;

// CvsTexts gives each test a TestHome of its own. The readers under test take a path, not text, so
// CVS's output is first written to a file there.
class CvsTexts : public testing::Test {
protected:
    // The name is the same at every call: a second call replaces the text of the first, so a test
    // must finish with one text before it asks for the next.
    std::string FileWith(std::string_view text) {
        Put(home.Path("file"), text);
        return home.Path("file");
    }

    TestHome home;
};

TEST_F(CvsTexts, ConnectionStringsFollowTheAccessMethod) {
    // The login appears in the first two forms only; Ext leaves it out, and Local leaves out host
    // and options too. The password is never part of the text: "pass=" stays empty although
    // SetLogin was given one.
    const std::pair<Mode, const char*> cases[] = {
        {Mode::Pserver, ":pserver;port=1;pass=:joe@srv:/repo"},
        {Mode::Rsh, ":server;port=1;pass=:joe@srv:/repo"},
        {Mode::Ext, ":ext;port=1:srv:/repo"},
        {Mode::Local, ":local:/repo"},
        {Mode::NotSet, ""},
    };
    for (const auto& [mode, text] : cases) {
        CvsUtils connection;
        connection.Init(mode, "srv", "/repo", "mod");
        connection.SetOptions("port=1");
        connection.SetLogin("joe", "secret");
        EXPECT_EQ(connection.CvsRoot().text, text);
    }
}

TEST_F(CvsTexts, FoldersOfCvsItselfHoldNoDocuments) {
    EXPECT_FALSE(CvsUtils::ValidFileName(R"(C:\w\CVS\Entries)"));
    EXPECT_FALSE(CvsUtils::ValidFileName(R"(C:\w\a\cvs\base\f.txt)"));
    // The whole folder name must be CVS, in any letter case; a name that merely begins with these
    // letters is an ordinary folder.
    EXPECT_TRUE(CvsUtils::ValidFileName(R"(C:\w\cvsfiles\f.txt)"));
    EXPECT_FALSE(CvsUtils::ValidRepositoryDirName("CVSROOT"));
    EXPECT_FALSE(CvsUtils::ValidRepositoryDirName("x.CVS.ADM"));
    EXPECT_TRUE(CvsUtils::ValidRepositoryDirName(""));
}

TEST_F(CvsTexts, TheErrorTextIsTheBeginningOfTheErrorFile) {
    // This must come before the file is written: with no error file there is only the fallback
    // text, without the prefix.
    EXPECT_EQ(CvsUtils::GetLastError(), "Unknown error");
    Put("C:\\cvserr.log", std::string(3000, 'x'));
    EXPECT_EQ(CvsUtils::GetLastError(), "CVS Error: " + std::string(1024, 'x'));
}

TEST_F(CvsTexts, DatesAndTagsAreRead) {
    EXPECT_EQ(ParseCvsDate("Fri Mar  5 12:00:00 2004"), 1'078'488'000);
    // 07:00 at five hours behind UTC is 12:00 UTC, so both notations give the same second. Text
    // that is no date gives 0 instead of an error.
    EXPECT_EQ(ParseStandardCvsDate("2004-03-05 07:00:00 -0500"), 1'078'488'000);
    EXPECT_EQ(ParseCvsDate("dummy timestamp"), 0);
    for (const auto& [tag, revision] : {std::pair{"1.2.0.4", "1.2"}, {"1.3", "1.3"}, {"1.0.2", "1"}, {"", ""}}) {
        EXPECT_EQ(ParseCvsLogRev(tag), revision);
    }
}

TEST_F(CvsTexts, ALogGivesOneRecordForEachFile) {
    const std::string end = std::string(77, '=') + "\n";
    // The text holds the awkward cases: a stray line before the first record, an empty line inside
    // a description, a lock on the revision line, a message that itself begins with "revision",
    // and a last record that is cut off.
    const std::string file = FileWith(
        "? stray\n\nRCS file: /r/m/a,v\nWorking file: a\nhead: 1.9\nsymbolic names:\n\tB_x: 1.4.0.2\n"
        "keyword substitution: b\ndescription:\none\n\ntwo\n" +
        end +
        "RCS file: /r/m/s/b,v\nWorking file: s/b\nhead: 1.3\nsymbolic names:\nkeyword substitution: kv\ndescription:\n"
        "----------------------------\nrevision 1.2\tlocked by: joe;\ndate: 2004/03/05 12:00:00;  author: ann;  state: "
        "Exp;\n"
        "revision 7 of the plan\n" +
        end + "RCS file: /r/m/cut,v\n");

    CvsLogReader log(file);
    EXPECT_THAT(log.GetLogData("B_x", 77, "C:\\w").value(),
                FieldsAre(HeadInfo{.revision = "1.4", .time = 77}, true, "one\ntwo\n", "C:\\w", "a"));
    // Without the tag the record's own revision block counts: 1.2, not the head 1.3, and with the
    // block's date in place of 77. The folder of the working file moves into the path, "s/b"
    // becoming C:\w\s and b.
    EXPECT_THAT(log.GetLogData("B_x", 77, "C:\\w").value(),
                FieldsAre(HeadInfo{"1.2", 1'078'488'000, "ann", "", "Exp"}, false, "", "C:\\w\\s", "b"));
    EXPECT_FALSE(log.GetLogData("B_x", 77, "C:\\w"));

    // A reader moves forward one record per call and has used up the file, so the search by name
    // needs a new one. Its second call therefore meets s/b, where B_x is unknown and the revision
    // stays empty.
    CvsLogReader byName(file);
    EXPECT_EQ(byName.GetBranchAnchorRevInfo("B_x").value().revision, "1.4");
    EXPECT_THAT(byName.ParseRevisionByName("B_x").value(), FieldsAre("/r/m/s/b,v", ""));
    EXPECT_EQ(ParseLockLog(file), "joe");
}

TEST_F(CvsTexts, ARecordWithoutAWorkingFileKeepsItsBranchToItself) {
    const CvsRepository server(Mode::Local);
    Put(server.Path("source\\a.txt"), "a\n");
    Put(server.Path("source\\b.txt"), "b\n");
    server.Stock({"import", "-mImported", "mod", "vendor", "start"}, server.Path("source"));
    server.Stock({"rtag", "-b", "-r", "1.1", "B_x", "mod/a.txt"});
    server.Stock({"checkout", "mod"});
    // A record of the repository's own names has no work file; the next one has.
    const std::string log =
        server.Stock({"rlog", "-h", "mod/a.txt"}) + server.Stock({"log", "-h", "b.txt"}, server.Path("mod"));
    // These two checks make sure that the stock program really printed the mixture that the test
    // is about.
    ASSERT_THAT(log, HasSubstr("Working file: b.txt"));
    ASSERT_THAT(log, Not(HasSubstr("Working file: a.txt")));

    CvsLogReader reader(FileWith(log));
    EXPECT_THAT(reader.GetLogData("B_x", 77, "C:\\w").value(),
                FieldsAre(HeadInfo{.revision = "1.1", .time = 77}, false, "", "", ""));
    // The second record must start from nothing: if the reader kept B_x from the first, b.txt
    // would be given revision 1.1.
    EXPECT_THAT(reader.GetLogData("B_x", 77, "C:\\w").value(), FieldsAre(HeadInfo{}, false, "", "C:\\w", "b.txt"));
    EXPECT_FALSE(reader.GetLogData("B_x", 77, "C:\\w"));
}

TEST_F(CvsTexts, ListingsEditorsAndTagResultsAreRead) {
    const std::string listing =
        FileWith("top\nCVSROOT\nDirectory m/My Directory x\na\nDirectory m/CVS.adm\nb\nDirectory CVSROOT\nc\n");
    // What remains is relative to the module: "m/" goes, while the word Directory inside a
    // folder's name stays. Entries in CVS.adm and CVSROOT are dropped with their folders.
    ASSERT_TRUE(GetFilteredLsFromFile(listing, home.Path("filtered")));
    EXPECT_EQ(files::ReadText(home.Path("filtered")), "top\nMy Directory x/a\n");

    EXPECT_EQ(ParsEditOutput(FileWith("a\tjoe\tdate\n\tann\tdate\n")), "joe");
    // A line that starts with a tab names another editor of the same file, so ann counts although
    // joe is the one reported. This reads the text just written, before the next call replaces it.
    EXPECT_TRUE(LockedByUser(home.Path("file"), "ann"));
    EXPECT_EQ(ParsEditOutput(FileWith("\na\tjoe\t")), "");

    const ScriptedUser user;
    // One W line and two T lines give 1 and 2; the W line is also shown to the user.
    EXPECT_THAT(ParseTagOp(FileWith("T a\nW b: exists\nT c\n"), true), FieldsAre(1, 2));
    EXPECT_EQ(user.LastText(), "W b: exists");
}

TEST_F(CvsTexts, BuiltInDefinitionsAreFoundByHost) {
    const CvsServerDefManager table;
    EXPECT_TRUE(table.IsOpenSource("cvs.forge.invalid:2401"));
    EXPECT_EQ(table.FindByHost("ours.teamspace.invalid")->id, 10);
    // Neither an empty host nor a domain with nothing before its dot may match an entry.
    EXPECT_EQ(table.FindByHost(""), nullptr);
    EXPECT_EQ(table.FindByHost(".teamspace.invalid"), nullptr);
    EXPECT_EQ(table.GetViewCvsUrl("cvs.forge.invalid", "/cvsroot/proj").address,
              "http://cvs.forge.invalid/viewcvs/proj");
    EXPECT_EQ(table.GetExternalLogin("localhost").messageId, 3215);
}

TEST_F(CvsTexts, ADefinitionFileFillsAConnection) {
    CvsServerDef definition;
    EXPECT_FALSE(definition.LoadXml(FileWith("not XML")));
    // Reading succeeds for XML that defines no server, so callers must look at valid as well as at
    // the result.
    EXPECT_TRUE(definition.LoadXml(FileWith("<XML enc='0'/>")));
    EXPECT_FALSE(definition.valid);
    // The cvsroot is found although it sits inside an unknown element. The password is stored as
    // EncriptStr gives it and must come out in plain form below.
    ASSERT_TRUE(definition.LoadXml(
        FileWith("<XML enc='1'><VHCVSSRV name='Ours'><servermode val='3'/><host>srv</host><x><cvsroot>/r"
                 "</cvsroot></x><user>joe</user><readonly>1</readonly><password>" +
                 EncriptStr("secret") + "</password></VHCVSSRV></XML>")));
    EXPECT_EQ(definition.name, "Ours");

    CvsUtils connection;
    definition.ApplyTo(connection);
    EXPECT_TRUE(connection.IsReadOnly());
    // The root is asked of a copy, so the login and password must survive copying.
    EXPECT_THAT(CvsUtils(connection).CvsRoot(), FieldsAre(":ssh;pass=:joe@srv:/r", "secret"));
}

}  // namespace
}  // namespace orvane::test
