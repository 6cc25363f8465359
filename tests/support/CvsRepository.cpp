/*
 * Sets up a throwaway repository with the stock cvs program and serves the tests' connections,
 * logins and searches around it. The constructor runs init first, because the later writes to
 * CVSROOT need the folder that init makes. Connections are built afresh from the mode and the
 * server's port, while Stock works on the folder directly. A failed chmod, password rewrite or cvs
 * run is recorded as a failed expectation and does not stop the caller.
 */
#include "tests/support/CvsRepository.h"

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"

namespace orvane::test {

using Mode = CvsUtils::ServerMode;

CvsRepository::CvsRepository(Mode mode) : mode_(mode) {
    Stock({"init"});
    // Only Pserver goes on; in the other modes server_ stays empty, which Connection relies on.
    if (mode != Mode::Pserver) return;
    // Written before the chmod, so that the server's user can read this file too.
    Put(Path("root\\CVSROOT\\readers"), "rita\n");
    // Started by root, the server acts as nobody.
    EXPECT_TRUE(RunProgram({.program = "chmod", .arguments = {"-R", "a+rwX", HostPath()}}).Succeeded());
    std::vector<std::string> command{"/usr/bin/python3", ORVANE_SOURCE_DIR "/tests/peers/cvs_server.py",
                                     HostPath("root")};
    // The password holds a colon of its own, so only the first colon ends the user's name.
    for (const char* user : {"ann", "joe", "rita"}) command.push_back(Concat(user, ":", Password));
    server_.emplace(command);
}

CvsUtils CvsRepository::Connection(std::string_view module) const {
    CvsUtils connection;
    // StopServer leaves server_ filled, so a stopped server does not turn into "server.invalid", a
    // name that never resolves.
    const std::string host = server_ ? "127.0.0.1:" + std::to_string(server_->Port()) : "server.invalid";
    connection.Init(mode_, mode_ == Mode::Local ? "" : host, mode_ == Mode::Local ? Path("root") : HostPath("root"),
                    module);
    return connection;
}

void CvsRepository::RememberLogin(std::string_view user) const {
    Connection({}).SetDefaultUser(user, Password, true);
}

void CvsRepository::AllowAdmin() const {
    Put(Path("root\\CVSROOT\\config"), "UserAdminOptions=ilmnNstu\n");
}

// Replaces the second field of the user's line and keeps the fields after it. An unknown user
// changes nothing, and the script still succeeds.
void CvsRepository::ChangePassword(std::string_view user, std::string_view password) const {
    // In the form in which the server was given the passwords at its start; it reads the file at each login.
    constexpr std::string_view Rewrite = R"(
import sys, warnings
with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import crypt
path, user, password = sys.argv[1:]
lines = [line.split(":") for line in open(path).read().splitlines()]
for line in lines:
    if line[0] == user: line[1] = crypt.crypt(password, "$1$orvane$")
open(path, "w").write("".join(":".join(line) + "\n" for line in lines))
)";
    const ProcessResult result = RunProgram({.program = "/usr/bin/python3",
                                             .arguments = {"-c", std::string(Rewrite), HostPath("root/CVSROOT/passwd"),
                                                           std::string(user), std::string(password)}});
    EXPECT_TRUE(result.Succeeded()) << result.errors;
}

std::string CvsRepository::Stock(std::vector<std::string> arguments, std::string_view folder) const {
    // These are global options, which cvs takes only before the command: {"init"} becomes "cvs -f
    // -d <root> init". With -f, a .cvsrc of the user has no effect.
    arguments.insert(arguments.begin(), {"-f", "-d", HostPath("root")});
    const ProcessResult result =
        RunProgram({.program = "cvs", .arguments = arguments, .folder = folder.empty() ? Path() : std::string(folder)});
    EXPECT_EQ(result.status, 0) << testing::PrintToString(arguments) << ": " << result.errors;
    return result.output;
}

bool ScriptedLogins::AskLogin(LoginFields& fields) {
    // Recorded before the fields are overwritten, and for a cancelled dialog as well.
    offered.push_back(fields);
    if (answers.empty()) return false;
    fields = {fields.host, answers.front().user, answers.front().password, answers.front().remember};
    answers.pop_front();
    return true;
}

std::vector<std::string> FilesHolding(const std::string& folder, std::string_view text) {
    std::vector<std::string> found;
    for (const files::Entry& entry : files::Find(folder, "*")) {
        const std::string path = folder + "\\" + entry.name;
        if (entry.isFolder) {
            const std::vector<std::string> below = FilesHolding(path, text);
            found.insert(found.end(), below.begin(), below.end());
        } else if (Contains(Content(path), text)) {
            found.push_back(path);
        }
    }
    return found;
}

}  // namespace orvane::test
