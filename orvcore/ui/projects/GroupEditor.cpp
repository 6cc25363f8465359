/*
 * Carries out the group commands on `prm_`, and reports a change only when the user went through
 * with it and the parameters took it.
 */
#include "orvcore/ui/projects/GroupEditor.h"

#include "orvcore/ui/projects/GroupMembersDlg.h"
#include "orvcore/util/text/PageTexts.h"

namespace orvane {

std::optional<std::string> GroupEditor::Add() {
    std::string name = MListCtrl::GetNewItem("New Group");
    if (name.empty()) return std::nullopt;
    if (prm_.AddGroup(name, UserGroup::DefaultPermissions, {})) return name;
    ShowError(Text::GroupAlreadyDefined, name);
    return std::nullopt;
}

bool GroupEditor::Remove(MListCtrl& list) {
    // The name is read first, because deleting the row takes the selection with it.
    const std::string group = list.SelectedText();
    return list.DeleteItemId(list.Selected()) && prm_.RemoveGroup(group);
}

bool GroupEditor::EditMembers(std::string_view group, bool requireEmail) {
    std::optional<UserGroup> members = prm_.GetUserList(group);
    if (!members) return false;

    // The dialog works on the copy in `members`, so cancelling it leaves the parameters as they
    // were.
    GroupMembersDlg dialog(*members, group, projectName_);
    dialog.requireEmail = requireEmail;
    if (group == UserGroup::Admin && isMaster_) dialog.SetMinMembers(1);
    if (group == UserGroup::Admin && prm_.workingMode == WorkingMode::SingleOwner) dialog.SetMaxMembers(1);
    if (!dialog.DoModal()) return false;
    *prm_.FindGroup(group) = *members;
    return true;
}

}  // namespace orvane
