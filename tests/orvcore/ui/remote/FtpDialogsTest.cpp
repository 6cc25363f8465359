/*
 * Drives the FTP options dialog and the FTP login window against a live test server, naming
 * controls by the captions a user reads. One test enters value after value into the same open
 * dialog and checks the message and the focus after each OK, while the other lets a client bring
 * up its own login window. Both run on the fixture's server, screen and scripted user, whose
 * declaration order matters because the user has to be installed after the screen.
 */
#include <gmock/gmock.h>

#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/ui/projects/ConnectionDialogs.h"
#include "platform/Files.h"
#include "tests/orvcore/ui/support/Screen.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {
namespace {

class FtpDialogs : public testing::Test {
protected:
    FtpServer server;
    TestRepository repository{{.withProject = false}};
    Screen screen;
    ScriptedUser user;
};

TEST_F(FtpDialogs, OkProvesTheLoginAndTheFolder) {
    constexpr std::string_view Folder = "Remote directory: (relative to the FTP root)";
    // The rows build on each other, because the dialog stays open and keeps what earlier rows
    // typed. The folder "a/b/c" is first tried as "reader" (198), then as "keeper" (372), and
    // passes only as "writer" below.
    const struct {
        std::string_view field;
        std::string text;
        int message;
        std::string_view focus;
    } steps[] = {
        {Folder, "", 192, "Host:"},
        {"Host:", server.Host(), 196, "User:"},
        {"User:", "reader", 197, "Password:"},
        {"Password:", FtpServer::Password, 371, Folder},
        {Folder, "a/b/c", 198, "Password:"},
        {"User:", "keeper", 372, Folder},
    };
    FtpOptionFields fields;
    WithDialog([&] { EXPECT_TRUE(Installed<ConnectionDialogs>().EditFtp(fields)); },
               [&](Window& window) {
                   for (const auto& step : steps) {
                       // Without this, the ids of earlier steps would still be listed and the
                       // match on a single message would fail from the second row on.
                       user.Clear();
                       window.Type(step.field, step.text);
                       window.Click("OK");
                       EXPECT_THAT(user.Ids(), testing::ElementsAre(step.message));
                       EXPECT_TRUE(window.HasFocus(step.focus)) << step.message;
                   }
                   window.Type("User:", "writer");
                   window.Screenshot("ftp-options");
                   window.Click("OK");
               });
    EXPECT_EQ(fields.remoteFolder, "a/b/c");
    // The folder has to be there to be listed, and nothing may be left behind in it once the
    // dialog has accepted it.
    EXPECT_TRUE(files::List(server.Path("a/b/c")).value().empty());
}

TEST_F(FtpDialogs, AMissingPasswordIsAskedFor) {
    MyFTPClient client({server.Host(), "writer", "", ""});
    WithDialog([&] { EXPECT_FALSE(client.DoConnect(false)); }, [](Window& login) { login.Click("Cancel"); });
    // A cancelled login does not spoil the client: the same object asks again, still with the user
    // name it was built with.
    WithDialog([&] { EXPECT_TRUE(client.DoConnect(false)); },
               [](Window& login) {
                   EXPECT_EQ(login.Text("User ID :"), "writer");
                   login.Type("Password :", FtpServer::Password);
                   login.Screenshot("ftp-login");
                   login.Click("OK");
               });
}

}  // namespace
}  // namespace orvane::test
