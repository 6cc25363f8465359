// Logins, modules and the project's data files.

#include <sys/stat.h>

#include "orvcore/remote/cvs/CvsProjectOptions.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "platform/Scramble.h"
#include "platform/Strings.h"
#include "tests/orvcore/remote/cvs/CvsProjectFixture.h"
#include "tests/support/TestClock.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Mode = CvsUtils::ServerMode;

// Runs the connection code against a CVS server of the test's own, with scripted answers in place
// of dialogs. No project exists at first; a test that needs one adds it. Tests that must see or
// replace a program call Intercept before the connection starts it.
class CvsConnection : public testing::Test {
protected:
    /// Has a script of this name run in place of the real program.
    void Intercept(const std::string& program, const std::string& script) {
        Put(repository.Path("bin\\" + program), "#!/bin/sh\n" + script + "\n");
        // A search through PATH passes over files that may not be executed.
        chmod(repository.HostPath("bin/" + program).c_str(), S_IRWXU);
        // The folder goes in front once, however many programs are intercepted. The old PATH stays
        // behind it, so other programs are still found.
        if (!path_) path_.emplace("PATH", repository.HostPath("bin") + ":" + host::Environment("PATH"));
    }

    static void SetOption(std::string_view name, bool on) {
        ProductKey(Hive::User).SetBool(name, on);
        // CvsUtils keeps its options in static data, so a registry change has no effect until they
        // are read again.
        CvsUtils::InitStaticData();
    }

    const std::string password{CvsRepository::Password};
    CvsRepository server{Mode::Pserver};
    ScriptedUser user;
    ScriptedLogins logins;
    TestRepository repository{{.withProject = false}};
    CvsUtils connection = server.Connection("mod");

private:
    // Set only by tests that intercept a program. Being declared last, it is destroyed before the
    // repository whose folder it names.
    std::optional<ScopedEnvironment> path_;
};

// Logs in wrongly, then correctly, without asking to be remembered, and afterwards searches the
// test's whole folder for the password in several forms.
TEST_F(CvsConnection, APasswordThatIsNotRememberedIsNowhere) {
    SetOption("CvsLogAllEvents", true);
    // Records the arguments and then starts the real program by its full path; the bare name would
    // find this script again through PATH.
    Intercept("cvs", "echo \"$@\" >> '" + repository.HostPath("arguments") + "'; exec /usr/bin/cvs \"$@\"");
    logins.answers = {{.user = "joe", .password = "wrong"}, {.user = "joe", .password = password}};
    user.Answer(189, Yes);

    ASSERT_EQ(CvsProjectOptions(connection).Save(), std::nullopt) << user.Transcript();
    EXPECT_THAT(user.Ids(), ElementsAre(189));
    EXPECT_THAT(user.LastText(), HasSubstr("authorization failed"));
    EXPECT_TRUE(files::IsFolder(server.Path("root\\mod\\CVS.adm")));
    // Neither the password nor its length shows; whose login it was does.
    const std::string log = Content("C:\\Temp\\cvslog.txt");
    EXPECT_THAT(log, HasSubstr("-d:pserver********:joe@" + server.Connection("mod").GetHost() + ":"));
    // The mask is eight asterisks whatever the password, so a ninth would mean that it follows the
    // length.
    EXPECT_THAT(log, Not(HasSubstr("*********")));
    // Looks for pieces of the password, for its encoded form, and for the start of a line as CVS
    // keeps it in its own password file.
    for (const std::string& trace : {"s3:cr"s, "|;/"s, EncriptStr(password), "/1 :pserver"s}) {
        EXPECT_THAT(FilesHolding(repository.Path(), trace), IsEmpty()) << trace;
    }

    // The connection keeps its login; a copy knows only the user.
    EXPECT_TRUE(connection.DoLoginTo(false));
    EXPECT_FALSE(CvsUtils(connection).DoLoginTo(false));
    EXPECT_EQ(logins.offered.back().user, "joe");
}

// The first command fails for want of a login. A login without a password fails too, the user is
// asked, and the repeated command succeeds.
TEST_F(CvsConnection, AFailedCommandLeadsToOneLoginAndOneRetry) {
    SetOption("CvsDisplayAllErrors", true);
    // Remembering matters here: it lets the copy below log in again without asking.
    logins.answers = {{.user = "ann", .password = password, .remember = true}};
    EXPECT_TRUE(Succeeded(connection.CallCvs({{"ver"}})));
    EXPECT_THAT(user.Ids(), ElementsAre(416, 416)) << "the command, and the login without a password";

    user.Clear();
    // This failure has nothing to do with the login, yet the command is repeated just once and
    // nobody is asked again.
    EXPECT_FALSE(Succeeded(CvsUtils(connection).CallCvs({{"ls", "missing"}})));
    EXPECT_THAT(user.Ids(), ElementsAre(416, 416)) << "the command, twice";
    EXPECT_EQ(logins.offered.size(), 1U);
}

TEST_F(CvsConnection, ASlowLoginIsReportedUntilItIsAccepted) {
    struct SlowClock : TestClock {
        std::chrono::milliseconds Time() override {
            // Each reading is five seconds later than the one before, so a login seems slow
            // without the test waiting.
            Advance(std::chrono::seconds(5));
            return TestClock::Time();
        }
    } clock;
    server.RememberLogin("ann");
    user.Answer(460, {No, Yes});
    // Slowness is only reported: the login counts as successful after "No" as well as after "Yes".
    EXPECT_TRUE(connection.DoLoginTo(false) && connection.DoLoginTo(false));
    EXPECT_THAT(user.Ids(), ElementsAre(460, 460));
    EXPECT_THAT(user.LastText(), HasSubstr("':pserver:ann@127.0.0.1:"));
}

// Declining read-only work makes the project invalid, while accepting it turns later uploads and
// commits into successes that leave the server untouched.
TEST_F(CvsConnection, AReaderMayGoOnReadOnly) {
    Put(server.Path("source\\plan.txt"), "text\n");
    // Takes no permissions away from the files CVS creates in the repository, so the server can
    // use what the import below writes directly.
    const ScopedEnvironment openToTheServer("CVSUMASK", "0");
    server.Stock({"import", "-mImported", "mod", "vendor", "start"}, server.Path("source"));
    server.RememberLogin("rita");
    user.Answer(447, {No, Yes});
    EXPECT_FALSE(connection.ValidCvsProject());
    EXPECT_TRUE(connection.ValidCvsProject());
    EXPECT_THAT(user.Ids(), ElementsAre(447, 412, 447));
    EXPECT_TRUE(connection.IsReadOnly());
    EXPECT_TRUE(connection.UploadStpFile("prjprm.stp", true) && connection.CommitStpFile());

    ProjectData& project =
        TestRepository::AddAltProject("Reading", connection.GetDisplayRep(), "C:\\Work\\mod", [&](ProjectPrm& prm) {
            // Copies the connection after the user's consent, so the project takes part in the
            // read-only state.
            prm.cvs = connection;
            prm.SetRepositoryImplementation(RepositoryImplementation::Cvs);
        });
    ASSERT_EQ(CvsUtils::DoPrjCo(project), OperationReturnState::Success) << user.Transcript();
    RCSFile file("C:\\Work\\mod\\plan.txt");
    file.UpdateStatus(false);
    EXPECT_EQ(file.GetStatus() + " " + file.GetHeadRevNum(), "Archived 1.1.1.1");
    EXPECT_FALSE(project.HasPermission(UserGroup::GroupPermissions::Modify));
    // The upload and the commit above claimed success; this shows that they sent nothing.
    EXPECT_FALSE(files::Exists(server.Path("root\\mod\\CVS.adm")));
}

TEST_F(CvsConnection, AnSshLoginTriesTheConnection) {
    const CvsRepository remote(Mode::Ssh);
    // CVS starts the program named here to reach the server, and PATH leads it to the script
    // below.
    const ScopedEnvironment shell("CVS_RSH", "ssh");
    // The arguments are "-l USER HOST COMMAND", perhaps with a "--".
    Intercept("ssh", "case \"$*\" in *'-l joe '*) exec cvs server;; esac; exit 255");
    connection = remote.Connection("mod");
    // The script turns "mallory" away with 255, the code ssh itself uses for a failed connection.
    // After the user's "Yes", "joe" gets a real CVS server.
    logins.answers = {{.user = "mallory"}, {.user = "joe"}};
    user.Answer(189, Yes);
    EXPECT_EQ(CvsProjectOptions(connection).Save(), std::nullopt) << user.Transcript();
    EXPECT_THAT(user.Ids(), ElementsAre(189));
    EXPECT_TRUE(files::IsFolder(remote.Path("root\\mod\\CVS.adm")));
}

// Local data is kept in folders named after host and module, so dots in either could lead to
// another project's folder. Both attempts must be refused before anything is cleared.
TEST_F(CvsConnection, DotsInTheHostOrModuleRemoveNothing) {
    const std::string bystander = RCSSetup::GetLocalDataPath() + "other\\CVS.adm\\file";
    Put(bystander, "precious");
    connection.SetModule("../other");
    EXPECT_FALSE(connection.ValidCvsProject());
    // Now the module is harmless and the dots are in the host.
    connection.Init(Mode::Pserver, "..", "/repo", "other");
    EXPECT_FALSE(connection.ValidCvsProject());
    EXPECT_THAT(user.Ids(), ElementsAre(412, 412));
    EXPECT_EQ(Content(bystander), "precious");
}

TEST_F(CvsConnection, AThirdPartyProgramIsAskedForOnceAndRemembered) {
    EXPECT_TRUE(CvsUtils::RunThirdPartyProgram("server", "C:\\missing.exe", 3215));
    EXPECT_THAT(user.Ids(), IsEmpty());
    logins.program = "Z:\\usr\\bin\\true";
    EXPECT_TRUE(CvsUtils::RunThirdPartyProgram("server", "C:\\missing.exe", 3215));
    // With nothing left to offer, a third run can succeed in showing its message only by using the
    // remembered path.
    logins.program.reset();
    EXPECT_TRUE(CvsUtils::RunThirdPartyProgram("server", "C:\\missing.exe", 3215));
    EXPECT_THAT(user.Ids(), ElementsAre(3215, 3215));
}

// Reads the module list from a web page that a local proxy serves, so the invented host never has
// to be resolved.
TEST_F(CvsConnection, ModulesAreReadFromARepositoryBrowserWithAnEncodedLogin) {
    const std::string row = R"row(<img src="/icons/small/dir.gif" alt="(dir)" border=0 width=16 height=16>)row";
    // Two folder rows, of which only "docs" is to be offered as a module; "cvsroot" is the
    // repository's own administration.
    Put(repository.Path("page"), "<html>\n" + row + "cvsroot/\n" + row + "\ndocs/</a>\n");
    const PeerProcess proxy =
        PeerProcess::Python("one_page.py", {repository.HostPath("page"), repository.HostPath("requests")});
    const ScopedEnvironment throughProxy("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.Port()));
    // Replaces exceptions inherited from the environment, which could lead the request past the
    // proxy.
    const ScopedEnvironment noExceptions("no_proxy", "none.invalid");
    // Keeps the real client out, so the module list can come only from the page.
    Intercept("cvs", "exit 0");
    user.Answer(441, {Yes, Yes});

    CvsProjectOptions options(connection);
    options.host = "team.teamspace.invalid";
    options.root = "/cvs/team/docs";
    options.mode = Mode::Ssh;
    // Both "@" and "/" have a meaning inside a URL. The login must therefore travel in the header,
    // and the requested address stays plain, with the root's last folder "docs" at its end.
    logins.answers = {{.user = "a@evil.invalid", .password = "p/w"}};
    options.OfferModuleList();
    EXPECT_THAT(options.modules, ElementsAre("docs")) << user.Transcript();
    EXPECT_THAT(Content(repository.Path("requests")),
                HasSubstr("http://team.teamspace.invalid/viewcvs/docs Basic YUBldmlsLmludmFsaWQ6cC93"));

    Put(repository.Path("page"), "<html>");
    // Emptied so that the first answer cannot pass for the second.
    options.modules.clear();
    options.OfferModuleList();
    EXPECT_THAT(user.LastText(), testing::EndsWith("Reason: The url could not be resolved!"));
}

TEST_P(CvsEitherWay, ASecondWorkstationGetsDataFilesThatWereFirstWrittenLater) {
    repository.Restart();
    ASSERT_TRUE(Project().AddMilestone(Branch("draft")));
    Put(Connection().StpLocalPath() + "\\draft.mst", "list");
    // The upload alone is not enough for joe, who receives what has been committed.
    ASSERT_TRUE(Connection().UploadStpFile("draft.mst", false) && Connection().CommitStpFile());

    ActAs("joe");
    EXPECT_TRUE(Project().MilestoneExists("draft"));
    EXPECT_EQ(Project().prm.workingMode, WorkingMode::ExclusiveLocks);
    EXPECT_EQ(Content(Connection().StpLocalPath() + "\\draft.mst"), "list");
}

TEST_F(CvsProject, TheMarkerOfAProjectWithALongerNameDoesNotCount) {
    // The content begins with this project's name, so a comparison of the beginning alone would
    // take the project for checked out already.
    Put(Work("CVS\\Entries.ORVANEExtra"), Concat(Name, "2"));
    EXPECT_EQ(CvsUtils::DoPrjCo(Project()), Success);
    EXPECT_EQ(CvsUtils::DoPrjCo(Project()), AlreadyDone);
}

TEST_F(CvsProject, AFolderCanBeCreatedByImportFromAFolderOfItsOwn) {
    ProductKey(Hive::User).SetBool("UseCvsCreateFolderByAdd", false);
    CvsUtils::InitStaticData();
    // A folder left in the temporary place must not be reused, or its private file would be
    // imported too. The listing below shows nothing but the new folder and document.
    Put("C:\\cvstmp38\\left-over.txt", "private");
    Add("a\\b\\plan.txt", "text\r\n");
    EXPECT_EQ(server.Stock({"rls", "-R", "mod/a"}), "mod/a:\nb\n\nmod/a/b:\nplan.txt\n");
}

TEST_F(CvsProject, AUnixProjectIsCheckedOutWithLf) {
    Add("plan.txt", "one\r\n");
    TestRepository::Configure([](ProjectPrm& prm) { prm.unixWorkFiles = true; }, Name);
    ActAs("joe");
    // The repository keeps LF in either case; what changes is that the check-out no longer adds
    // CR.
    EXPECT_EQ(Content(Work("plan.txt")), "one\n");
    RCSFile file = Open("plan.txt");
    EXPECT_EQ(file.Status(), RCSStatus::Archived);
    Revise(file, "two\n");
    EXPECT_EQ(Content(Work("plan.txt")), "two\n");
}

}  // namespace
}  // namespace orvane::test
