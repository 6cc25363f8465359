/*
 * Keeps a group's members as a list searched from the front, and its workflow rights as a map from
 * state to action bits. Questions about one user first look for that user in the list and then
 * hand out the rights of the whole group, as nothing is stored per member. Changes made here touch
 * only memory until `WriteGroup` is called.
 */
#include "orvcore/projects/UserGroup.h"

#include <algorithm>

#include "orvcore/projects/GroupFlagTables.h"

namespace orvane {

std::optional<UserGroup::Permissions> UserGroup::GetUserPermissions(std::string_view user) const {
    return FindUser(user) ? std::optional(permissions_) : std::nullopt;
}

std::optional<UserGroup::Notifications> UserGroup::GetUserNotifications(std::string_view user) const {
    return FindUser(user) ? std::optional(notifications_) : std::nullopt;
}

std::string UserGroup::GetUser(int index) const {
    // With two members, 0 and 1 give names, while -1 and 2 fail the test before the vector is
    // touched.
    return index >= 0 && index < GetGroupMemeberNum() ? users_[index] : std::string();
}

bool UserGroup::FindUser(std::string_view user) const {
    return std::ranges::find(users_, user) != users_.end();
}

bool UserGroup::AddUser(std::string_view user) {
    // Keeps names unique, which is why `RemoveUser` can stop after erasing one entry.
    if (FindUser(user)) return false;
    users_.emplace_back(user);
    return true;
}

bool UserGroup::RemoveUser(std::string_view user) {
    const auto member = std::ranges::find(users_, user);
    if (member == users_.end()) return false;
    users_.erase(member);
    return true;
}

bool UserGroup::StateExists(std::string_view state) const {
    return stateActions_.contains(state);
}

UserGroup::StateActions UserGroup::GetStateActions(std::string_view state) const {
    const StateActions* actions = Lookup(stateActions_, state);
    return actions ? *actions : StateActions();
}

void UserGroup::SetState(std::string_view state, StateActions actions) {
    stateActions_[std::string(state)] = actions;
}

void UserGroup::InitStates(const std::vector<std::string>& states, StateActions actions) {
    stateActions_.clear();
    for (const std::string& state : states) stateActions_[state] = actions;
}

void UserGroup::CopyStateActionMap(const StateActionMap& from, StateActionMap& to) {
    // A state missing from `to` is first created without actions, so `|=` then acts as a copy; a
    // state known to both gets the union.
    for (const auto& [state, actions] : from) to[state] |= actions;
}

std::string_view UserGroup::GetNotificationAction(GroupNotification action) {
    const auto* row = std::ranges::find(NotificationTable, action, &NotificationRow::action);
    return row == std::end(NotificationTable) ? "Unknown" : row->word;
}

UserGroup::GroupNotification UserGroup::GetNotificationEnum(std::string_view word) {
    const auto* row = std::ranges::find(NotificationTable, word, &NotificationRow::word);
    return row == std::end(NotificationTable) ? GroupNotification::Unknown : row->action;
}

}  // namespace orvane
