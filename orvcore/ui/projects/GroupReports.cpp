/*
 * Builds two kinds of report from parameters that may not be saved yet: rights by user and group,
 * and actions by user in one state. Each sets up its columns, adds one row per subject with cells
 * in the same order, then sorts and runs the list. Where the stored project must be asked, its
 * inheritance setting is replaced by the edited one for the time of the call.
 */
#include "orvcore/ui/projects/GroupReports.h"

#include <algorithm>

#include <QScopedValueRollback>

#include "orvcore/projects/GroupFlagTables.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/VHListCtrl.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr int ReportTopic = 2200;

/// In the order of Text::NoYesInherited.
enum class Granted { No, Yes, Inherited };

// A right of one's own hides an inherited one: own and inherited together give Yes, not Inherited.
Granted Grant(bool own, bool inherited = false) {
    return own ? Granted::Yes : inherited ? Granted::Inherited : Granted::No;
}

// Both the column headings and the cells of a row are made in this order; if one of them used
// another, rights would appear under the wrong heading.
std::vector<PermissionRow> PermissionsInBitOrder() {
    std::vector<PermissionRow> rows(std::begin(PermissionTable), std::end(PermissionTable));
    std::ranges::sort(rows, {}, &PermissionRow::permission);
    return rows;
}

void AddRightsRow(ReportList& list, const std::string& who, Granted admin, UserGroup::Permissions own,
                  UserGroup::Permissions inherited = {}) {
    std::vector<ListCell> cells{who, admin};
    for (const PermissionRow& row : PermissionsInBitOrder()) {
        cells.emplace_back(Grant(own.Has(row.permission), inherited.Has(row.permission)));
    }
    list.AddItem(std::move(cells));
}

void AddUserRows(ReportList& list, ProjectData& project, const ProjectPrm& prm) {
    // The project answers from its own parameters, so it borrows the page's inheritance setting
    // here. The old value returns when the function ends, however it ends.
    const QScopedValueRollback asEdited(project.prm.inheritPermissions, prm.inheritPermissions);
    for (const auto& [name, user] : RCSSetup::TheSetup().users) {
        bool ownAdmin = false;
        const bool systemAdmin = project.MayAdmin(name, ownAdmin) && user.IsAdministrator();
        AddRightsRow(list, Format(Text::UserRow, name), Grant(prm.FindUser(UserGroup::Admin, name), systemAdmin),
                     prm.GetUserPermissions(name, user.IsInsite()),
                     project.GetPermissions(name, user.IsInsite(), true));
    }
}

// Nothing is passed as inherited, so a group's row shows No or Yes. The project in brackets tells
// apart groups of the same name from different masters.
void AddGroupRow(ReportList& list, std::string_view name, std::string_view project, const UserGroup& group) {
    AddRightsRow(list, Concat(name, " (", project, ")"), Grant(name == UserGroup::Admin), group.GetPermissions());
}

}  // namespace

std::vector<InheritedGroup> InheritedGroups(ProjectData& project, const ProjectPrm& prm) {
    std::vector<InheritedGroup> groups;
    if (project.IsNull()) return groups;

    const QScopedValueRollback asEdited(project.prm.inheritPermissions, prm.inheritPermissions);
    // Climbs until a project does not inherit. If A inherits from B, B from C, and C from none,
    // the result holds the groups of B, then those of C, but not A's own. The entries are copies,
    // so they outlive the rollback.
    for (const ProjectData* heir = &project; heir->InheritPermissionsFromMaster();) {
        heir = &heir->GetMasterProject();
        for (const auto& [name, group] : heir->prm.groups) groups.push_back({name, heir->ProjectName(), group});
    }
    return groups;
}

void ReportPermissions(ProjectData& project, std::string_view projectName, const ProjectPrm& prm) {
    VHListCtrl list;
    list.SetRegistryName("SecurityReportList");
    list.reportTitle = Format(Text::PermissionsReportTitle, projectName);
    std::vector<ListColumn> columns{ListColumn::Text(Text::GroupOrUserColumn.text, {1}),
                                    ListColumn::Choice(Text::AdminColumn.text, Text::NoYesInherited.text, {0})};
    for (const PermissionRow& row : PermissionsInBitOrder()) {
        columns.push_back(ListColumn::Choice(row.label.text, Text::NoYesInherited.text, {0}));
    }
    list.SetColumns(std::move(columns));

    // The rows may be added in any order, since the list is sorted by its first column afterwards.
    AddUserRows(list, project, prm);
    for (const auto& [name, group] : prm.groups) AddGroupRow(list, name, project.ProjectName(), group);
    for (const auto& [name, master, group] : InheritedGroups(project, prm)) AddGroupRow(list, name, master, group);
    list.SortBy(0);
    list.DoReport(ReportTopic, 0);
}

// A user's actions are the union over the groups of `prm` that the user belongs to: if one group
// allows the first action and another the second, both columns say Yes. Groups inherited from a
// master are not looked at.
void ReportStateActions(const StateItem& state, const ProjectPrm& prm,
                        const CStrMap<UserGroup::StateActions>& actions) {
    VHListCtrl list;
    list.SetRegistryName("StateReportList");
    list.reportTitle = Format(Text::StateReportTitle, state.name);
    std::vector<ListColumn> columns{ListColumn::Text(Text::UserColumn.text, {1})};
    for (const StateActionRow& row : StateActionTable)
        columns.push_back(ListColumn::Choice(row.label.text, "No\tYes", {0}));
    list.SetColumns(std::move(columns));

    const bool known = prm.StateExists(state.abbreviation);
    const bool builtIn = prm.StrStateToEnum(state.abbreviation) < StateInfo::BuiltInCount;
    for (const auto& [user, data] : RCSSetup::TheSetup().users) {
        UserGroup::StateActions allowed;
        for (const auto& [name, group] : prm.groups) {
            // For a state that `prm` does not know, each group is skipped and the user's row says
            // No throughout. The group of all users needs no membership test.
            if (!known || (name != UserGroup::All && !group.FindUser(user))) continue;
            // In a built-in state administrators may do everything, whatever `actions` says; the
            // union below can add to this but not take away.
            if (builtIn && name == UserGroup::Admin) allowed = UserGroup::StateActions::All();
            if (const auto* ofGroup = Lookup(actions, name)) allowed |= *ofGroup;
        }
        std::vector<ListCell> cells{user};
        for (const StateActionRow& row : StateActionTable) cells.emplace_back(allowed.Has(row.action));
        list.AddItem(std::move(cells));
    }
    list.SortBy(0);
    list.DoReport(ReportTopic, 0);
}

}  // namespace orvane
