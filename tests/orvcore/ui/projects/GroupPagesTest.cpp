/*
 * Checks group handling on the Security and Notification pages: which rights and actions can be
 * changed, what inheritance adds, and which groups are protected. Tests open a page with WithPage,
 * which confirms the sheet when the lambda returns, and then compare the stored parameters.
 * ToggleRow flips a tick, so each result depends on the state before it. Refusals collect in
 * `user`, in the order they were shown.
 */
#include "orvcore/util/text/ListTexts.h"
#include "tests/orvcore/ui/projects/SheetFixture.h"

namespace orvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::StartsWith;
using Right = UserGroup::GroupPermissions;
using Action = UserGroup::GroupNotification;

using SecurityPage = SheetFixture;
using NotificationPage = SheetFixture;

constexpr std::string_view Inherit = "Inherit permissions from system";

TEST_F(SecurityPage, WithoutModifyAndInheritanceAnOrdinaryUserMayNotModify) {
    WithPage("Security", [&](Window& sheet) {
        sheet.SelectRow("Groups", "Everyone");
        // Modify is ticked for this group at the start, so the toggle takes it away.
        sheet.ToggleRow("Permissions", "Modify");
        sheet.Screenshot("page-security");
        // The third value after the name is the right to modify. While inheritance is on it reads
        // Inherited; once it is switched off below, the same place reads No.
        EXPECT_THAT(Report(sheet, "Report..."), Contains(StartsWith("User: joe|No|Yes|Inherited|Yes|")));

        sheet.Check(Inherit, false);
        // Without inheritance the system's groups leave the list and only the project's own two
        // remain.
        EXPECT_THAT(sheet.Rows("Groups"), ElementsAre("Administrators| Docs", "Everyone| Docs"));
        EXPECT_THAT(Report(sheet, "Report..."),
                    ElementsAre(StartsWith("Administrators (Docs)|Yes|"), StartsWith("Everyone (Docs)|No|Yes|No|"),
                                StartsWith("User: ann|Yes|Yes|Yes|"), StartsWith("User: joe|No|Yes|No|Yes|")));
    });
    // Rights are judged for the current user. ann is an administrator and keeps them all, so the
    // check needs joe.
    repository.ActAs("joe");
    EXPECT_FALSE(TestRepository::Project().HasPermission(Right::Modify));
    EXPECT_TRUE(TestRepository::Project().HasPermission(Right::Read));
}

TEST_F(SecurityPage, BuiltInAndInheritedGroupsAreProtected) {
    WithPage("Security", [&](Window& sheet) {
        for (const char* group : {"Administrators", "Everyone (inherited)"}) {
            // The toggle is tried on purpose: it must have no effect, leaving Modify ticked.
            sheet.SelectRow("Groups", group);
            sheet.ToggleRow("Permissions", "Modify");
            EXPECT_THAT(sheet.CheckedRows("Permissions"), Contains("Modify")) << group;
            EXPECT_FALSE(sheet.IsEnabled("Remove...")) << group;
        }
        // The loop ended on "Everyone (inherited)", so this is about the members of that group.
        EXPECT_FALSE(sheet.IsEnabled("Members..."));

        sheet.SelectRow("Groups", "Administrators (inherited)");
        sheet.Click("Members...", [](Window& members) {
            // The dialog opens for the inherited administrators, but ticking joe does not take and
            // ann remains the only member.
            members.ToggleRow("Members", "joe");
            EXPECT_THAT(members.CheckedRows("Members"), ElementsAre("ann"));
            members.Click("OK");
        });
    });
}

TEST_F(SecurityPage, ANewGroupHasTheDefaultRightsAndLosesReadLast) {
    WithPage("Security", [&](Window& sheet) {
        // A group of this name exists already, so this call only brings up a message; the next one
        // adds a group.
        AddGroup(sheet, "Add...", "Everyone");
        AddGroup(sheet, "Add...", "Deputy Administrators");
        const std::vector<std::string> rights = sheet.CheckedRows("Permissions");
        EXPECT_THAT(rights, ElementsAre("Read", "Modify", "Create", "Delete", "Rename", "Set Title", "View Log",
                                        "Create Milestone"));
        EXPECT_THAT(Report(sheet, "Report..."), Contains(StartsWith("Deputy Administrators (Docs)|No|")));

        // Uses the list read before the first toggle. Read comes first and is refused because
        // other rights still depend on it; the seven after it are removed. Only then can the
        // toggle below take Read away as well.
        for (const std::string& right : rights) sheet.ToggleRow("Permissions", right);
        EXPECT_THAT(sheet.CheckedRows("Permissions"), ElementsAre("Read"));
        sheet.ToggleRow("Permissions", "Read");
    });
    // Exactly one message for each refusal: the last toggle of Read must pass without a second
    // one.
    EXPECT_THAT(user.Ids(), ElementsAre(Text::GroupAlreadyDefined.id, Text::ReadStillNeeded.id));
    EXPECT_FALSE(Prm().GetPermissions("Deputy Administrators").value().Any());
}

// The inheritance box is greyed and clear for the master parameters, as the next test shows. A
// project that merely has the name Default must get it enabled and ticked.
TEST_F(SecurityPage, AProjectNamedDefaultIsNotTheMaster) {
    TestRepository::AddProject("Default", "C:\\Default");
    WithPage(
        "Security", [](Window& sheet) { EXPECT_TRUE(sheet.IsEnabled(Inherit) && sheet.IsChecked(Inherit)); },
        "Default");
}

TEST_F(SecurityPage, CancelledMasterRightsDoNotReachTheNextSave) {
    // Shared by the cancelled and the confirmed run, so that both make the same edit and differ
    // only in the button. It relies on Modify being ticked at the start.
    const Act clearModify = [](Window& sheet) {
        EXPECT_FALSE(sheet.IsEnabled(Inherit) || sheet.IsChecked(Inherit));
        sheet.SelectRow("Groups", "Everyone");
        sheet.ToggleRow("Permissions", "Modify");
    };
    const auto everyoneModifies = [] {
        return ProjectData::MasterPrj().prm.GetPermissions("Everyone")->Has(Right::Modify);
    };

    WithDialog(ProjectData::EditMasterParams, [&](Window& sheet) {
        clearModify(sheet);
        sheet.Click("Cancel");
    });
    // A cancelled edit that lingered in memory would be written by this save and come back after
    // the restart.
    ASSERT_TRUE(RCSSetup::TheSetup().SaveArchive(true));
    repository.Restart();
    EXPECT_TRUE(everyoneModifies());

    WithSystemSheet(true, [&](Window& sheet) {
        clearModify(sheet);
        sheet.Click("OK");
    });
    EXPECT_FALSE(everyoneModifies());
}

TEST_F(SecurityPage, ASingleOwnerHasOneAdministratorWhoWorksAtThisSite) {
    TestRepository::Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::SingleOwner; });
    // Bea belongs to another site. She is listed, but her tick must not take.
    RCSSetup::TheSetup().users["Bea"].SetSiteNumber(2);
    WithPage("Security", [&](Window& sheet) {
        sheet.Click("Members...", [&](Window& members) {
            EXPECT_THAT(members.Rows("Members"), ElementsAre("ann", "Bea", "joe"));
            members.ToggleRow("Members", "Bea");
            // ann and joe are now both ticked, two where one is allowed, so OK is refused.
            // Clearing ann leaves joe alone. Had Bea's tick taken, there would still be two and
            // the second OK would fail as well.
            members.ToggleRow("Members", "joe");
            members.Screenshot("group-members");
            members.Click("OK");
            EXPECT_EQ(user.LastText(), "Group may not contain more than 1 user(s).");
            members.ToggleRow("Members", "ann");
            members.Click("OK");
        });
    });
    EXPECT_THAT(Prm().FindGroup(UserGroup::Admin)->GetUserList(), ElementsAre("joe"));
}

TEST_F(NotificationPage, GroupsAndTheEventLogHaveTheirOwnActionsAndTheWrappingSurvivesClicks) {
    const char* const Attach = "Attach file comparison";
    // With the address blank, adding joe below brings up a message, but he becomes a member all
    // the same.
    RCSSetup::TheSetup().users["joe"].SetEmail("");
    WithPage("Notification", [&](Window& sheet) {
        // Set before all the other clicks, so that a page refresh caused by any of them would show
        // as a lost value at the end.
        sheet.Choose("Wrapping Lines:", "5");
        AddGroup(sheet, "Add", "Reviewers");
        // The attachment depends on Check-in: it is greyed until Check-in is ticked, and clearing
        // Check-in further down clears it too. That leaves Lock as the only action stored for the
        // group.
        EXPECT_FALSE(sheet.IsEnabled(Attach));
        sheet.Check("Check-in");
        sheet.Check(Attach);
        sheet.Check("Lock");
        sheet.Screenshot("page-notification");
        sheet.Check("Check-in", false);
        EXPECT_FALSE(sheet.IsChecked(Attach));
        sheet.Click("Members", [](Window& members) {
            members.ToggleRow("Members", "joe");
            members.Click("OK");
        });

        sheet.SelectRow("Groups", "Event Log");
        sheet.Check("Check-in");
        // The event log is not a group of users, so it has no members to edit, cannot be removed
        // and takes no attachment.
        for (const char* control : {"Add", "Remove", "Members", Attach}) EXPECT_FALSE(sheet.IsEnabled(control));
        sheet.Choose("Comparison mode:", "Diff Mode");
    });
    EXPECT_THAT(user.Ids(), ElementsAre(Text::MemberHasNoEmail.id));
    EXPECT_TRUE(Prm().FindUser("Reviewers", "joe"));
    EXPECT_EQ(Prm().GetNotifications("Reviewers"), UserGroup::Notifications{Action::Lock});
    EXPECT_EQ(Prm().projLog, UserGroup::Notifications{Action::CheckIn});
    EXPECT_EQ(Prm().diffWrap, 5);
    EXPECT_EQ(Prm().diffMode, ComparisonMode::Diff);
}

TEST_F(NotificationPage, FollowsWhatOtherPagesDidToGroupsAndTheShadowFolder) {
    TestRepository::Configure([](ProjectPrm& prm) { prm.AddGroup("Interns", UserGroup::DefaultPermissions, {}); });
    // Queued ahead of time for the question that Remove asks on the Security page.
    user.Answer(Text::RemoveListItem, Yes);
    WithPage("Notification", [](Window& sheet) {
        EXPECT_THAT(sheet.Rows("Groups"), ElementsAre("Administrators", "Event Log", "Everyone", "Interns"));
        sheet.TurnTo("Security");
        sheet.SelectRow("Groups", "Interns");
        sheet.Click("Remove...");
        sheet.TurnTo("Shadow");
        sheet.Check("FTP");
        sheet.TurnTo("Notification");
        // The page had already been shown with four rows. Coming back, it must drop both the
        // removed group and the event log, which goes once the shadow folder is on FTP.
        EXPECT_THAT(sheet.Rows("Groups"), ElementsAre("Administrators", "Everyone"));
    });
    EXPECT_EQ(Prm().FindGroup("Interns"), nullptr);
}

}  // namespace
}  // namespace orvane::test
