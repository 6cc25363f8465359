// A project's groups, and the rights that they give.

#include <algorithm>

#include <fmt/format.h>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/WorkflowTexts.h"
#include "platform/Ascii.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

using Permissions = UserGroup::Permissions;
using enum UserGroup::GroupPermissions;

/// The rights that the project's repository is able to honour.
Permissions GrantableBy(const ProjectPrm& prm) {
    // The read-only cases list what remains, so a right added to the enumeration stays excluded
    // there until it is named. The general case below starts from all rights and takes some away,
    // so there a new right is granted by default.
    if (prm.IsVssRepository() && prm.remote.ReadOnly) return {Read, CreateMilestone, EditMilestone};
    if (prm.IsCvsRepository() && prm.cvs.IsReadOnly()) return {Read, CreateMilestone};

    Permissions grantable = Permissions::All();
    if (!prm.AdminSupported()) {
        for (const auto right : {ChangeHistory, SetTitle, ViewLog}) grantable.Clear(right);
    }
    return grantable;
}

void TraceRights(std::string_view holder, Permissions rights) {
    // The text is formatted only while tracing is on. The rights appear as hexadecimal bits: 26 is
    // shown as "1a".
    if (FunctionTraceIsOn()) TraceEvent(holder, fmt::format("{:x}", rights.Bits()));
}

}  // namespace

// AddGroup leaves an existing group alone, so repeated calls neither reset rights nor lose
// members. EveryonePermissions apply only when the master parameters have no such group.
void ProjectPrm::CreateDefaultGroups() {
    AddGroup(UserGroup::Admin, UserGroup::AdminPermissions, UserGroup::AdminStateActions);
    const auto ofMaster = ProjectData::MasterPrj().prm.GetPermissions(UserGroup::All);
    AddGroup(UserGroup::All, ofMaster.value_or(UserGroup::EveryonePermissions), UserGroup::DefaultStateActions);
}

void ProjectPrm::InitDefaultGroups() {
    CreateDefaultGroups();
    const auto& administrators = RCSSetup::TheSetup().adminArray;
    // The current user steps in only when the setup names no administrators. If that name is empty
    // too, the group gets no member here.
    if (const std::string user = CurrentUserName(); administrators.empty() && !user.empty())
        AddUser(UserGroup::Admin, user);
    for (const std::string& user : administrators) AddUser(UserGroup::Admin, user);
}

bool ProjectPrm::AddGroup(std::string_view group, Permissions permissions, UserGroup::StateActions actions) {
    // A single lookup both tests the name and makes the entry. When the name is taken, the
    // existing group comes back untouched and its rights and actions are not applied.
    const auto [entry, added] = groups.try_emplace(std::string(group));
    if (!added) return false;
    entry->second.SetPermissions(permissions);
    // The actions are given for the states known at this moment, so the states should be in place
    // before groups are added.
    entry->second.InitStates(states.order, actions);
    return true;
}

bool ProjectPrm::RemoveGroup(std::string_view group) {
    return groups.erase(std::string(group)) != 0;
}

std::optional<UserGroup> ProjectPrm::GetUserList(std::string_view group) const {
    const UserGroup* found = FindGroup(group);
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<Permissions> ProjectPrm::GetPermissions(std::string_view group) const {
    const UserGroup* found = FindGroup(group);
    return found ? std::optional(found->GetPermissions()) : std::nullopt;
}

bool ProjectPrm::SetPermissions(std::string_view group, Permissions permissions) {
    UserGroup* found = FindGroup(group);
    if (!found) return false;
    // An empty set stays empty, so a group can be left with no rights at all; {SetTitle} becomes
    // {Read, SetTitle}.
    if (permissions.Any()) permissions.Set(Read);
    found->SetPermissions(permissions);
    return true;
}

std::optional<UserGroup::Notifications> ProjectPrm::GetNotifications(std::string_view group) const {
    const UserGroup* found = FindGroup(group);
    return found ? std::optional(found->GetNotifications()) : std::nullopt;
}

bool ProjectPrm::SetNotifications(std::string_view group, Notifications notifications) {
    UserGroup* found = FindGroup(group);
    if (!found) return false;
    found->SetNotifications(notifications);
    return true;
}

int ProjectPrm::GetGroupMemeberNum(std::string_view group) const {
    const UserGroup* found = FindGroup(group);
    return found ? found->GetGroupMemeberNum() : -1;
}

bool ProjectPrm::AddUser(std::string_view group, std::string_view user) {
    UserGroup* found = FindGroup(group);
    return found && found->AddUser(user);
}

bool ProjectPrm::FindUser(std::string_view group, std::string_view user) const {
    const UserGroup* found = FindGroup(group);
    return found && found->FindUser(user);
}

// Rights add up over the groups, and no group can take away what another gives. If Everyone has
// {Read} and a group of the user has {Read, SetTitle}, the sum is {Read, SetTitle}; a read-only
// CVS repository cuts it down to {Read}.
Permissions ProjectPrm::GetUserPermissions(std::string_view user, bool withEveryone) const {
    const TraceFunction trace("ProjectPrm::GetUserPermissions");
    const std::string member = user.empty() ? CurrentUserName() : std::string(user);
    TraceEvent("User", member);

    Permissions rights;
    for (const auto& [name, group] : groups) {
        // Everyone is decided by the parameter alone, and its list of members is not consulted.
        const bool counts = name == UserGroup::All ? withEveryone : group.FindUser(member);
        if (!counts) continue;
        TraceRights(name, group.GetPermissions());
        rights |= group.GetPermissions();
    }
    // The limit is applied to the sum, after the loop, so the trace shows first what each group
    // gives and then what is left.
    rights = rights & GrantableBy(*this);
    TraceRights("permissions", rights);
    return rights;
}

bool ProjectPrm::IsSignatureMatch() const {
    // Signatures that differ only in case count as equal.
    return EqualsNoCase(siteSignature, RCSSetup::TheSetup().GetSignature());
}

bool ProjectPrm::InitGroupMap(ProjectData& project) {
    // The result is returned only at the end: the four flags are computed from whatever `groups`
    // then holds, even after a failed reading.
    const bool read = UserGroup::ReadGroup(groups, project);

    Notifications wanted;
    for (const auto& [name, group] : groups) wanted |= group.GetNotifications();
    notify = ownNotify = wanted.Any();
    attachDiff = ownAttachDiff = wanted.Has(UserGroup::GroupNotification::AttachDiff);

    // The master's flags already include what it inherits, so one step up is enough, provided that
    // InitGroupMap has run for the master first. The two own flags are left out of this, and still
    // tell what this project's groups want.
    if (inheritNotification && !project.IsMasterPrj()) {
        const ProjectPrm& master = project.GetMasterProject().prm;
        notify |= master.notify;
        attachDiff |= master.attachDiff;
    }
    return read;
}

bool ProjectData::IamAdmin() const {
    // Membership of the administrators' group decides, not the rights held; without that group the
    // answer is false.
    return prm.FindUser(UserGroup::Admin, prm.CurrentUserName());
}

std::string ProjectData::GetAdmin() const {
    // Until the project is online, a fixed text stands in for the name, so the result is for
    // display and not for comparing with user names.
    if (!isOnline_) return std::string(Text::AdminUnloadedYet.text);
    const UserGroup* administrators = prm.FindGroup(UserGroup::Admin);
    return administrators ? administrators->GetFirstUser() : "<no admin group>";
}

bool ProjectPrm::HasStateMail(std::string_view abbreviation) const {
    // One group is enough, and with no groups the answer is false.
    return std::ranges::any_of(groups, [abbreviation](const auto& entry) {
        return entry.second.GetStateActions(abbreviation).Has(UserGroup::GroupStateActions::Notify);
    });
}

void ProjectPrm::CopyStateInfo(const ProjectPrm& other) {
    // The states are replaced as a whole, while groups are only matched by name: one that `other`
    // lacks keeps its actions, and one that only `other` has is not added.
    states = other.states;
    for (auto& [name, group] : groups) {
        if (const UserGroup* model = other.FindGroup(name)) group.CopyStateActionMap(*model);
    }
}

}  // namespace orvane
