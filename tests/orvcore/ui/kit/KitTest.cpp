/*
 * Tests the building blocks of the user interface by operating real Qt windows. Small dialogs and
 * pages defined between the tests bind controls to fields, record calls or fill a list. WithDialog
 * runs an action that opens a window and hands the window to a callback, after which the test
 * checks the returned values, the stored settings or the opened documents. Many tests open the
 * same dialog again to see what it remembered.
 */
#include <QHeaderView>
#include <QTest>
#include <gmock/gmock.h>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/ui/kit/HistoryCombo.h"
#include "orvcore/ui/kit/MListCtrl.h"
#include "orvcore/ui/kit/MPropertySheet.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/ui/kit/Trees.h"
#include "orvcore/util/text/ListTexts.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "tests/orvcore/ui/support/Screen.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The first line takes the argument in place of %1, and the tests look for that line alone.
constexpr TextEntry KeepTrying{1, "'%1' is in use.\nKeep trying?"};

class Kit : public testing::Test {
protected:
    TestHome home;
    Screen screen;
};

TEST_F(Kit, AQuestionShowsMarkupAsTextAndEscapeGivesItsSafeAnswer) {
    // The markup in the argument must appear literally. YesIsSafe makes Yes the answer for Escape,
    // so the first Ask returns true.
    const auto ask = [] { return Message(Severity::Warning, KeepTrying, "<b>x</b>").Silenceable().YesIsSafe().Ask(); };
    WithDialog([&] { EXPECT_TRUE(ask()); }, [](Window& box) { box.Press(Qt::Key_Escape); });
    WithDialog([&] { EXPECT_FALSE(ask()); },
               [](Window& box) {
                   EXPECT_TRUE(box.Shows("'<b>x</b>' is in use."));
                   box.Screenshot("question");
                   box.Check("Don't show this message again");
                   box.Click("No");
               });
    // No window is expected this time, as the question has been silenced. The result is the No
    // given along with the tick, not the Yes that Escape would give.
    EXPECT_FALSE(ask());
}

TEST_F(Kit, CancelInTheProgressWindowStopsTheOperation) {
    WithDialog(
        [] {
            // The position stays at 1 of 3, so the loop cannot end by completion. It leaves when
            // SetPosition returns false after Cancel; if Cancel had no effect, the test would not
            // finish.
            Progress progress("Orvane", "Importing 3 file(s)...", 3);
            while (progress.SetPosition(1)) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        },
        [](Window& window) {
            window.Screenshot("progress");
            window.Click("Cancel");
        });
}

// Couples each control to a string member. BindPath also translates, so the member holds a Windows
// path while the user sees and types a host path.
class FieldsDlg : public MDialog {
public:
    FieldsDlg() : MDialog("Fields") {
        auto* nameEdit = Make<QLineEdit>();
        // Created before the notes but placed after them in the form, which lets the test tell tab
        // order by layout from tab order by creation.
        auto* folderEdit = Make<QLineEdit>();
        auto* notesEdit = Make<QPlainTextEdit>();
        Bind(nameEdit, name);
        BindPath(folderEdit, folder);
        Bind(notesEdit, notes);
        Bind(host_, host);
        SetBody(Form({{"Name:", nameEdit}, {"Notes:", notesEdit}, {"Folder:", folderEdit}, {"Host:", host_}}));
    }

    std::string name, folder, notes, host;

private:
    // The typed host enters the stored history here, when the dialog is accepted.
    void OnOK() override { host_->SaveContents(); }

    // Initialised before the constructor body runs, which already binds it and places it in the
    // form.
    COXHistoryCombo* host_ = Make<COXHistoryCombo>("LastHosts");
};

TEST_F(Kit, FieldsTakeHostPathsAndKeepTheBytesOfWhatWasNotTouched) {
    FieldsDlg dialog;
    // A lone byte E9 is not valid UTF-8. Reading the field back through Qt's Unicode text could
    // change it, so an untouched field must leave the member as it was.
    dialog.name = "caf\xE9";
    dialog.folder = home.Path("old");
    WithDialog([&] { EXPECT_TRUE(dialog.DoModal()); },
               [&](Window& window) {
                   EXPECT_EQ(window.Text("Folder:"), home.HostPath("old"));
                   EXPECT_TRUE(window.HasFocus("Name:"));
                   // Tab leads from Name to Notes, following the form and not the order in which
                   // the controls were made.
                   window.Press(Qt::Key_Tab);
                   EXPECT_TRUE(window.HasFocus("Notes:"));
                   window.Type("Notes:", "one\ntwo");
                   window.Type("Folder:", home.HostPath("new"));
                   window.Press(Qt::Key_Return);
               });
    EXPECT_EQ(dialog.name, "caf\xE9");
    // Line breaks typed into the notes are stored as CR LF.
    EXPECT_EQ(dialog.notes, "one\r\ntwo");
    EXPECT_EQ(dialog.folder, home.Path("new"));
}

TEST_F(Kit, AHistoryKeepsTheLatestTenOnce) {
    // Twelve different letters are entered and then "c" again. It moves to the front instead of
    // appearing twice, and "a" and "b" fall off the end, leaving c, l, k down to d: ten entries.
    // Every entry comes from a new dialog, so the list has to be stored between them.
    for (const char letter : std::string("abcdefghijklc")) {
        WithDialog([] { FieldsDlg().DoModal(); },
                   [&](Window& window) {
                       window.Type("Host:", std::string(1, letter));
                       window.Click("OK");
                   });
    }
    WithDialog([] { FieldsDlg().DoModal(); },
               [](Window& window) {
                   EXPECT_THAT(window.Entries("Host:"), ElementsAre("c", "l", "k", "j", "i", "h", "g", "f", "e", "d"));
                   window.Click("Cancel");
               });
}

// Writes each call the sheet makes into a log shared by all pages. The log is held by reference
// and must outlive the sheet.
class LoggingPage : public MPropertyPage {
public:
    LoggingPage(std::string_view caption, std::vector<std::string>& log) : MPropertyPage(caption, 1), log_(log) {
        SetBody(Column({refuse_}));
    }

private:
    void OnLoad() override { log_.push_back("load " + Caption()); }
    bool OnSave() override {
        // Logged before the decision, so a refused attempt to leave the page shows up too.
        log_.push_back("save " + Caption());
        // An unticked box accepts at once; a ticked one goes through Refuse, whose result keeps
        // the page open.
        return !refuse_->isChecked() || Refuse(refuse_);
    }
    void OnOK() override { log_.push_back("commit " + Caption()); }

    std::vector<std::string>& log_;
    QCheckBox* refuse_ = CheckBox("Refuse");
};

TEST_F(Kit, ASheetSavesAPageWhenItIsLeftAndCommitsOnlyTheVisitedOnes) {
    std::vector<std::string> log;
    MPropertySheet sheet("Sheet");
    sheet.AddPage<LoggingPage>("A", log);
    sheet.AddPage<LoggingPage>("B", log);
    // The last page added becomes the first one shown, so pages A and B start out unvisited.
    sheet.SetActivePage(sheet.AddPage<LoggingPage>("C", log));

    WithDialog([&] { EXPECT_TRUE(sheet.DoModal()); },
               [](Window& window) {
                   window.Check("Refuse");
                   window.TurnTo("B");
                   EXPECT_EQ(window.Page(), "C");
                   window.Check("Refuse", false);
                   window.TurnTo("A");
                   window.Click("OK");
               });
    // The first "save C" is the refused turn to B, the second the successful turn to A. OK then
    // saves the current page A and commits the visited pages in sheet order, not in order of
    // visit. B was not reached, so it is neither loaded, saved nor committed.
    EXPECT_THAT(log, ElementsAre("load C", "save C", "save C", "load A", "save A", "commit A", "commit C"));
}

class ListDlg : public MDialog {
public:
    ListDlg() : MDialog("List") {
        ReportList& rows = list->List();
        // Sort order and column widths are stored under this name, which is how a second dialog
        // finds the layout of the first.
        rows.SetRegistryName("TestList");
        rows.reportTitle = "People";
        // A choice column holds an index into the tab-separated names: 0 stands for Owner and 1
        // for Guest.
        rows.SetColumns({ListColumn::Text("Name"), ListColumn::Choice("Role", "Owner\tGuest", {0})});
        rows.AddItem({"joe", 0});
        rows.AddItem({"Ann", 1});
        // Sorts by name at first; a stored layout takes its place when the dialog is opened again.
        rows.SortBy(0);
        SetBody(Column({list}));
    }

    MListCtrl* list = Make<MListCtrl>("People");
};

TEST_F(Kit, AListKeepsItsSelectionWhenSortedAndItsLayoutForTheNextTime) {
    WithDialog([] { ListDlg().DoModal(); },
               [](Window& window) {
                   auto& list = window.Control<MListCtrl>("People");
                   window.SelectRow("People", "Ann");
                   QHeaderView& header = *list.header();
                   // Clicks 20 pixels into the second header section, clear of the border, where
                   // the mouse would resize the column instead of sorting.
                   QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, {header.sectionPosition(1) + 20, 5});
                   // Sorting by role goes by the index, so Owner (0) precedes Guest (1) although
                   // the alphabet would put Guest first. The selection stays with Ann and not with
                   // her former position.
                   EXPECT_THAT(window.Rows("People"), ElementsAre("joe|Owner", "Ann|Guest"));
                   EXPECT_EQ(window.SelectedRow("People"), "Ann");

                   list.setColumnWidth(0, 77);
                   list.List().DeleteItem(list.Selected());
                   // Deleting the selected row leaves nothing selected, instead of passing the
                   // selection to a neighbour.
                   EXPECT_EQ(list.Selected(), NoItem);
                   window.Click("Cancel");
               });
    WithDialog([] { ListDlg().DoModal(); },
               [](Window& window) {
                   // Ann is back because the constructor adds the rows anew. What was kept is the
                   // layout: the order by role and the width of 77, even though the first dialog
                   // was cancelled.
                   EXPECT_THAT(window.Rows("People"), ElementsAre("joe|Owner", "Ann|Guest"));
                   EXPECT_EQ(window.Control<MListCtrl>("People").columnWidth(0), 77);
                   window.Click("Cancel");
               });
}

TEST_F(Kit, TheReportDialogAsksBeforeReplacingAFileAndOpensTheResult) {
    ScriptedUser user;
    // The first OK meets No, which must leave the old file and the dialog in place; the second OK
    // meets Yes and writes the report.
    user.Answer(Text::ReplaceReportFile, {No, Yes});
    Put(home.Path("people.htm"), "precious");
    ListDlg owner;

    WithDialog([&] { EXPECT_TRUE(owner.list->List().DoReport()); },
               [&](Window& window) {
                   window.Screenshot("report");
                   window.Type("Save as:", home.HostPath("people.htm"));
                   // Takes the Role column out of the report, which is why "Guest" must be missing
                   // from the result.
                   window.ToggleRow("Columns", "Role");
                   window.Click("OK");
                   EXPECT_EQ(Content(home.Path("people.htm")), "precious");
                   window.Click("OK");
               });
    ASSERT_THAT(screen.opened, ElementsAre(home.Path("people.htm")));
    EXPECT_THAT(Content(screen.opened[0]), AllOf(HasSubstr("<td>Ann</td>"), Not(HasSubstr("Guest"))));
}

TEST_F(Kit, ATreeShowsChildrenUnderParentsThatComeLaterAndSurvivesCycles) {
    ItemTree tree;
    // This child arrives before its parent "Docs" and must still end up beneath it.
    tree.InitItem("Docs\\old", "Docs", ItemTree::Image::Folder);
    tree.InitItem("Docs", {}, ItemTree::Image::Project);
    // These two name each other as parent, so neither hangs from a root. They must be listed all
    // the same, without an endless walk.
    tree.InitItem("hen", "egg");
    tree.InitItem("egg", "hen");
    TreeSelect dialog("Select Project", tree, "Choose the project to work in.", false);

    WithDialog([&] { EXPECT_TRUE(dialog.DoModal()); },
               [](Window& window) {
                   EXPECT_THAT(window.Rows("Select Project"), ElementsAre("Docs", "old", "hen", "egg"));
                   window.SelectRow("Select Project", "old");
                   window.Screenshot("tree-select");
                   // Escape must not close this dialog, or there would be no OK left to click and
                   // no selection to return.
                   window.Press(Qt::Key_Escape);
                   window.Click("OK");
               });
    EXPECT_EQ(dialog.GetSelected(), "Docs\\old");
}

TEST_F(Kit, AFolderOutsideTheRootIsRefusedAndAskedForAgain) {
    files::CreateDirectory(home.Path("root\\inside"));
    // The name begins with that of the root, so a plain comparison of leading characters would
    // wrongly take the folder for one inside it.
    files::CreateDirectory(home.Path("root2"));
    ScriptedUser user;
    const Act pickInside = [&](Window& picker) { picker.Pick({home.HostPath("root/inside")}); };
    // The second picker opens only after the message, so the callback that answers it is announced
    // at the moment the message is shown.
    user.WhenShown(Text::FolderOutsideRoot, [&] { ExpectDialog(pickInside); });

    WithDialog([&] { EXPECT_EQ(BrowseForFolder({}, home.Path("root")), home.Path("root\\inside")); },
               [&](Window& picker) { picker.Pick({home.HostPath("root2")}); });
    EXPECT_THAT(user.Ids(), ElementsAre(Text::FolderOutsideRoot.id));
}

/// A repository whose message boxes are real windows, with no ScriptedUser to answer them.
class HelpButtons : public testing::Test {
protected:
    // Runs after the members are built, so the repository exists. Its programs folder holds no
    // help file until the test puts one there.
    HelpButtons() { RCSSetup::TheSetup().programBase = repository.Path("programs"); }

    TestClock clock;
    TestRepository repository;
    Screen screen;
};

class OptionsDlg : public MDialog {
public:
    OptionsDlg() : MDialog("Options", 1400) { SetBody(Form({{"Name:", Make<QLineEdit>()}})); }
};

// There is no help file to open: the window says so and where help is, and sends nobody to an address.
TEST_F(HelpButtons, SayWhereHelpIsWithoutAHelpFileAndOpenOne) {
    // The message names the file as a host path, while the setup works with the Windows form.
    const std::string helpFile = repository.HostPath("programs/orvane.chm");
    const Act saysSo = [&](Window& box) {
        EXPECT_EQ(box.Title(), "Orvane");
        EXPECT_TRUE(box.Shows("There is no help to open for this window: Orvane's help file " + helpFile +
                              " is not installed."));
        EXPECT_TRUE(box.Shows("'orvane --help' and 'orvane VERB --help'"));
        box.Screenshot("help-missing");
        box.Click("OK");
    };
    OptionsDlg dialog;
    WithDialog([&] { dialog.DoModal(); },
               [&](Window& window) {
                   window.Click("Help", saysSo);
                   // A key press takes no callback, so the window that F1 brings up has to be
                   // announced beforehand.
                   ExpectDialog(saysSo);
                   window.Press(Qt::Key_F1);
                   window.Click("Cancel");
               });
    // A property sheet must answer its Help button in the same way as a simple dialog.
    WithDialog([] { RCSSetup::HandlePrjRepAdd(TestRepository::ProjectName, true); },
               [&](Window& sheet) {
                   sheet.Click("Help", saysSo);
                   sheet.Click("Cancel");
               });
    EXPECT_THAT(screen.opened, testing::IsEmpty());

    // The same dialog is used again once the file exists: Help now opens it, and no message window
    // is expected.
    Put(repository.Path("programs\\orvane.chm"), "help");
    WithDialog([&] { dialog.DoModal(); },
               [&](Window& window) {
                   window.Click("Help");
                   window.Click("Cancel");
               });
    EXPECT_THAT(screen.opened, ElementsAre(repository.Path("programs\\orvane.chm")));
}

}  // namespace
}  // namespace orvane::test
