/*
 * Works the dialog with the SourceSafe import options, first alone and then from the sheet for a
 * new project, where an import really runs. Each test starts from a small database on disk that
 * the fixture's constructor fills. The tests share one set of option fields, which the dialog
 * reads when it opens and which carry its result after OK.
 */
#include "orvcore/core/file/RcsFile.h"
#include "platform/Files.h"
#include "tests/orvcore/ui/projects/SheetFixture.h"
#include "tests/support/SourceSafeFolder.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;

class ImportDialog : public SheetFixture {
protected:
    // These two files give the database the folders a, a/b and c, the tree that the project
    // chooser has to list as "$/", "a", "b", "c".
    ImportDialog() {
        safe.Add("a/b/plan.txt");
        safe.Add("c/other.txt");
    }

    // The expected result is compared only after `act` has closed the window, since the dialog
    // call returns no sooner.
    void Edit(bool confirmed, const Act& act) {
        WithDialog([&] { EXPECT_EQ(Installed<ConnectionDialogs>().EditSourceSafe(fields), confirmed); }, act);
    }

    SourceSafeFolder safe;
    SourceSafeOptionFields fields;
};

TEST_F(ImportDialog, OkProvesTheFolderTheLoginAndTheProject) {
    // Each row changes one field of the same open dialog, so the message depends on all rows so
    // far. The password "guess" from the first row stays in place until the last row replaces it,
    // which moves the answer from 225 to 226.
    const struct {
        std::string_view field;
        std::string text;
        int message;
        std::string_view focus;
    } steps[] = {
        {"Password:", "guess", 221, "Database path:"},
        {"Database path:", safe.HostPath("data"), 218, "User:"},
        {"User:", "ann", 222, "Project:"},
        {"Project:", "$/none", 223, "Database path:"},
        {"Database path:", safe.HostPath() + "/", 225, "Database path:"},
        {"Password:", SourceSafeFolder::Password, 226, "Project:"},
    };
    Edit(true, [&](Window& window) {
        for (const auto& step : steps) {
            user.Clear();
            window.Type(step.field, step.text);
            window.Click("OK");
            EXPECT_THAT(user.Ids(), ElementsAre(step.message));
            EXPECT_TRUE(window.HasFocus(step.focus)) << step.message;
        }
        window.Type("Project:", "");
        window.Click("Choose the project", [](Window& choice) {
            EXPECT_THAT(choice.Rows("Select VSS Project"), ElementsAre("$/", "a", "b", "c"));
            choice.SelectRow("Select VSS Project", "b");
            choice.Screenshot("sourcesafe-projects");
            choice.Click("OK");
        });
        // The 226 is left over from the last row, as the ids are cleared only at the start of a
        // step; the 222 has come since the project was emptied.
        EXPECT_THAT(user.Ids(), ElementsAre(226, 222));
        window.Screenshot("sourcesafe-options");
        window.Click("OK");
    });
    // Row "b" lies below "a", so the result is its full path and not just the text of the row.
    EXPECT_EQ(fields.project, "$/a/b");
}

TEST_F(ImportDialog, ARepositoryNeedsNoProjectButAPathOfItsOwn) {
    // Enters the database's folder as a repository before the dialog opens, so that OK is met with
    // message 3239 and the window stays open for Cancel.
    RCSSetup::TheSetup().GetRepMap()[safe.Path()] = {};
    fields = {safe.Path(), "Joe", "", "", false, true};
    Edit(false, [&](Window& window) {
        // The negated "or" demands that all three controls are disabled.
        EXPECT_FALSE(window.IsEnabled("Project:") || window.IsEnabled("User:") ||
                     window.IsEnabled("Choose the database"));
        window.Click("OK");
        window.Click("Cancel");
    });
    EXPECT_THAT(user.Ids(), ElementsAre(3239));
}

TEST_F(ImportDialog, ANewProjectIsFilledFromTheDatabase) {
    WithNewProject(true, [&](Window& sheet) {
        sheet.Type("Project name:", "Imported");
        sheet.Type("Work folder:", "C:\\Work\\Imported");
        sheet.Check("Import from VSS");
        // Three modal windows are nested here: the sheet opens the options, and these open the
        // picker. Each click returns only when the inner window has closed.
        sheet.Click("Set the import options", [&](Window& options) {
            options.Click("Choose the database", [&](Window& picker) { picker.Pick({safe.HostPath()}); });
            options.Type("Password:", SourceSafeFolder::Password);
            options.Type("Project:", "$/a");
            options.Click("OK");
        });
        sheet.Click("OK");
    });
    EXPECT_EQ(user.Transcript(), "");
    // The import starts at "$/a", so a/b/plan.txt arrives as b\plan.txt below the work folder,
    // without the "a".
    EXPECT_EQ(RCSFile("C:\\Work\\Imported\\b\\plan.txt").ReadHeadRevisionNum(), "1.1");
    EXPECT_FALSE(ProjectData::ProjectExists("__SSImport__"));
}

}  // namespace
}  // namespace orvane::test
