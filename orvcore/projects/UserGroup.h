#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/util/CStrMap.h"
#include "orvcore/util/FlagField.h"

namespace orvane {

class CArchive;
class ProjectData;

/// Users of one project who share rights, mail notifications and workflow actions.
/// Group and user names compare exactly. The enumerations are bit numbers, and are stored.
class UserGroup {
public:
    enum class GroupPermissions {
        Read = 0,
        Modify = 1,
        Create = 2,
        Delete = 3,
        Rename = 4,
        PermanentDelete = 5,
        BreakLock = 6,
        ChangeHistory = 7,
        MarkRevision = 8,
        CreateMilestone = 9,
        EditMilestone = 10,
        CreateBranch = 11,
        MergeBranch = 12,
        SetTitle = 13,
        AddProject = 14,
        ViewLog = 15,
    };
    enum class GroupNotification {
        Create = 0,
        CheckIn = 1,
        Lock = 2,
        UnLock = 3,
        Delete = 4,
        Rename = 5,
        Unknown = 6,     ///< As an action: none of the above.
        AttachDiff = 6,  ///< As a group's flag: mail about a text file carries its changes.
    };
    enum class GroupStateActions { View = 0, Promote = 1, Demote = 2, Notify = 3, SetStates = 4, Undo = 5 };

    using Permissions = FlagField<GroupPermissions>;
    using Notifications = FlagField<GroupNotification>;
    using StateActions = FlagField<GroupStateActions>;
    using StateActionMap = CStrMap<StateActions>;  ///< By state abbreviation.

    /// The two groups that every project has.
    static constexpr std::string_view Admin = "Administrators";
    static constexpr std::string_view All = "Everyone";

    static constexpr Permissions AdminPermissions = Permissions::All();
    /// Of a group that is created on a property page.
    static constexpr Permissions DefaultPermissions{GroupPermissions::Read,     GroupPermissions::Modify,
                                                    GroupPermissions::Create,   GroupPermissions::Delete,
                                                    GroupPermissions::Rename,   GroupPermissions::CreateMilestone,
                                                    GroupPermissions::SetTitle, GroupPermissions::ViewLog};
    /// Of "Everyone" in a new repository.
    static constexpr Permissions EveryonePermissions{GroupPermissions::Read,      GroupPermissions::Modify,
                                                     GroupPermissions::Create,    GroupPermissions::Delete,
                                                     GroupPermissions::Rename,    GroupPermissions::CreateMilestone,
                                                     GroupPermissions::AddProject};
    static constexpr Notifications AdminNotifications = Notifications::All();
    static constexpr Notifications DefaultNotifications{GroupNotification::Create, GroupNotification::CheckIn,
                                                        GroupNotification::Delete};
    /// Every action but Notify.
    static constexpr StateActions AdminStateActions =
        StateActions::FromBits(~StateActions{GroupStateActions::Notify}.Bits());
    static constexpr StateActions DefaultStateActions{};

    Permissions GetPermissions() const { return permissions_; }
    void SetPermissions(Permissions permissions) { permissions_ = permissions; }
    Notifications GetNotifications() const { return notifications_; }
    void SetNotifications(Notifications notifications) { notifications_ = notifications; }
    /// Nothing unless `user` is a member.
    std::optional<Permissions> GetUserPermissions(std::string_view user) const;
    std::optional<Notifications> GetUserNotifications(std::string_view user) const;

    /// The members, in the order in which they were added.
    const std::vector<std::string>& GetUserList() const { return users_; }
    int GetGroupMemeberNum() const { return static_cast<int>(users_.size()); }
    /// Empty when there is no such member.
    std::string GetUser(int index) const;
    std::string GetFirstUser() const { return GetUser(0); }
    bool FindUser(std::string_view user) const;
    /// False when that changed nothing.
    bool AddUser(std::string_view user);
    bool RemoveUser(std::string_view user);

    StateActionMap& GetStateActionMap() { return stateActions_; }
    const StateActionMap& GetStateActionMap() const { return stateActions_; }
    bool StateExists(std::string_view state) const;
    /// No actions for a state that the group does not know.
    StateActions GetStateActions(std::string_view state) const;
    void SetState(std::string_view state, StateActions actions);
    /// Forgets all other states.
    void InitStates(const std::vector<std::string>& states, StateActions actions);
    void CopyStateActionMap(const UserGroup& other) { stateActions_ = other.stateActions_; }
    /// Adds the actions of `from` to those of `to`, state by state.
    static void CopyStateActionMap(const StateActionMap& from, StateActionMap& to);

    /// An action's word in mail queues and logs, and back. Whatever is not an action is "Unknown".
    static std::string_view GetNotificationAction(GroupNotification action);
    static GroupNotification GetNotificationEnum(std::string_view word);

    /// Replaces `groups` by those of the project's file, which also sets `inheritPermissions` and `siteSignature` of
    /// its parameters. Without a file the groups stay. False when the file may exist but cannot be read for now.
    static bool ReadGroup(CStrMap<UserGroup>& groups, ProjectData& project);
    /// Leaves out members whom the setup does not know.
    static bool WriteGroup(const CStrMap<UserGroup>& groups, ProjectData& project);

    /// Reads the group from a binary setup or project file. Throws what `archive` throws.
    void Serialize(CArchive& archive, std::uint32_t arcVersion);

private:
    Permissions permissions_;
    Notifications notifications_;
    std::vector<std::string> users_;
    StateActionMap stateActions_;
};

}  // namespace orvane
