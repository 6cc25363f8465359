/*
 * Lists a project's groups and shows the rights of the selected one as a tree of check boxes.
 * GroupList holds two kinds of row, told apart by whether Inherited finds an entry for the id;
 * inherited rows are display only, while changes to own groups go directly into prm_. Selecting a
 * row or changing a right ends in UpdateControls, which reads the stored rights back into the
 * tree. OnLoad rebuilds the rows from prm_, and runs again when the inherit box changes.
 */
#include "orvcore/ui/projects/ProjectSecurity.h"

#include <algorithm>
#include <map>
#include <utility>

#include "orvcore/projects/GroupFlagTables.h"
#include "orvcore/setup/VHListCtrl.h"
#include "orvcore/ui/projects/EditedProject.h"
#include "orvcore/ui/projects/GroupMembersDlg.h"
#include "orvcore/ui/projects/GroupReports.h"
#include "orvcore/util/text/PageTexts.h"

namespace orvane {
namespace {

using Right = UserGroup::GroupPermissions;

constexpr int SecurityTopic = 1730;
// The values serve as column indexes, so they must follow the order of the columns in SetColumns.
enum ColumnNumber { GroupColumn, ProjectColumn };

}  // namespace

/// The project's own groups, in the action colours, above the inherited ones.
class ProjectSecurity::GroupList : public VHListCtrl {
public:
    GroupList() {
        SetRegistryName("GroupList");
        SetColumns(
            {ListColumn::Text(Text::GroupColumn.text), ListColumn::Text(Text::ProjectColumn.text, {GroupColumn})});
        SortBy(ProjectColumn);
    }

    // The blank sorts the project's own groups first.
    ItemId AddOwn(const std::string& group, const std::string& project) { return AddItem({group, ' ' + project}); }
    void AddInherited(const InheritedGroup& group) {
        // The suffix is part of the visible text, so the selected text of such a row is no group
        // name. The real name has to come from the stored InheritedGroup.
        inherited_.emplace(AddItem({group.name + " (inherited)", group.project}), group);
    }

    /// Null for a group of the project's own.
    const InheritedGroup* Inherited(ItemId item) const {
        const auto found = inherited_.find(item);
        return found == inherited_.end() ? nullptr : &found->second;
    }

    RowColours GetDisplayColors(ItemId item) const override { return Inherited(item) ? normalColours : actionColours; }

private:
    std::map<ItemId, InheritedGroup> inherited_;
};

ProjectSecurity::ProjectSecurity(std::string_view projectName, ProjectPrm& prm)
    : MPropertyPage("Security", SecurityTopic),
      projectName_(projectName),
      prm_(prm),
      project_(EditedProject(projectName, prm)),
      editor_(prm, projectName, prm.IsMasterPrm()),
      rows_(std::make_shared<GroupList>()),
      groups_(Make<MListCtrl>("Groups", rows_)) {
    int section = 0;
    for (const PermissionRow& row : PermissionTable) {
        // A heading is added where the section id differs from that of the row before: ids 1, 1, 2
        // give headings ahead of the first and third rows. The rows of a section must therefore be
        // adjacent in the table, or its heading appears twice.
        if (std::exchange(section, row.section.id) != row.section.id) permissions_->AddGroup(row.section.text);
        // The permission's numeric value doubles as the id of its check box; onChange casts it
        // back, and UpdateControls addresses the boxes by it.
        permissions_->AddCheckBox(static_cast<int>(row.permission), row.label.text);
    }
    permissions_->onChange = [this](int bit, bool granted) { OnPermissionChanged(static_cast<Right>(bit), granted); };
    groups_->onSelect = [this] { UpdateControls(); };
    inherit_->setEnabled(!prm.IsMasterPrm());

    QPushButton* report = Button("Report...", [this] { ReportPermissions(project_, projectName_, prm_); });
    QBoxLayout* body =
        Row({Column({Label("Groups:", groups_), groups_,
                     Row({Button("Add...", [this] { OnAdd(); }), remove_, members_, Stretch}), inherit_}),
             Column({Label("Permissions:", permissions_), permissions_, Row({Stretch, report})})});
    body->setStretch(0, 3);
    body->setStretch(1, 2);
    SetBody(body);
}

void ProjectSecurity::OnLoad() {
    // A master has nothing to inherit from, so the box stays clear there whatever the stored flag
    // says, and the branch below adds no inherited rows.
    inherit_->setChecked(prm_.inheritPermissions && !prm_.IsMasterPrm());
    rows_->DeleteAllItems();
    for (const auto& [name, group] : prm_.groups) rows_->AddOwn(name, projectName_);
    if (inherit_->isChecked()) {
        for (const InheritedGroup& group : InheritedGroups(project_, prm_)) rows_->AddInherited(group);
    }
    groups_->SelectFirst();
    UpdateControls();
}

void ProjectSecurity::UpdateControls() {
    const InheritedGroup* inherited = rows_->Inherited(groups_->Selected());
    const std::string group = inherited ? inherited->name : groups_->SelectedText();
    remove_->setEnabled(!inherited && GroupEditor::MayRemove(group));
    members_->setEnabled(GroupEditor::HasMembers(group));

    const UserGroup::Permissions rights =
        inherited ? inherited->group.GetPermissions() : prm_.GetPermissions(group).value_or(UserGroup::Permissions());
    for (const PermissionRow& row : PermissionTable) {
        const int id = static_cast<int>(row.permission);
        permissions_->SetChecked(id, rights.Has(row.permission));
        // The lock on inherited rows is also what lets OnPermissionChanged use the selected text
        // as a group name. The Admin group's rights can be seen but not changed here.
        permissions_->SetReadOnly(id, inherited || group.empty() || group == UserGroup::Admin);
    }
}

// Works on a copy of the rights and stores it if the change is allowed. Read cannot go while
// another right in the table remains: from Read plus one more, clearing Read is refused, but from
// Read alone it leaves an empty set, which is stored.
void ProjectSecurity::OnPermissionChanged(Right permission, bool granted) {
    const std::string group = groups_->SelectedText();
    UserGroup::Permissions rights = prm_.GetPermissions(group).value_or(UserGroup::Permissions());
    rights.Set(permission, granted);

    const auto remains = [&](const PermissionRow& row) { return rights.Has(row.permission); };
    const bool anyRemains = std::ranges::any_of(PermissionTable, remains);
    if (permission == Right::Read && !granted && anyRemains) {
        ShowError(Text::ReadStillNeeded);
    } else if (prm_.SetPermissions(group, anyRemains ? rights : UserGroup::Permissions())) {
        SetChanged();
    }
    // Also needed after a refusal: the box has already changed on screen, and this puts it back to
    // the stored state.
    UpdateControls();
}

void ProjectSecurity::OnAdd() {
    const auto group = editor_.Add();
    if (!group) return;
    SetChanged();
    groups_->Select(rows_->AddOwn(*group, projectName_));
}

void ProjectSecurity::OnRemove() {
    if (editor_.Remove(*groups_)) SetChanged();
}

void ProjectSecurity::OnMembers() {
    if (const InheritedGroup* inherited = rows_->Inherited(groups_->Selected())) {
        // The dialog gets a copy, since the list's entry is const and an inherited group is not
        // this project's to change.
        UserGroup members = inherited->group;
        GroupMembersDlg dialog(members, inherited->name, inherited->project);
        dialog.readOnly = true;
        dialog.DoModal();
    } else if (editor_.EditMembers(groups_->SelectedText())) {
        SetChanged();
    }
}

void ProjectSecurity::OnInheritChanged() {
    prm_.inheritPermissions = inherit_->isChecked();
    SetChanged();
    // The rows depend on the flag just stored, so the list is built anew and the selection returns
    // to the first row.
    OnLoad();
}

}  // namespace orvane
