/*
 * Tests the dialog for the internet server options, with logins answered from a script instead of
 * a window. Two tests talk to a local web server that serves the fixture's repository, while the
 * third uses an address without one and then the demo setting. What the dialog asked for is read
 * back from the recorded logins, message ids and opened addresses, and its result from the shared
 * fields.
 */
#include <gmock/gmock.h>

#include "orvcore/setup/BuildSettings.h"
#include "orvcore/ui/projects/ConnectionDialogs.h"
#include "orvcore/util/text/InternetTexts.h"
#include "tests/orvcore/ui/support/Screen.h"
#include "tests/support/CvsRepository.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WebServer.h"

namespace orvane::test {
namespace {

using namespace testing;

class InternetDialog : public Test {
protected:
    void Edit(bool confirmed, const Act& act) {
        WithDialog([&] { EXPECT_EQ(Installed<ConnectionDialogs>().EditInternet(fields), confirmed); }, act);
    }

    TestRepository repository{{.withProject = false}};
    Screen screen;
    ScriptedUser user;
    ScriptedLogins logins;
    InternetOptionFields fields;
};

TEST_F(InternetDialog, AWrongPasswordIsAskedAgainAndTheRightOneListsTheProjects) {
    const WebServer server(repository);
    // The answers are used in order: the first carries a refused password, the second the right
    // one for the same user.
    logins.answers = {{"", "joe", "wrong", true}, {"", "joe", WebServer::Password, true}};
    Edit(true, [&](Window& window) {
        window.Type("Server URL :", server.Url() + "/asp/");
        window.Click("OK");
        EXPECT_THAT(user.Ids(), ElementsAre(222));
        window.Click("Select Project", [](Window& projects) {
            projects.SelectRow("Select Project", WebServer::Project);
            projects.Click("OK");
        });
        window.Screenshot("internet-options");
        window.Click("OK");
    });
    ASSERT_EQ(logins.offered.size(), 2U);
    // The second login comes with the name "joe" filled in but the refused password blanked.
    EXPECT_THAT(logins.offered[1], FieldsAre(server.Url(), "joe", "", true));
    // The address was typed with "/asp/" at its end and comes back without it.
    EXPECT_THAT(fields, FieldsAre(server.Url(), WebServer::Project, "joe", WebServer::Password, true, false));
}

TEST_F(InternetDialog, AMissingProjectNeedsTheUsersWord) {
    const WebServer server(repository);
    // With a default user known for this address no login has to be asked for, which the empty
    // `offered` list confirms at the end.
    IisUtils::SetDefaultUser(server.Url(), {"ann", WebServer::Password}, true);
    fields = {server.Url(), "Fresh", {}, {}, true, true};
    // The "No" keeps the dialog open with the focus back on the project name; the "Yes" to the
    // second OK lets it close.
    user.Answer(Text::CreateWebProject, {No, Yes});
    Edit(true, [](Window& window) {
        window.Click("OK");
        EXPECT_TRUE(window.HasFocus("Project name:"));
        window.Click("OK");
    });
    EXPECT_THAT(logins.offered, IsEmpty());
}

TEST_F(InternetDialog, ASecureAddressStaysSecure) {
    fields.serverUrl = "https://srv/lunder";
    fields.projectRequired = false;
    Edit(false, [&](Window& window) {
        window.Click("OK");
        // The login must be offered the address with its https scheme intact, neither dropped nor
        // turned into http.
        EXPECT_THAT(logins.offered, ElementsAre(Field(&LoginFields::host, "https://srv/lunder")));
        EXPECT_THAT(user.Ids(), ElementsAre(0));

        window.Check("Varnholt demo");
        // The demo setting fixes the address: the field is locked but still shows its text, which
        // leads to a default user that is already known.
        EXPECT_FALSE(window.IsEnabled("Server URL :"));
        EXPECT_EQ(IisUtils::GetDefaultUser(window.Text("Server URL :")).user, "ravel");
        window.Click("Create demo project on Varnholt repository");
        window.Click("Cancel");
    });
    // The screen stands in for the desktop and notes the address, so no browser starts.
    EXPECT_THAT(screen.opened, ElementsAre(DemoProjectPageUrl));
}

}  // namespace
}  // namespace orvane::test
