/*
 * Ties the flags of UserGroup to the texts that name them, so that code can walk a table instead
 * of spelling out each flag. There is one table each for permissions, file actions and state
 * actions, and a row pairs one enumerator with its texts. The tables are inline constants, so all
 * sources that include them share one copy, which nothing changes at run time.
 */
#pragma once

#include <string_view>

#include "orvcore/projects/UserGroup.h"
#include "orvcore/util/text/GroupTexts.h"

// Every flag that a group can have, with its names, in the order in which the property pages list them.
namespace orvane {

// Rows of one section stand together in the table: 3 for daily work, 8 for administrators, 5 for
// milestones. A new row belongs within the run of its section.
struct PermissionRow {
    UserGroup::GroupPermissions permission;
    TextEntry label;
    TextEntry section;
};

inline constexpr PermissionRow PermissionTable[] = {
    {UserGroup::GroupPermissions::Read, Text::RightRead, Text::DailyOperations},
    {UserGroup::GroupPermissions::Modify, Text::RightModify, Text::DailyOperations},
    {UserGroup::GroupPermissions::Create, Text::RightCreate, Text::DailyOperations},
    {UserGroup::GroupPermissions::Delete, Text::RightDelete, Text::AdministratorOperations},
    {UserGroup::GroupPermissions::Rename, Text::RightRename, Text::AdministratorOperations},
    {UserGroup::GroupPermissions::PermanentDelete, Text::RightPermanentDelete, Text::AdministratorOperations},
    {UserGroup::GroupPermissions::AddProject, Text::RightAddProject, Text::AdministratorOperations},
    {UserGroup::GroupPermissions::BreakLock, Text::RightBreakLock, Text::AdministratorOperations},
    {UserGroup::GroupPermissions::ChangeHistory, Text::RightChangeHistory, Text::AdministratorOperations},
    {UserGroup::GroupPermissions::SetTitle, Text::RightSetTitle, Text::AdministratorOperations},
    {UserGroup::GroupPermissions::ViewLog, Text::RightViewLog, Text::AdministratorOperations},
    {UserGroup::GroupPermissions::CreateMilestone, Text::RightCreateMilestone, Text::MilestoneOperations},
    {UserGroup::GroupPermissions::EditMilestone, Text::RightEditMilestone, Text::MilestoneOperations},
    {UserGroup::GroupPermissions::MarkRevision, Text::RightMarkRevision, Text::MilestoneOperations},
    {UserGroup::GroupPermissions::CreateBranch, Text::RightCreateBranch, Text::MilestoneOperations},
    {UserGroup::GroupPermissions::MergeBranch, Text::RightMergeBranch, Text::MilestoneOperations},
};

// The two texts may differ, as "CheckIn" and "Check-in" or "UnLock" and "Unlock" do. The label can
// be reworded freely, but a changed `word` would no longer match entries that were written before.
struct NotificationRow {
    UserGroup::GroupNotification action;
    std::string_view word;  ///< In mail queues and the event log.
    std::string_view label;
};

/// The file actions. GroupNotification::AttachDiff is not one.
inline constexpr NotificationRow NotificationTable[] = {
    {UserGroup::GroupNotification::Create, "Create", "Create"},
    {UserGroup::GroupNotification::CheckIn, "CheckIn", "Check-in"},
    {UserGroup::GroupNotification::Lock, "Lock", "Lock"},
    {UserGroup::GroupNotification::UnLock, "UnLock", "Unlock"},
    {UserGroup::GroupNotification::Delete, "Delete", "Delete"},
    {UserGroup::GroupNotification::Rename, "Rename", "Rename"},
};

// Has no `word` as NotificationRow does, only a text for display.
struct StateActionRow {
    UserGroup::GroupStateActions action;
    TextEntry label;
};

inline constexpr StateActionRow StateActionTable[] = {
    {UserGroup::GroupStateActions::View, Text::StateActionView},
    {UserGroup::GroupStateActions::Promote, Text::StateActionPromote},
    {UserGroup::GroupStateActions::Demote, Text::StateActionDemote},
    {UserGroup::GroupStateActions::Notify, Text::StateActionNotify},
    {UserGroup::GroupStateActions::SetStates, Text::StateActionSetStates},
    {UserGroup::GroupStateActions::Undo, Text::StateActionUndo},
};

}  // namespace orvane
