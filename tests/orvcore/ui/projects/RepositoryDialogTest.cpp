/*
 * Runs the dialogs for repository records, and for projects opened, picked or renamed from them,
 * then checks the shared table of repositories. WithSheet takes the function that opens a dialog,
 * the result it should return and the steps to perform in it. Options open as a second dialog on
 * top of the first, and a record is stored only when the outer one is confirmed.
 */
#include "tests/orvcore/ui/projects/SheetFixture.h"
#include "tests/support/DiskFault.h"
#include "tests/support/FtpServer.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;

class RepositoryDialog : public SheetFixture {
protected:
    // Needs a repository kind to be chosen first, as the Options button is greyed until then.
    // Confirms only the inner dialog and leaves the record's own dialog open.
    static void ChooseRoot(Window& dialog, std::string_view root) {
        dialog.Click("Options ...", [&](Window& options) {
            options.Type("Repository root folder :", root);
            options.Screenshot("repository-root");
            options.Click("OK");
        });
    }

    // Adds a complete record through the dialog, so that a test can start from an existing one.
    // The name and root must both be free, or OK would be refused and the dialog stay open.
    void AddAlternate(std::string_view name, std::string_view root) {
        WithSheet(RepData::HandleRepAdd, true, [&](Window& dialog) {
            dialog.Type("Repository name:", name);
            dialog.Choose("Repository:", "Alternate RCS Repository");
            ChooseRoot(dialog, root);
            dialog.Screenshot("repository");
            dialog.Click("OK");
        });
    }
};

TEST_F(RepositoryDialog, ANewRecordNeedsANameAndARootOfItsOwn) {
    AddAlternate("Vault", "C:\\Vault");
    // One dialog goes through three refusals before it is accepted: a taken name, no root, and a
    // taken root. Each step mends just the fault reported before it.
    WithSheet(RepData::HandleRepAdd, true, [&](Window& dialog) {
        EXPECT_FALSE(dialog.IsEnabled("Options ..."));
        // Differs from the existing name only in case, which still counts as taken.
        dialog.Type("Repository name:", "VAULT");
        dialog.Click("OK");
        dialog.Type("Repository name:", "Annex");
        dialog.Choose("Repository:", "Alternate RCS Repository");
        dialog.Click("OK");
        ChooseRoot(dialog, "C:\\Vault");
        dialog.Click("OK");
        ChooseRoot(dialog, "C:\\Annex");
        dialog.Click("OK");
    });
    EXPECT_THAT(user.Ids(), ElementsAre(Text::RepositoryNameTaken.id, Text::RepositoryRootMissing.id,
                                        Text::RepositoryRootTaken.id));
    EXPECT_EQ(RepData::FindRepByName("Annex").value().Root, "C:\\Annex");
    EXPECT_EQ(RepData::FindRepByName("Vault").value().Root, "C:\\Vault");
}

TEST_F(RepositoryDialog, AnEditedRecordMovesOnlyOnceTheFileIsWritten) {
    AddAlternate("Vault", "C:\\Vault");
    WithSheet([] { return RepData::HandleRepEdit("Vault"); }, true,
              [&](Window& dialog) {
                  EXPECT_FALSE(dialog.IsEnabled("Repository:"));
                  // Only the case changes. The record must not be refused for clashing with its
                  // own name.
                  dialog.Type("Repository name:", "vault");
                  ChooseRoot(dialog, "C:\\Moved");
                  {
                      // Writing fails only while this object lives. The braces end it before the
                      // second OK, which saves the same entries without retyping.
                      const DiskFault fullDisk("VHReps");
                      dialog.Click("OK");
                  }
                  EXPECT_TRUE(user.Saw(Text::RepositoriesNotSaved));
                  // After the failed save the record in memory must still have its old root, in
                  // step with the file.
                  EXPECT_EQ(RepData::FindRepByName("Vault").value().Root, "C:\\Vault");
                  dialog.Click("OK");
              });
    // The table is keyed by the root, so moving a record means that the old key disappears and a
    // new one is added.
    EXPECT_FALSE(RCSSetup::TheSetup().repositories.contains("C:\\Vault"));
    EXPECT_EQ(RCSSetup::TheSetup().repositories.at("C:\\Moved").Name, "vault");
}

TEST_F(RepositoryDialog, AProjectOpenedForAnFtpRecordShowsTheConnectionLocked) {
    constexpr std::string_view Folder = "Remote directory: (relative to the FTP root)";
    // Declared before both dialogs, so the server is there for the whole test.
    const FtpServer server;
    WithSheet(RepData::HandleRepAdd, true, [&](Window& dialog) {
        dialog.Type("Repository name:", "Offsite");
        dialog.Choose("Repository:", "Orvane Repository on FTP Server");
        dialog.Click("Options ...", [&](Window& options) {
            // A record describes the connection alone, so the folder is greyed here. For a project
            // it is the other way round: host, user and password are locked and the folder can be
            // typed.
            EXPECT_FALSE(options.IsEnabled(Folder));
            options.Type("Host:", server.Host());
            options.Type("User:", "writer");
            options.Type("Password:", FtpServer::Password);
            options.Click("OK");
        });
        dialog.Click("OK");
    });
    WithSheet([] { return RepData::HandlePrjRepAdd("Offsite", false); }, false,
              [&](Window& sheet) {
                  EXPECT_EQ(sheet.Text("Repository:"), "Orvane Repository on FTP Server");
                  EXPECT_FALSE(sheet.IsEnabled("Repository:"));
                  sheet.Click("Options ...", [&](Window& options) {
                      EXPECT_FALSE(options.IsEnabled("Host:") || options.IsEnabled("User:") ||
                                   options.IsEnabled("Password:"));
                      options.Type(Folder, "legal");
                      options.Click("OK");
                  });
                  EXPECT_EQ(sheet.Text("Repository folder:"), server.Host() + ":legal");
                  sheet.Click("Cancel");
              });
}

TEST_F(RepositoryDialog, AProjectIsPickedFromTheTreeAndRenamed) {
    std::string name;
    // Fills `name` with the picked project, which the rename dialog below then starts from.
    WithDialog([&] { EXPECT_TRUE(ProjectData::SelectProject(name)); },
               [](Window& dialog) {
                   dialog.SelectRow("Select Project", "Docs");
                   dialog.Click("OK");
               });
    WithSheet([&] { return RepData::HandlePrjRename(name); }, true,
              [](Window& dialog) {
                  EXPECT_EQ(dialog.Text("From :"), "Docs");
                  dialog.Type("To :", "Papers");
                  dialog.Screenshot("rename-project");
                  dialog.Click("OK");
              });
    EXPECT_TRUE(ProjectData::ProjectExists("Papers"));
}

}  // namespace
}  // namespace orvane::test
