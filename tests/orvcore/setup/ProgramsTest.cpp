/*
 * Checks how the setup starts programs and talks to its automation server: RCS and CVS runners,
 * utilities, desktop shortcuts and viewers. Arguments are handed over as a list, and whatever
 * quoting lies between, the receiver must get each one unchanged. BuiltInProgram, small shell
 * scripts and a mock server record what arrives, while the first test lets real RCS tools do the
 * work.
 */
#include "orvcore/setup/ServerClient.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/BuiltInProgram.h"
#include "platform/Desktop.h"
#include "platform/Process.h"
#include "platform/ViewFileButton.h"
#include "tests/orvcore/setup/SetupFixture.h"

namespace orvane::test {
namespace {

using namespace ::testing;
using enum OperationReturnState;

TEST_F(LoadedSetup, QuotesAndBlanksInANameOrCommentReachRcsUnchanged) {
    const std::string work = home.Path("w\\it's \"a\"' plan.txt");
    const std::string archive = Shared("it's \"a\"' plan.txt,v");
    // If the quoting broke, -wmallory would reach ci as a switch of its own and change the author.
    // The log must show the comment unaltered and ann as author, although LOGNAME names somebody
    // else.
    const std::string comment = R"(say "hi"' '"-wmallory"' and \ $(more) ")";
    Put(work, "text\r\n");
    const ScopedEnvironment account("LOGNAME", "somebody_else");

    ASSERT_EQ(RCSSetup::CallGnu({"ci", "-u", "-t-title", "-m" + comment, work, archive}), Success);
    const ProcessResult log = RunProgram({.program = "rlog", .arguments = {OnHost(archive)}});
    EXPECT_THAT(log.output, AllOf(HasSubstr("\n" + comment + "\n"), HasSubstr("author: ann;")));
    EXPECT_EQ(RCSSetup::CallGnu({"co", home.Path("w\\no.txt"), Shared("no.txt,v")}), Failure);
}

TEST_F(LoadedSetup, OnlyTheRcsRunnerGetsAUserAndASuffix) {
    std::string heard;
    const auto listen = [&](std::string_view parameters) {
        heard = parameters;
        // The status 3 is passed on by CallGnuForStatus and CallGnuDiff. The CallGnu call below
        // takes it for success, CallCvs for failure.
        return 3;
    };
    const BuiltInProgram gnu("gnu.exe", listen);
    const BuiltInProgram cvs("vhcvs.exe", listen);

    EXPECT_EQ(RCSSetup::CallGnuForStatus({"co", "-l"}), 3);
    EXPECT_EQ(heard, R"('"co"' '"-l"' '"ann"' '",v"' )");
    // An empty suffix still travels as an argument of its own, so the user stays the last but one.
    EXPECT_EQ(RCSSetup::CallGnu({"co"}, false, ""), Success);
    EXPECT_EQ(heard, R"('"co"' '"ann"' '""' )");
    EXPECT_EQ(RCSSetup::CallGnuDiff("", {"cmp"}), 3);
    EXPECT_EQ(heard, R"('"cmp"' '"xx"' '"yy"' )");
    EXPECT_EQ(RCSSetup::CallCvs({"log"}), Failure);
    EXPECT_EQ(heard, R"('"log"' )");
}

TEST_F(LoadedSetup, FilesOfOneSizeAreCompared) {
    Put("C:\\a", "same");
    Put("C:\\b", "same");
    Put("C:\\c", "sane");
    EXPECT_TRUE(RCSSetup::FilesAreSame("C:\\a", "C:\\b"));
    EXPECT_FALSE(RCSSetup::FilesAreSame("C:\\a", "C:\\c"));
    // A missing file is not the same as anything, not even as itself.
    EXPECT_FALSE(RCSSetup::FilesAreSame("C:\\d", "C:\\d"));
}

TEST_F(LoadedSetup, ATitleCannotAddSwitchesToAUtility) {
    // The script puts each argument in brackets, which shows where one ends and the next begins.
    // Four entries go in and three arrive: the nullopt between two strings is left out. The inner
    // quotes and the trailing backslash are there because both upset a simply quoted command line.
    PutProgram(Loaded().GetProgramDir(true), "Viewer",
               "printf '[%s]' \"$@\" > '" + home.HostPath("heard") + "'; exit 7");
    EXPECT_EQ(Loaded().LaunchUtility("Viewer", true, {std::nullopt, "a\" /delete \"b", std::nullopt, "dir\\"}), 7);
    EXPECT_EQ(Content(home.Path("heard")), "[][a\" /delete \"b][dir\\]");

    EXPECT_EQ(Loaded().LaunchUtility("Missing", {"a"}), std::nullopt);
    EXPECT_THAT(user.Ids(), ElementsAre(Text::ToolNotOnHost.id));
    EXPECT_THAT(user.Transcript(), HasSubstr(OnHost(Loaded().GetProgramDir(true)) + "/Missing is not on this host"));

    // The viewer of a revision or of a server's tips is one that a file type may name.
    EXPECT_EQ(Loaded().LaunchUtility("RevisionHistory", {"tips.txt", "Tips"}), std::nullopt);
    EXPECT_THAT(user.Transcript(), HasSubstr("user-defined viewer (UserViewer)"));
}

TEST_F(LoadedSetup, AnAutomationClientIsHandedTheCommandLine) {
    Loaded().programBase = "C:\\P";
    // LaunchedFromCom returns the previous state, hence false here and true at the end. In
    // between, launches are only recorded as a command line; view.exe need not exist, and no
    // message appears.
    EXPECT_FALSE(Loaded().LaunchedFromCom(true));
    EXPECT_EQ(Loaded().LaunchUtility("C:\\Tools\\view.exe", {"a", std::nullopt, "b"}), std::nullopt);
    EXPECT_EQ(Loaded().GetLaunchCommand(), R"("C:\Tools\view.exe" "a" "b")");
    RCSSetup::LaunchExplorer("", false);
    EXPECT_EQ(Loaded().GetLaunchCommand(), R"("C:\P\System\Folioman.exe" "")");
    RCSSetup::LaunchExplorer("D:\\x", true);
    EXPECT_EQ(Loaded().GetLaunchCommand(), R"("C:\P\System\vhadmin.exe" "-pc" "D:\x")");
    EXPECT_TRUE(Loaded().LaunchedFromCom(false));
    EXPECT_THAT(user.Ids(), IsEmpty());
}

TEST_F(LoadedSetup, AShortcutKeepsTheProjectsNameAsOneArgument) {
    const ScopedEnvironment desktop("XDG_DESKTOP_DIR", home.HostPath("Desktop"));
    RCSSetup::CreateProjectShortcut("a/b:\"c\" $5%\nExec=x", true);
    // In the file name, the slash, colon, quotes and line break become underscores. In the Exec
    // line they are escaped: % is doubled, and the line break turns into \n, without which the
    // name could add an Exec line of its own.
    EXPECT_THAT(Content(home.Path("Desktop\\a_b__c_ $5%_Exec=x Administrator.desktop")),
                EndsWith(R"(/System/vhadmin" "-p" "a/b:\\"c\\" \\$5%%\nExec=x")"
                         "\n"));
}

TEST_F(LoadedSetup, AFileOpensWithTheViewerOfItsType) {
    struct KnowsOnlyTxt : Desktop {
        bool CanOpen(std::string_view path) override { return path.ends_with(".txt"); }
    } desktop;
    const Installation<Desktop> installation(desktop);
    const auto viewer = [](const char* file) { return RCSSetup::GetOpenHandler(file).UserViewer(); };

    EXPECT_EQ(viewer("a.txt"), "");
    // This desktop cannot open png, yet the viewer stays empty as for txt; c and exe fall back to
    // RevisionHistory. A command set for the type wins even where the desktop could open the file.
    EXPECT_EQ(viewer("a.png"), "");
    EXPECT_THAT(viewer("a.c"), EndsWith("\\System\\RevisionHistory.exe"));
    EXPECT_THAT(viewer("a.exe"), EndsWith("\\System\\RevisionHistory.exe"));
    Loaded().UpdateExt("txt", {.viewerTool = ViewerToolType::UserCommand, .userViewer = "less"});
    EXPECT_EQ(viewer("a.txt"), "less");
}

struct MockServer : IOrvanesrv {
    MOCK_METHOD(bool, ORVANEValid, (), (override));
    MOCK_METHOD(bool, PrjSetChanged, (bool), (override));
    MOCK_METHOD(bool, ClearCache, (std::string_view, bool), (override));
    MOCK_METHOD(std::shared_ptr<IOrvanesrvFiles>, CreateFileSet, (), (override));
};

TEST_F(BareWorkstation, AnAbsentInvalidOrFailingServerIsHarmless) {
    RCSSetup::PrjSetChanged();
    EXPECT_EQ(ConnectServer().failedStep, "AfxGetClassIDFromString Failed");

    // StrictMock fails the test on any call that was not announced, so a server that reports
    // itself invalid must not be asked for anything more.
    const auto server = std::make_shared<StrictMock<MockServer>>();
    const AutomationServer running(ServerProgramId, server);
    EXPECT_CALL(*server, ORVANEValid)
        .WillOnce(Return(false))
        .WillOnce(Throw(AutomationError("busy")))
        .WillRepeatedly(Return(true));
    EXPECT_EQ(ConnectServer().failedStep, "ORVANESRV Not valid");
    EXPECT_EQ(ConnectServer().failedStep, "ORVANESRV: busy");

    EXPECT_CALL(*server, ClearCache(Eq("Plans"), true));
    EXPECT_CALL(*server, PrjSetChanged(true)).WillOnce(Throw(AutomationError("gone")));
    RCSSetup::ClearCache("Plans");
    // The server throws here, and the caller neither passes the exception on nor shows a message.
    RCSSetup::PrjSetChanged();
    EXPECT_THAT(user.Ids(), IsEmpty());
}

}  // namespace
}  // namespace orvane::test
