#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/ui/kit/MListCtrl.h"

namespace orvane {

/// The commands "Add", "Remove" and "Members", as every window with a list of groups has them.
/// Each changes the parameters at once, and tells whether it did.
class GroupEditor {
public:
    /// `isMaster`: these are the master parameters or a copy of them, which must keep an administrator.
    GroupEditor(ProjectPrm& prm, std::string_view projectName, bool isMaster)
        : prm_(prm), projectName_(projectName), isMaster_(isMaster) {}

    static bool MayRemove(std::string_view group) { return HasMembers(group) && group != UserGroup::Admin; }
    /// Both are false for an empty name, which stands for no selection.
    static bool HasMembers(std::string_view group) { return !group.empty() && group != UserGroup::All; }

    /// Asks for a name, and gives it when the group was added.
    std::optional<std::string> Add();
    /// Removes the group of the selected row, and the row, once the user has agreed.
    bool Remove(MListCtrl& list);
    bool EditMembers(std::string_view group, bool requireEmail = false);

private:
    ProjectPrm& prm_;
    std::string projectName_;
    bool isMaster_;
};

}  // namespace orvane
