/*
 * Tests the dialog that edits a CVS connection, reached through the installed ConnectionDialogs
 * and run against a real CVS repository where one is needed. Edit opens it on the fixture's
 * `connection` and `fields`, which live as long as the test, so a second call starts from what the
 * first one left. The tests then check the answer, these two objects and the numbers of the
 * messages shown.
 */
#include <QComboBox>
#include <QLineEdit>
#include <gmock/gmock.h>

#include "orvcore/ui/projects/ConnectionDialogs.h"
#include "platform/Files.h"
#include "tests/orvcore/ui/support/Screen.h"
#include "tests/support/CvsRepository.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using Mode = CvsUtils::ServerMode;

class CvsDialogs : public testing::Test {
protected:
    // WithDialog does not hand on the dialog's answer, so it is caught in a local variable, which
    // stays false unless EditCvs reports success.
    bool Edit(const Act& act) {
        bool confirmed = false;
        WithDialog([&] { confirmed = Installed<ConnectionDialogs>().EditCvs(connection, fields); }, act);
        return confirmed;
    }

    TestRepository repository{{.withProject = false}};
    Screen screen;
    ScriptedUser user;
    CvsUtils connection;
    CvsOptionFields fields;
};

TEST_F(CvsDialogs, OkLogsInAndCreatesTheModule) {
    const CvsRepository server(Mode::Pserver);
    const CvsUtils wanted = server.Connection("mod");
    EXPECT_TRUE(Edit([&](Window& window) {
        // Each round presses OK too early. The dialog names the first missing value and puts the
        // focus there: 192 for the host, 110 for the root, 193 for the module.
        for (const auto& [field, text] :
             {std::pair{"Host:", wanted.GetHost()}, {"CVS Root:", wanted.GetRepRoot()}, {"Module:", "mod"}}) {
            window.Click("OK");
            EXPECT_TRUE(window.HasFocus(field));
            // The leading blank must not survive, as the display text is later compared with that
            // of the wanted connection.
            window.Type(field, " " + text);
        }
        window.Screenshot("cvs-options");
        // With every field filled in, this OK goes on to the login, where the host is shown but
        // cannot be changed.
        window.Click("OK", [&](Window& login) {
            EXPECT_EQ(login.Text("Host:"), wanted.GetHost());
            EXPECT_FALSE(login.IsEnabled("Host:"));
            EXPECT_TRUE(login.HasFocus("Password :") && login.IsChecked("Remember password"));
            EXPECT_EQ(login.Control<QLineEdit>("Password :").echoMode(), QLineEdit::Password);
            login.Type("Password :", CvsRepository::Password);
            login.Screenshot("login");
            login.Click("OK");
        });
    }));
    EXPECT_THAT(user.Ids(), ElementsAre(192, 110, 193));
    EXPECT_TRUE(files::IsFolder(server.Path("root\\mod\\CVS.adm")));
    EXPECT_EQ(fields.displayText, wanted.GetDisplayRep());
    EXPECT_EQ(CvsUtils(connection).CvsUserPassword(), CvsRepository::Password);

    EXPECT_FALSE(Edit([&](Window& window) {
        // The host of the confirmed connection is now offered in the list. Typing another one and
        // cancelling must leave the connection as it was.
        EXPECT_THAT(window.Entries("Host:"), ElementsAre(testing::EndsWith(wanted.GetHost())));
        window.Type("Host:", "elsewhere");
        window.Click("Cancel");
    }));
    EXPECT_EQ(connection.GetDisplayRep(), wanted.GetDisplayRep());
}

TEST_F(CvsDialogs, ALocalRepositoryListsItsModulesAndOffersANewOne) {
    const CvsRepository server(Mode::Local);
    files::CreateDirectory(server.Path("root\\docs"));
    user.Answer(441, Yes);
    // The first OK is answered No, which keeps the dialog open with the focus on the module; the
    // second OK brings the same question and gets Yes.
    user.Answer(3209, {No, Yes});
    EXPECT_TRUE(Edit([&](Window& window) {
        window.Type("Host:", "unused");
        window.Check("Local");
        EXPECT_FALSE(window.IsEnabled("Host:"));
        window.Type("CVS Root:", server.HostPath("root"));
        // The list is opened and closed before its entries are read. It then holds docs, the
        // folder created in the root above.
        window.Control<QComboBox>("Module:").showPopup();
        window.Control<QComboBox>("Module:").hidePopup();
        EXPECT_THAT(window.Entries("Module:"), ElementsAre("docs"));
        window.Type("Module:", "new");
        window.Click("OK");
        EXPECT_TRUE(window.HasFocus("Module:"));
        window.Click("OK");
    }));
    EXPECT_THAT(user.Ids(), ElementsAre(441, 3209, 3209));
    EXPECT_EQ(fields.displayText, server.Path("root\\new"));
}

TEST_F(CvsDialogs, ADefinitionFillsTheFields) {
    // Well-formed XML, but without a server element. Picking it gives message 3213, and the dialog
    // stays usable for the good definition that follows.
    Put(repository.Path("bad.xml"), "<XML/>");
    Put(repository.Path("good.xml"),
        "<XML><VHCVSSRV name='x'><servermode>5</servermode><host>srv</host></VHCVSSRV></XML>");
    Edit([&](Window& window) {
        EXPECT_FALSE(window.IsEnabled("Server definition") || window.IsEnabled("Details...") ||
                     window.IsEnabled("Ext"));
        window.Check("Open-source community");
        EXPECT_EQ(window.Entries("Server definition").size(), 3U);
        window.Choose("Server definition", "Project Forge (developer)");
        EXPECT_EQ(window.Text("Host:"), "cvs.forge.invalid");
        EXPECT_TRUE(window.IsChecked("Ssh"));
        // For a community server the button opens a web page, which lands in `screen.opened`; with
        // "Load predefined" ticked the same button opens a file picker.
        window.Click("Details...");

        window.Check("Load predefined");
        // Changing the source of the definition clears the host that the previous one had filled
        // in.
        EXPECT_EQ(window.Text("Host:"), "");
        for (const char* file : {"bad.xml", "good.xml"}) {
            window.Click("Details...", [&](Window& picker) { picker.Pick({repository.HostPath(file)}); });
        }
        EXPECT_EQ(window.Text("Host:"), "srv");
        // The value 5 in `servermode` selects Ext, which was disabled when the dialog opened.
        EXPECT_TRUE(window.IsChecked("Ext"));
        window.Click("Cancel");
    });
    EXPECT_THAT(screen.opened, ElementsAre("https://forge.invalid/"));
    EXPECT_THAT(user.Ids(), ElementsAre(3213));
}

TEST_F(CvsDialogs, ARepositoryDefinitionLeavesTheModuleAlone) {
    connection.Init(Mode::Local, "", repository.Path("root"), "kept");
    // With these options the fields are shown but locked. OK must still succeed, and the module
    // "kept" has to come through unchanged although the user could not touch it.
    fields = {.serverDefinitionsEnabled = false, .moduleRequired = false, .serverFieldsFixed = true};
    EXPECT_TRUE(Edit([&](Window& window) {
        EXPECT_EQ(window.Text("CVS Root:"), repository.HostPath("root"));
        for (const char* control : {"User defined", "CVS Root:", "Module:"}) EXPECT_FALSE(window.IsEnabled(control));
        window.Click("OK");
    }));
    EXPECT_EQ(connection.GetDisplayRep(), repository.Path("root\\kept"));
}

}  // namespace
}  // namespace orvane::test
