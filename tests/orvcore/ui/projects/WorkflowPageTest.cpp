/*
 * Operates the Workflow page of the property sheets and the dialog that sets a document's state,
 * then checks the resulting project parameters. Changes are made through AddState, AddGroup and
 * direct clicks, while OwnStates reduces a project's workflow to the states that are not built in.
 * The sheet tests read their results after the sheet has closed and the library has restarted.
 * Messages are compared by number and order, so an extra or missing question fails a test too.
 */
#include <QColorDialog>

#include "orvcore/ui/projects/StateSelect.h"
#include "tests/orvcore/ui/projects/SheetFixture.h"

namespace orvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using StateAction = UserGroup::GroupStateActions;

using WorkflowPage = SheetFixture;
using SetStateDialog = SheetFixture;

constexpr std::string_view Inherit = "Inherit from System";

// Types the name, lets `more` work in the same dialog and then presses OK. If an OK inside `more`
// was refused, the dialog is still open and this last OK is one more attempt.
void AddState(Window& sheet, std::string_view name, const Act& more = {}) {
    sheet.Click("Add", [&](Window& dialog) {
        dialog.Type("State Name:", name);
        if (more) more(dialog);
        dialog.Click("OK");
    });
}

// Gives abbreviations in workflow order. The built-in states stand at the front, so the first
// BuiltInCount entries are skipped; `order` must hold at least that many.
std::vector<std::string> OwnStates(const ProjectPrm& prm) {
    return {prm.states.order.begin() + StateInfo::BuiltInCount, prm.states.order.end()};
}

TEST_F(WorkflowPage, ChangesOnFourPagesOfOneSheetAllSurvive) {
    WithPage("Advanced", [](Window& sheet) {
        sheet.Choose("Scan keywords", "500");
        sheet.TurnTo("Workflow");
        // Inheritance goes first, because Add is disabled while the project inherits its workflow.
        sheet.Check(Inherit, false);
        AddState(sheet, "Signed", [](Window& dialog) {
            AddGroup(dialog, "Add", "Notaries");
            dialog.ToggleRow("Actions", "Promote");
        });
        sheet.TurnTo("Security");
        AddGroup(sheet, "Add...", "Lawyers");
        sheet.TurnTo("Notification");
        // Lawyers was added on the Security page and not yet saved, so finding it here shows that
        // the pages work on one shared set of groups. The new state further down relies on the
        // same.
        sheet.SelectRow("Groups", "Lawyers");
        sheet.Check("Check-in");
        sheet.TurnTo("Workflow");
        AddState(sheet, "Filed", [](Window& dialog) {
            dialog.SelectRow("Groups", "Lawyers");
            dialog.ToggleRow("Actions", "View");
        });
        sheet.TurnTo("Security");
        sheet.SelectRow("Groups", "Lawyers");
        sheet.ToggleRow("Permissions", "Break Lock");
    });
    const ProjectPrm& prm = Prm();
    EXPECT_EQ(prm.keywordScanLines, 500);
    // A new state goes to the end, so the one added last is at the back.
    EXPECT_EQ(OwnStates(prm).back(), "Filed");
    const UserGroup lawyers = prm.GetUserList("Lawyers").value();
    EXPECT_TRUE(lawyers.GetPermissions().Has(UserGroup::GroupPermissions::BreakLock));
    EXPECT_TRUE(lawyers.GetNotifications().Has(UserGroup::GroupNotification::CheckIn));
    EXPECT_EQ(lawyers.GetStateActions("Filed"), UserGroup::StateActions{StateAction::View});
    EXPECT_EQ(prm.GetUserList("Notaries").value().GetStateActions("Signed"),
              UserGroup::StateActions{StateAction::Promote});
}

TEST_F(WorkflowPage, StatesAreMovedRebasedAndRemovedUntilTheProjectInheritsAgain) {
    const std::vector<std::string> system = OwnStates(Prm());
    // Turns a position among the own states into the name that the list shows. The names come from
    // the master, whose states the project inherits at this point.
    const auto name = [&](int own) { return ProjectData::MasterPrj().prm.StateAbbrToName(system.at(own)).value(); };
    user.Answer(Text::RemoveState, Yes);

    WithPage("Workflow", [&](Window& sheet) {
        EXPECT_FALSE(sheet.IsEnabled("States") || sheet.IsEnabled("Add"));
        sheet.Check(Inherit, false);
        sheet.SelectRow("States", name(0));
        EXPECT_FALSE(sheet.IsEnabled("Move Up"));
        // Refused without a question, because this state is still the base state.
        sheet.Click("Remove");
        // Own states 0 1 2 3 4 5 become 0 2 1 3 4 5 by the move. With 2 as the new base, 0 may be
        // removed, which leaves 2 1 3 4 5.
        sheet.SelectRow("States", name(2));
        sheet.Click("Move Up");
        sheet.Click("Set Base");
        EXPECT_EQ(sheet.RowIndex("States", name(2)).data(Qt::BackgroundRole), QColor(0xFF, 0xFF, 0xC8));
        sheet.SelectRow("States", name(0));
        sheet.Click("Remove");
    });
    EXPECT_THAT(user.Ids(), ElementsAre(Text::CannotRemoveBaseState.id, Text::RemoveState.id));
    EXPECT_THAT(OwnStates(Prm()), ElementsAre(system[2], system[1], system[3], system[4], system[5]));
    // The base is stored as a position in the whole order. State 2 is now the first after the
    // built-in ones, and that position is BuiltInCount.
    EXPECT_EQ(Prm().GetBaseState(), StateInfo::BuiltInCount);

    WithPage("Workflow", [](Window& sheet) { sheet.Check(Inherit); });
    EXPECT_EQ(OwnStates(Prm()), system);
}

TEST_F(WorkflowPage, ANameOrAbbreviationThatIsTakenIsRefusedEveryTime) {
    user.Answer(Text::ConvertAbbreviation, {No, Yes});
    WithPage("Workflow", [&](Window& sheet) {
        sheet.Check(Inherit, false);
        AddState(sheet, "In review");
        // The first OK meets an empty name (395). "in REVIEW" differs from the existing name in
        // case alone and is refused twice (414, 414). The taken abbreviation brings question 399:
        // No leaves the focus in its field, and the OK that AddState presses asks again and gets
        // Yes.
        AddState(sheet, "", [&](Window& dialog) {
            EXPECT_FALSE(dialog.IsEnabled("Report"));
            dialog.Click("OK");
            dialog.Type("State Name:", "in REVIEW");
            dialog.Click("OK");
            dialog.Click("OK");
            dialog.Type("State Name:", "Second review");
            dialog.Type("System Abbr.:", "In review");
            dialog.Click("OK");
            EXPECT_TRUE(dialog.HasFocus("System Abbr.:"));
        });
        sheet.SelectRow("States", "In review");
        sheet.Click("Edit", [](Window& dialog) {
            dialog.Click("Choose the color", [](Window& picker) {
                // A cast to a reference throws if the picker is not Qt's own color dialog, so the
                // test stops here instead of going on without a color.
                dynamic_cast<QColorDialog&>(picker.Widget()).setCurrentColor(QColor(0x11, 0x22, 0x33));
                picker.Click("OK");
            });
            dialog.Click("OK");
        });
    });
    EXPECT_THAT(user.Ids(), ElementsAre(395, 414, 414, 399, 399));
    // The abbreviation typed as "In review" would become In_review, which is taken, so it is
    // stored with the suffix _0.
    EXPECT_EQ(Prm().StateAbbrToName("In_review_0"), "Second review");
    // Red is kept in the lowest byte: 0x11, 0x22, 0x33 are stored as 0x332211.
    EXPECT_EQ(Prm().GetStateColor("In_review"), 0x332211U);
    EXPECT_FALSE(Prm().FindGroup(UserGroup::Admin)->GetStateActions("In_review").Has(StateAction::Notify));
    EXPECT_TRUE(Prm().FindGroup(UserGroup::Admin)->GetStateActions("In_review").Has(StateAction::Undo));
}

TEST_F(WorkflowPage, TheMasterKeepsItsBuiltInStatesItsBuiltInGroupsAndAnAdministrator) {
    WithSystemSheet(true, [&](Window& sheet) {
        sheet.TurnTo("Workflow");
        sheet.SelectRow("States", "Redone");
        sheet.Screenshot("page-workflow");
        for (const char* button : {"Remove", "Move Up", "Move Down", "Set Base"}) EXPECT_FALSE(sheet.IsEnabled(button));
        sheet.Click("Edit", [&](Window& dialog) {
            EXPECT_FALSE(dialog.IsEnabled("State Name:") || dialog.IsEnabled("Actions"));
            dialog.SelectRow("Groups", "Everyone");
            EXPECT_FALSE(dialog.IsEnabled("Delete") || dialog.IsEnabled("Members"));
            dialog.ToggleRow("Actions", "Demote");
            // The report is made while the dialog is still open, before anything has been saved.
            EXPECT_THAT(Report(dialog, "Report"), ElementsAre("ann|Yes|Yes|Yes|Yes|Yes|Yes", "joe|No|No|Yes|No|No|No"));

            dialog.SelectRow("Groups", "Administrators");
            dialog.Screenshot("define-state");
            EXPECT_FALSE(dialog.IsEnabled("Delete"));
            dialog.Click("Members", [](Window& members) {
                // Without ann the group would be empty. OK is refused and the dialog stays open,
                // so Cancel has to close it.
                members.ToggleRow("Members", "ann");
                members.Click("OK");
                members.Click("Cancel");
            });
            AddGroup(dialog, "Add", "Auditors");
            dialog.Click("Cancel");
        });
        sheet.Click("OK");
    });
    EXPECT_EQ(user.Transcript(), "Group must contain at least 1 user(s).\n");
    const ProjectPrm& master = ProjectData::MasterPrj().prm;
    EXPECT_TRUE(master.FindUser(UserGroup::Admin, "ann"));
    // Cancel in the state dialog drops the action that was toggled, but the group added there
    // belongs to the sheet and is saved by the sheet's OK.
    EXPECT_NE(master.FindGroup("Auditors"), nullptr);
    EXPECT_FALSE(master.FindGroup(UserGroup::All)->GetStateActions("Redone").Has(StateAction::Demote));
}

TEST_F(WorkflowPage, AStateOfTheSystemReachesProjectsUntilDefaultTakesItAway) {
    WithSystemSheet(true, [](Window& sheet) {
        sheet.TurnTo("Workflow");
        AddState(sheet, "Signed");
        sheet.Click("OK");
    });
    // The project inherits its workflow, so the state added to the system shows up here without
    // the project being edited.
    EXPECT_THAT(OwnStates(Prm()), Contains("Signed"));

    user.Answer(Text::RevertWorkflow, Yes);
    WithSystemSheet(true, [](Window& sheet) {
        sheet.TurnTo("Workflow");
        sheet.Click("Default");
        sheet.Click("OK");
    });
    EXPECT_THAT(OwnStates(Prm()), Not(Contains("Signed")));
}

TEST_F(SetStateDialog, OffersOnlyTheStepsThatTheWorkflowHas) {
    const int last = Prm().states.StateCount() - 1;
    // Each case gives the starting state, which steps must be enabled, the choice to tick and the
    // state expected afterwards. State 5 promotes to 6, the last state can go back one, and state
    // 2 offers neither step but can be changed to the last.
    const struct {
        int state;
        bool promote, demote;
        const char* choice;
        int result;
    } cases[] = {{2, false, false, "Change to:", last},
                 {5, true, false, "Promote to:", 6},
                 {last, false, true, "Demote to:", last - 1}};
    for (const auto& each : cases) {
        // The dialog writes its result into the variable it is given, so each case works on a
        // copy.
        int state = each.state;
        WithDialog([&] { EXPECT_TRUE(StateSelect(Prm(), state).DoModal()); },
                   [&](Window& dialog) {
                       EXPECT_EQ(dialog.IsEnabled("Promote to:"), each.promote);
                       EXPECT_EQ(dialog.IsEnabled("Demote to:"), each.demote);
                       dialog.Check(each.choice);
                       dialog.Screenshot("set-state");
                       dialog.Click("OK");
                   });
        EXPECT_EQ(state, each.result);
    }

    // After the state map has been reset, an OK without any choice has to leave the state at 2.
    Prm().ResetStateMap();
    int state = 2;
    WithDialog([&] { StateSelect(Prm(), state).DoModal(); }, [](Window& dialog) { dialog.Click("OK"); });
    EXPECT_EQ(state, 2);
}

}  // namespace
}  // namespace orvane::test
