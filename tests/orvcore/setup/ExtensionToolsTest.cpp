/*
 * Runs the comparison, merge and report functions of ExtensionData against a throwaway repository
 * and checks what reaches the external tool and the user. A tool is first put in place with
 * ToolSpy, then DisplayDiffs or DisplayCustomeMerge is called, and NextCall gives the arguments
 * the tool received, each in brackets and with sandbox files reduced to their names. Messages go
 * to ScriptedUser, which also supplies the answers a test has queued. Settings live in the
 * RCSSetup singleton, so a switch set halfway through a test applies to its later steps too.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "orvcore/setup/ExtensionData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/CompareTexts.h"
#include "platform/CommandLine.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestRepository.h"
#include "tests/support/ToolSpy.h"

namespace orvane::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using Tool = DiffToolType;
using RemoveCode = ExtensionData::RemoveCode;

class ExtensionTools : public ::testing::Test {
protected:
    static RCSSetup& Current() { return RCSSetup::TheSetup(); }

    /// The program and first argument with which the tool would be started.
    std::string Launch(DiffToolType tool, bool merge = false, bool wait = false, bool editable = false) {
        // With this flag on, DisplayDiffs leaves the command line to be fetched through
        // GetLaunchCommand and returns false, so the false expected below is the normal outcome.
        // The flag is not reset here and stays on for later calls in the same test.
        Current().LaunchedFromCom(true);
        EXPECT_FALSE(
            ExtensionData{.diffTool = tool}.DisplayDiffs(a, b, "old", "new", RemoveCode::None, merge, wait, editable));
        const std::vector<std::string> words = SplitCommandLine(Current().GetLaunchCommand());
        // Only the file name of the program is kept. Without a backslash rfind gives npos, and
        // npos + 1 wraps to 0, so the whole word is used. Fewer than two words yield an empty
        // string instead of an access past the end.
        return words.size() < 2 ? "" : words[0].substr(words[0].rfind('\\') + 1) + " " + words[1];
    }

    // A key without a record yields the tool of a default record, so a missing record and one that
    // still holds the default look the same to the caller.
    static DiffToolType ToolOf(std::string_view key) {
        return Current().GetExtData(key).value_or(ExtensionData{}).diffTool;
    }

    // Must stay ahead of the members below: tools and the path strings are initialised from it,
    // and members are initialised in declaration order.
    TestRepository sandbox{{.users = {"ann"}, .withProject = false}};
    ScriptedUser user;
    ToolSpy tools{sandbox};
    const std::string a = sandbox.Path("a");
    // The name combines a space, a shell substitution, quotes, a percent sequence and a comma, so
    // any layer that splits, expands or decodes it would visibly change the argument a tool gets.
    const std::string b = sandbox.Path("b $(x) \"y\" %22,z");
    const std::string c = sandbox.Path("c");
    const std::string report = sandbox.Path("report.html");
};

TEST_F(ExtensionTools, AUsersToolGetsEachFileAsOneHostPath) {
    const std::string tool = tools.Install(sandbox.Path("my tools\\meld"));
    // Each command pairs with the switches expected before the files. The first is an unquoted
    // path containing a space, the second has a quoted program and a quoted switch value, and the
    // third has an upper-case extension and a quote that is never closed, which must still give
    // [/r][open].
    const std::pair<std::string, std::string> commands[] = {
        {tool, ""},
        {"\"" + tool + "\" --label \"x y\"", "[--label][x y]"},
        {sandbox.Path("my tools\\meld.EXE") + " /r \"open", "[/r][open]"},
    };
    for (const auto& [command, switches] : commands) {
        // The long-names setting must make no difference to the arguments: both values lead to the
        // same two files, each as one argument.
        for (const bool longNames : {true, false}) {
            const ExtensionData record{.diffTool = Tool::UserCommand, .diffLongNames = longNames, .userDiff = command};
            ASSERT_TRUE(record.DisplayDiffs(a, b, "old", "new")) << user.Transcript();
            EXPECT_EQ(tools.NextCall(), switches + "[a][b $(x) \"y\" %22,z]");
        }
    }
}

TEST_F(ExtensionTools, WithoutTheProductsOwnToolTheUserIsToldWhichSettingNamesAnother) {
    Put(a, "one\n");
    Put(b, "two\n");
    EXPECT_FALSE(ExtensionData{.diffTool = Tool::Text}.DisplayDiffs(a, b, "old", "new"));
    const std::string vhdiff = OnHost(Concat(Current().GetProgramDir(true), "\\VHDiff"));
    // The program is named by its host path, and the last condition makes sure that no
    // drive-letter path slips into anything shown to the user.
    EXPECT_THAT(user.Transcript(), AllOf(HasSubstr("The program " + vhdiff + " is not on this host."),
                                         HasSubstr("user-defined difference tool (UserDiff)"),
                                         Not(HasSubstr("Cannot launch")), Not(HasSubstr(":\\"))));

    // A tool from the host's own packages then compares the two files by their host paths.
    const std::string compared = sandbox.HostPath("compared");
    // The script quotes $1 and $2 because the second name contains a space and quotes. It appends
    // colordiff's status to the output file, where 1 means that the files differ. The script
    // itself ends with the status of echo, not with that 1.
    const std::string tool =
        tools.Install(sandbox.Path("bin\\compare"),
                      Concat("colordiff \"$1\" \"$2\" >'", compared, "'; echo \"exit $?\" >>'", compared, "'"));
    // The extra parentheses are needed: commas inside braces would otherwise split the expression
    // into several macro arguments.
    ASSERT_TRUE((ExtensionData{.diffTool = Tool::UserCommand, .userDiff = tool}.DisplayDiffs(a, b, "old", "new")));
    EXPECT_EQ(tools.NextCall(), "[a][b $(x) \"y\" %22,z]");
    EXPECT_THAT(Content(sandbox.Path("compared")), AllOf(HasSubstr("< one"), HasSubstr("> two"), EndsWith("exit 1\n")));
}

TEST_F(ExtensionTools, AUsersMergeToolGetsTheFilesInItsOwnOrder) {
    // The tool ends with status 1, yet the merges below still count as successful, so the result
    // does not depend on the exit status of a user's merge tool.
    const std::string tool = tools.Install(sandbox.Path("merge"), "status=1");
    const std::pair<MergeToolType, std::string> orders[] = {{MergeToolType::OrderAbc, "[a][b b][c]"},
                                                            {MergeToolType::OrderBac, "[b b][a][c]"},
                                                            {MergeToolType::OrderBca, "[b b][c][a]"}};
    // The enumerator gives the order of the three arguments; OrderBca, for instance, turns a, b b,
    // c into [b b][c][a]. The name with a space must arrive as one argument.
    for (const auto& [order, files] : orders) {
        const ExtensionData record{.mergeTool = order, .mergeLongNames = false, .userMerge = tool};
        ASSERT_TRUE(record.DisplayCustomeMerge(a, sandbox.Path("b b"), c));
        EXPECT_EQ(tools.NextCall(), files);
    }
    // Naming a program is not enough: with mergeTool left at its default the merge is refused.
    EXPECT_FALSE(ExtensionData{.userMerge = tool}.DisplayCustomeMerge(a, b, c));
}

// LastText holds only the latest message, so each check has to follow its call directly. The
// program is quoted in both messages. The file names are bare in the first, where long names are
// switched off, and quoted in the second, where mergeLongNames keeps its default.
TEST_F(ExtensionTools, AnAbsentToolIsNamedWithItsCommandLine) {
    const ExtensionData record{.diffTool = Tool::UserCommand,
                               .diffLongNames = false,
                               .userDiff = "absent.exe -q",
                               .mergeTool = MergeToolType::OrderAbc,
                               .userMerge = "/usr/bin/absent"};
    EXPECT_FALSE(record.DisplayDiffs(a, c, {}, {}));
    EXPECT_EQ(user.LastText(), Concat("Error while launching external command.\nCommand: '\"absent.exe\" -q ",
                                      OnHost(a), " ", OnHost(c), "'\n"));
    EXPECT_FALSE(record.DisplayCustomeMerge(a, b, c));
    EXPECT_THAT(user.LastText(), StartsWith("Cannot launch:\n\"/usr/bin/absent\" \"" + OnHost(a) + "\" "));
}

// In the first argument the digit is followed by a letter for the kind of document and a sign for
// the mode. Text uses _ for a plain view, [ for editable, ] for merge and > for a merge that is
// waited for. Word keeps _ even with merge and wait, and a user command without a program is
// passed on as text.
TEST_F(ExtensionTools, TheFirstArgumentTellsKindAndMode) {
    // The registry value alone makes the add-on count as available for XML and binary files.
    // Launch only reads the command line, so the test puts no program at that path.
    RegKey(Hive::Machine, "SOFTWARE\\Varnholt\\Pimbrel").SetString("ToolPath", "C:\\Tools\\Pimbrel.exe");
    EXPECT_EQ(Launch(Tool::Text), "VHDiff.exe /`0t_");
    EXPECT_EQ(Launch(Tool::Text, false, false, true), "VHDiff.exe /`0t[");
    EXPECT_EQ(Launch(Tool::UserCommand, true), "VHDiff.exe /`0t]");
    EXPECT_EQ(Launch(Tool::Text, true, true), "VHDiff.exe /`0t>");
    EXPECT_EQ(Launch(Tool::Word, true, true), "VHDiff.exe /`0w_");
    EXPECT_EQ(Launch(Tool::Xml), "Pimbrel.exe /`0x_");
    EXPECT_EQ(Launch(Tool::Binary), "Pimbrel.exe /`0b_");
    ProductKey(Hive::User).SetBool("UsePimbrel", false);
    EXPECT_EQ(Launch(Tool::Binary), "VHDiff.exe /`0b_");
    EXPECT_THAT(user.Ids(), ElementsAre());
}

// For the product's own program, true means that it was waited for and ended well. The second call
// does reach the tool, as NextCall shows, but returns false because nobody waits; the third waits
// but gets status 1. The digit in the first argument follows the RemoveCode: 2 for Second, 0 when
// none is given.
TEST_F(ExtensionTools, OnlyAToolThatWasWaitedForSucceeds) {
    const std::string program = Current().GetProgramDir(true) + "\\VHDiff";
    const ExtensionData record{.diffTool = Tool::Html};
    tools.Install(program);
    ASSERT_TRUE(record.DisplayDiffs(a, c, "old", std::nullopt, RemoveCode::Second, false, true, false, c));
    EXPECT_EQ(tools.NextCall(), "[/`2h_][a][c][old][c]");
    EXPECT_FALSE(record.DisplayDiffs(a, c, {}, {}));
    EXPECT_EQ(tools.NextCall(), "[/`0h_][a][c]");
    tools.Install(program, "status=1");
    EXPECT_FALSE(record.DisplayDiffs(a, c, {}, {}, RemoveCode::None, false, true));
}

TEST_F(ExtensionTools, AnAddOnThatCannotBeHadGivesWayToTheOwnProgram) {
    EXPECT_EQ(Launch(Tool::Excel), "VHDiff.exe /`0e_");
    EXPECT_THAT(user.LastText(), EndsWith("install Tavrish now ?"));

    // An entry with an empty path leads to the question about reinstalling. After No, the
    // comparison falls back to VHDiff but keeps the letter h for HTML, while DiffToolValid still
    // reports the HTML tool as not usable.
    RegKey(Hive::Machine, "SOFTWARE\\Varnholt\\Pimbrel").SetString("ToolPath", "");
    user.Answer(Text::ReinstallAddOn, No);
    EXPECT_EQ(Launch(Tool::Html), "VHDiff.exe /`0h_");
    EXPECT_FALSE(ExtensionData::DiffToolValid(Tool::Html, true));
    EXPECT_THAT(user.Ids(), ElementsAre(425, 420, 236));
}

TEST_F(ExtensionTools, NoFileNameCanAlterTheOpenOfficeMacro) {
    const ExtensionData record{.diffTool = Tool::OpenOffice};
    // Turns one attempt into text: empty on success, otherwise the message just shown. The calls
    // below remove one obstacle at a time, in the order in which they are reported: installation
    // path, program file, integration setting.
    const auto failure = [&] { return record.DisplayDiffs(a, b, {}, {}) ? "" : user.LastText(); };
    EXPECT_THAT(failure(), StartsWith("Diff Failed: Cannot find OpenOffice installation path."));
    RegKey(Hive::User, "SOFTWARE\\OpenOffice.org\\UNO\\InstallPath").SetString(UnnamedValue, sandbox.Path("office"));
    EXPECT_THAT(failure(), EndsWith("soffice.exe' not found."));
    tools.Install(sandbox.Path("office\\soffice"));
    Current().sysParam.OOoItgr = false;
    EXPECT_THAT(failure(), HasSubstr("integration must be enabled"));
    Current().sysParam.OOoItgr = true;
    ASSERT_EQ(failure(), "");
    // The second file comes first in the macro call. Inside a name a quote is doubled and then
    // encoded, so "y" becomes %22%22y%22%22, and a percent sign becomes %25, so %22 becomes %2522.
    // The comma turns into %2C, which leaves the bare comma as the separator between the two
    // arguments.
    EXPECT_EQ(tools.NextCall(),
              R"x([macro:///ORVANE.Module1.CompareDocuments("b %24%28x%29 %22%22y%22%22 %2522%2Cz","a")])x");
}

TEST_F(ExtensionTools, ExtensionsFollowTheirAddOnsComingAndGoing) {
    Current().UpdateExt("htm", {.diffTool = Tool::Html});
    Current().UpdateExt("xml", {.diffTool = Tool::Text});
    ASSERT_TRUE(RCSSetup::UninstallAddOn(AddOn::Id::Pimbrel));
    // Removing the add-on moves htm, which relied on it, back to the text tool.
    EXPECT_EQ(ToolOf("htm"), Tool::Text);

    const ExtensionData text{.diffTool = Tool::Text};
    // Neither a text tool for html nor a user's own tool for xml leads to an offer; both return
    // false without a message.
    EXPECT_FALSE(text.CheckExtTool("html"));
    EXPECT_FALSE(ExtensionData{.diffTool = Tool::UserCommand}.CheckExtTool("xml"));
    EXPECT_THAT(user.Ids(), ElementsAre());

    Current().currentUserIsAdmin = false;
    user.Answer(Text::RecommendPimbrelForXml, Yes);
    // Two answers are queued for the question about making the add-on the default tool. The
    // question names html as well, but html has no record here and still reports NotSet
    // afterwards; htm and xml were given records at the start and change.
    user.Answer(Text::MakeAddOnDefaultTool, {Yes, Yes});
    EXPECT_TRUE(text.CheckExtTool("xml"));
    EXPECT_THAT(user.LastText(), HasSubstr("(html, htm, xml)"));
    EXPECT_THAT((std::vector{ToolOf("html"), ToolOf("htm"), ToolOf("xml")}),
                ElementsAre(Tool::NotSet, Tool::Html, Tool::Xml));

    ExtensionData::UninstallAddOn(AddOn::Id::Pimbrel);
    EXPECT_EQ(ToolOf("xml"), Tool::Text);
    // Going back to the text tool must also leave no personal override behind for xml.
    EXPECT_FALSE(Current().HasLocalData("xml"));

    Current().currentUserIsAdmin = true;
    ExtensionData::InstallAddOn(AddOn::Id::Tavrish);
    EXPECT_EQ(ToolOf("xls"), Tool::Excel);
    EXPECT_TRUE(Current().GetExtData("xls")->isBinary());
    EXPECT_TRUE(Current().GetExtData("xlsx")->isBinary());
    EXPECT_FALSE(Current().GetExtData("csv")->isBinary());
    // The new records are in the shared file at once, without a call to SaveSetupIfChanged.
    EXPECT_THAT(Content(sandbox.Root("VHEXT.stp")), HasSubstr("xls"));

    // Looking up an unknown extension adds a record, which gives the next save something to write.
    // That save must keep the entries made by the add-on.
    Current().getExtensionData("met.later");
    ASSERT_TRUE(Current().SaveSetupIfChanged());
    EXPECT_THAT(Content(sandbox.Root("VHEXT.stp")), HasSubstr("xls"));
}

TEST_F(ExtensionTools, TheRecordChoosesTheEngineOrSaysWhyThereIsNone) {
    Put(a, "<html><p>same</p>\n<p>pay now</p></html>\n");
    Put(c, "<html><p>same</p>\n<p>pay later</p></html>\n");
    // Context -1, the default, also shows unchanged lines, while 0 leaves only the changed ones.
    // The report is read after a failure too, because the reason for a refusal is written there.
    const auto run = [&](DiffToolType tool, bool raw = false, int context = -1) {
        const bool made = ExtensionData{.diffTool = tool}.CreateDiffReport(a, c, report, raw, context);
        return (made ? "" : "failed: ") + ToLf(Content(report));
    };
    EXPECT_THAT(run(Tool::Text), HasSubstr("same&lt;/p&gt;\n&lt;p&gt;pay <a name"));
    EXPECT_THAT(run(Tool::Text, false, 0), AllOf(HasSubstr("2:  &lt;p&gt;pay "), Not(HasSubstr("same"))));
    EXPECT_THAT(run(Tool::Text, true, 0), StartsWith("2c2\n"));
    EXPECT_THAT(run(Tool::Html), AllOf(HasSubstr("</head><form method"), HasSubstr("<p>\npay <a name")));
    EXPECT_THAT(run(Tool::Xml), HasSubstr("&lt;html&gt;\n&lt;p&gt;same"));
    EXPECT_THAT(user.ProgressTexts(), ElementsAre());

    const std::string refusal = "failed: CANNOT COMPARE!!!<br><br>REASON: ";
    EXPECT_EQ(run(Tool::Excel), refusal + "Analysis add-on is not installed");
    EXPECT_EQ(run(Tool::OpenOffice), refusal + "OpenOffice documents not supported yet");
    EXPECT_EQ(run(Tool::Binary),
              refusal + "Analysis tool not defined for this type. Please configure at the File types tab.");
    Put(c, "no document");
    EXPECT_THAT(run(Tool::Word), EndsWith("is not a Word document.</html>"));
    // The file b is never created in this test, so the comparison has no second input; the report
    // then ends with a general reason.
    EXPECT_FALSE(ExtensionData{.diffTool = Tool::Xml}.CreateDiffReport(a, b, report));
    EXPECT_THAT(Content(report), EndsWith("REASON: Unknown Error"));
}

}  // namespace
}  // namespace orvane::test
