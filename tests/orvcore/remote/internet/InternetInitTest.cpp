// An Internet project made and joined with `orvane init` alone.

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/support/TestRepository.h"
#include "tests/support/WebServer.h"

namespace orvane::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

/// The server's project is there; nobody has an Internet project yet, nor a remembered login.
class InternetInit : public testing::Test {
protected:
    // Runs the built program as one user, with a home and login name of their own, so that one
    // machine can stand for several workstations. The folder is created first if needed; an empty
    // name means the user's own folder under homes.
    ProcessResult Orvane(const std::string& user, const std::string& folder, std::vector<std::string> arguments,
                         const std::string& input = {}) const {
        const std::string where = repository.Path(Concat("homes/", user, "/", folder));
        files::CreateDirectory(where);
        return RunProgram({.program = ORVANE_BIN_DIR "/orvane",
                           .arguments = std::move(arguments),
                           .folder = where,
                           .environment = {{"ORVANE_HOME", repository.Home(user)}, {"LOGNAME", user}},
                           .input = input});
    }
    // Joins the server's project under the local name Docs, with "mine" as the work folder
    // relative to the user's folder. The password goes through standard input, closed by a line
    // end, and so is not among the arguments.
    ProcessResult Init(const std::string& user, const std::string& url, const std::string& password) const {
        return Orvane(user, {},
                      {"init", "--repository", url, "--project", "Docs", "--module", WebServer::Project,
                       "--password-stdin", "mine"},
                      password + "\n");
    }

    TestRepository repository{{.users = {"ann", "joe"}, .withProject = false}};
    // Declared after repository, which it serves and must not outlive.
    WebServer server{repository};
};

TEST_F(InternetInit, TwoWorkstationsJoinTheServersProject) {
    const ProcessResult ann = Init("ann", server.Url(), WebServer::Password);
    ASSERT_EQ(ann.status, 0) << ann.errors;
    EXPECT_THAT(ann.output, EndsWith("is your work folder of the project Docs\n"));
    Put(repository.Path("homes/ann/mine/plan.txt"), "one\r\n");
    EXPECT_EQ(Orvane("ann", "mine", {"add", "plan.txt"}).output, "plan.txt: added as 1.0\n");
    EXPECT_EQ(Orvane("ann", "mine", {"lock", "plan.txt"}).output, "plan.txt: locked 1.0\n");

    const ProcessResult joe = Init("joe", server.Url(), WebServer::Password);
    ASSERT_EQ(joe.status, 0) << joe.errors;
    EXPECT_EQ(Orvane("joe", "mine", {"status"}).output, "New; Blocked by ann\t1.0\tplan.txt\n");
    EXPECT_THAT(Orvane("joe", "mine", {"lock", "plan.txt"}).errors, HasSubstr("Blocked by ann"));
    EXPECT_EQ(Orvane("joe", "mine", {"checkout", "plan.txt"}).output, "plan.txt: checked out 1.0\n");
    // Ann wrote CR LF and Joe receives LF, so the line end is not carried over from her work file.
    EXPECT_EQ(Content(repository.Path("homes/joe/mine/plan.txt")), "one\n");
    // Read from the server's own archive, this shows that Ann's lock is recorded there and
    // survived Joe's refused attempt.
    EXPECT_THAT(RunProgram({"rlog", {OnHost(server.Archive("plan.txt"))}}).output, HasSubstr("locks: strict\n\tann:"));
}

TEST_F(InternetInit, AJoinedProjectStaysOnItsServer) {
    ASSERT_EQ(Init("ann", server.Url(), WebServer::Password).status, 0);
    // Nothing has to answer at this address: the expected error concerns the project's repository,
    // not the connection.
    const ProcessResult elsewhere = Init("ann", "http://127.0.0.2:1/docs", WebServer::Password);
    EXPECT_EQ(elsewhere.status, 1);
    EXPECT_THAT(elsewhere.errors, HasSubstr("is in another repository"));
    // Repeating the original command succeeds, so init may be run again and the refused one did
    // not change where the project belongs.
    EXPECT_EQ(Init("ann", server.Url(), WebServer::Password).status, 0);
}

TEST_F(InternetInit, ARefusedLoginIsSaidAndMakesNoProject) {
    const ProcessResult refused = Init("ann", server.Url(), "guessed");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "orvane: Invalid password for user 'ann'\n");
    // The helper creates the folder "mine" itself, so its existence proves nothing. The message
    // shows that no project was registered for it.
    EXPECT_THAT(Orvane("ann", "mine", {"status"}).errors, HasSubstr("not in a work folder"));
}

}  // namespace
}  // namespace orvane::test
