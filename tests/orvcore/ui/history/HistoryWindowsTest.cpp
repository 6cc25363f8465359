/*
 * Drives the revision dialogs and the revision list through real windows, with ann and joe working
 * on one repository. A test typically opens a file, lets a callback operate the dialog, and
 * afterwards inspects which documents were opened, which messages appeared and what state the file
 * is in. Choices made in one dialog are stored and affect the next, so the order of the dialogs
 * within a test is part of what it checks.
 */
#include <QCoreApplication>

#include "orvcore/ui/history/RevisionList.h"
#include "orvcore/ui/history/ViewRevisionDlg.h"
#include "orvcore/util/text/FileTexts.h"
#include "orvcore/util/text/HistoryTexts.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/orvcore/ui/support/Screen.h"
#include "tests/support/ToolSpy.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class HistoryDialogs : protected Screen, public TwoWorkstations {
protected:
    // Leaves two revisions: 1.0 by ann with one line, and 1.1 by joe, which adds a second line and
    // carries the symbolic name "Signed".
    void SetUp() override {
        ann.Add("plan.txt", "one\r\n");
        joe.CheckIn("plan.txt", "one\r\ntwo\r\n", {.message = "Second", .symbolicName = "Signed"});
    }
    // An empty revision asks for the head, which is 1.1 after SetUp.
    static void View(Workstation& at, std::string_view revision, const Act& act, std::string_view name = "plan.txt") {
        WithDialog([&] { at.Open(name).OnViewRevision(revision); }, act);
    }
    // The callback keeps only a view of the text, so the caller's string must outlive it; the
    // tests pass literals.
    static Act Choose(std::string_view action) {
        return [action](Window& dialog) {
            dialog.Check(action);
            dialog.Click("OK");
        };
    }
};

TEST_F(HistoryDialogs, TheBreakdownShowsEachLinesAuthor) {
    View(ann, {}, [](Window& dialog) {
        EXPECT_EQ(dialog.Text("Revision:"), "1.1");
        // The column boxes belong to the breakdown and are disabled until it is chosen; the
        // built-in viewer in turn is disabled while it is.
        EXPECT_FALSE(dialog.IsEnabled("Author"));
        dialog.Screenshot("view-revision");
        dialog.Check("Breakdown revision");
        EXPECT_FALSE(dialog.IsEnabled("Built-in"));
        dialog.Check("Date", false);
        dialog.Click("OK");
    });
    ASSERT_EQ(opened.size(), 1U);
    // Each line must follow the name of the user who added it: "one" came with 1.0 from ann, "two"
    // with 1.1 from joe.
    EXPECT_THAT(Content(opened[0]), testing::ContainsRegex("<b>ann</b>.*one.*<b>joe</b>.*two"));

    View(ann, {}, [](Window& dialog) {
        dialog.Check("Breakdown revision");
        // Date is still off from the first dialog. Turning off the other two as well leaves
        // nothing to annotate, so a message appears and the number of opened documents stays at
        // one.
        EXPECT_FALSE(dialog.IsChecked("Date"));
        dialog.Check("Author", false);
        dialog.Check("Revision", false);
        dialog.Click("OK");
    });
    EXPECT_THAT(user.Ids(), ElementsAre(Text::NoAnnotationValues.id));
    EXPECT_EQ(opened.size(), 1U);
}

// Three views by joe cover the cases. The untouched work file is opened itself; once it has been
// scribbled on, a separate copy with the head's text is opened instead; and revision 1.0 is
// extracted into a read-only file.
TEST_F(HistoryDialogs, OnlyAnUnchangedWorkFileStandsForTheHead) {
    View(joe, {}, Choose("View Revision"));
    joe.Write("plan.txt", "scribble\r\n");
    View(joe, {}, Choose("View Revision"));
    View(joe, "1.0", Choose("View Revision"));
    ASSERT_EQ(opened.size(), 3U);
    EXPECT_EQ(opened[0], repository.Work("plan.txt"));
    EXPECT_EQ(Content(opened[1]), "one\r\ntwo\r\n");
    EXPECT_EQ(Content(opened[2]), "one\r\n");
    EXPECT_TRUE(files::IsReadOnly(opened[2]));
}

struct ListeningWindow : QWidget {
    // Counts just the change notifications and ignores other custom events.
    void customEvent(QEvent* event) override { changes += event->type() == MadeChangeEvent() ? 1 : 0; }
    int changes = 0;
};

TEST_F(HistoryDialogs, ASavedViewerIsPreselectedNextTime) {
    ListeningWindow listener;
    ToolSpy spy(repository);
    const std::string viewer = spy.Install(repository.Path("viewer"));
    View(ann, "1.0", [&](Window& dialog) {
        dialog.Check("User defined:");
        // No command has been entered yet, so OK must keep the dialog open and move the focus to
        // the missing field.
        dialog.Click("OK");
        EXPECT_TRUE(dialog.HasFocus("Viewer command"));
        dialog.Click("Choose the viewer", [&](Window& picker) { picker.Pick({viewer}); });
        dialog.Check("Save settings for this extension");
        dialog.Click("OK");
    });
    EXPECT_THAT(spy.NextCall(), testing::EndsWith("/Revision 1.0 of plan.txt]"));
    // The notification waits in Qt's event queue and has to be delivered before it can be counted.
    QCoreApplication::sendPostedEvents(&listener);
    EXPECT_EQ(listener.changes, 1);

    // After a restart the preselection has to come from stored settings, not from memory.
    repository.Restart();
    View(ann, "1.0", [&](Window& dialog) {
        EXPECT_TRUE(dialog.IsChecked("User defined:"));
        EXPECT_EQ(dialog.Text("Viewer command"), viewer);
        dialog.Click("Cancel");
    });
}

TEST_F(HistoryDialogs, EditingLocksTheHeadButNeverOverwritesEdits) {
    ann.Write("plan.txt", "mine\r\n");
    // The read-only flag makes the file look untouched although its text differs from the archive.
    // Editing must therefore go by the content, not the flag.
    files::SetReadOnly(repository.Work("plan.txt"), true);
    user.Answer(Text::NoEditableCopy, {Yes, Yes});
    View(ann, {}, Choose("Edit work file"));
    // Even with both questions answered Yes, the lock fails, the text stays "mine" and nothing is
    // opened.
    EXPECT_TRUE(user.Saw(Text::UnableToLockFile));
    EXPECT_EQ(ann.Read("plan.txt"), "mine\r\n");
    EXPECT_THAT(opened, IsEmpty());

    // With the work file gone there are no edits to lose, so the same choice now locks the head
    // and fetches its two lines.
    files::ForceDelete(repository.Work("plan.txt"));
    View(ann, {}, [](Window& dialog) {
        EXPECT_TRUE(dialog.IsChecked("Edit work file"));
        dialog.Click("OK");
    });
    EXPECT_EQ(ann.Status("plan.txt"), "Locked");
    EXPECT_EQ(ann.Read("plan.txt"), "one\r\ntwo\r\n");
    EXPECT_THAT(opened, ElementsAre(repository.Work("plan.txt")));
}

TEST_F(HistoryDialogs, EditingIsOfferedOnlyForAHeadThatTheUserMayChange) {
    const Act expectNoEditing = [](Window& dialog) {
        EXPECT_FALSE(dialog.IsEnabled("Edit work file"));
        EXPECT_TRUE(dialog.IsChecked("View Revision"));
        dialog.Click("Cancel");
    };
    // Makes editing the preferred action, so that a checked "View Revision" shows the restriction
    // overruling the preference and not merely a default.
    ProductKey(Hive::User).SetBool("UseView", false);
    // The three cases are a revision older than the head, a head locked by another user, and a
    // user whose group may only read.
    View(joe, "1.0", expectNoEditing);
    joe.Lock("plan.txt");
    View(ann, {}, expectNoEditing);

    Configure([](ProjectPrm& prm) {
        // Switched off so that inherited rights do not add to the Read permission set next.
        prm.inheritPermissions = false;
        prm.groups["Everyone"].SetPermissions({UserGroup::GroupPermissions::Read});
    });
    View(joe, {}, expectNoEditing);
}

TEST_F(HistoryDialogs, ABinaryFileCanOnlyBeViewedOrEditedAndSurvivesAReloadOfTheSetup) {
    ann.Add("seal.png", "picture");
    ProductKey(Hive::User).SetBool("UseView", false);
    ann.Add("other.txt", "text\r\n");
    // Both files are opened before the setup is marked as changed, so they hold on to project data
    // that the reload replaces.
    RCSFile& file = ann.Open("seal.png");
    RCSFile& other = ann.Open("other.txt");
    RCSSetup::MarkSetupChanged();
    WithDialog([&] { file.OnViewRevision({}); },
               [](Window& dialog) {
                   EXPECT_TRUE(dialog.IsChecked("View Revision"));
                   EXPECT_FALSE(dialog.IsEnabled("Built-in"));
                   EXPECT_FALSE(dialog.IsEnabled("Breakdown revision"));
                   dialog.Click("OK");
               });
    // The file must have moved to the project object of the reloaded setup and not keep the
    // address of the old one.
    EXPECT_EQ(&file.GetProjectData(), &TestRepository::Project());
    EXPECT_THAT(opened, ElementsAre(repository.Work("seal.png")));

    // The second file took no part in the dialog, but it must also find its project again and
    // still be lockable.
    EXPECT_EQ(other.GetProjectData().ProjectName(), "Docs");
    EXPECT_EQ(other.SetLock(true, true), OperationReturnState::Success);
}

// Gives the list a modal window to run in.
struct Host : MDialog {
    explicit Host(const std::shared_ptr<CFileRevisionInfo>& history) : MDialog("History") {
        SetBody(Column({Make<RevisionList>(history)}), 110);
    }
};

TEST_F(HistoryDialogs, TheListShowsTheRevisionsAndKeepsTheLinksOfItsReport) {
    // Builds a new object under the same registry name each time, so whatever a later one knows
    // about earlier choices was read from the stored settings.
    const auto load = [&] {
        auto history = std::make_shared<CFileRevisionInfo>();
        history->SetRegistryName("Revisions");
        history->InitRevisionInfo(ann.Open("plan.txt"));
        return history;
    };
    const auto history = load();
    Host host(history);
    WithDialog([&] { host.DoModal(); },
               [](Window& window) {
                   EXPECT_THAT(window.Rows("Revisions"), ElementsAre(HasSubstr("1.0||"), HasSubstr("1.1|Signed|")));
                   EXPECT_EQ(window.SelectedRow("Revisions"), "1.0");
                   window.Screenshot("revision-list");
                   window.Click("OK");
               });

    WithDialog(history->hyperlinks.configure, [](Window& dialog) {
        dialog.Check("Link 'Revision Number' column to source files");
        dialog.Screenshot("revision-report");
        dialog.Click("OK");
    });
    // Cancel has to discard the tick, both in the object at hand and in the stored settings; the
    // last two expectations check one each.
    WithDialog(history->hyperlinks.configure, [](Window& dialog) {
        dialog.Check("Link Description' column to full description");
        dialog.Click("Cancel");
    });
    const auto next = load();
    next->InitList();
    EXPECT_TRUE(next->links.sourceFile);
    EXPECT_FALSE(next->links.description || history->links.description);
}

}  // namespace
}  // namespace orvane::test
