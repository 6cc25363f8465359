// What a user may do in a project: the rights of its groups, and of the groups of its masters.

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Messages.h"
#include "platform/Trace.h"

namespace orvane {

using Right = UserGroup::GroupPermissions;

// Merges the master's rights in as they stand, so the master must have been initialised first.
// Inheritance only adds: Read from the own groups and Modify from the master give both.
void ProjectData::InitPermissions(const ProjectData& master) {
    // An Internet project's server has already said what the user may do.
    if (!prm.IsIisRepository()) permissions_ = prm.GetUserPermissions({}, true);
    if (InheritPermissionsFromMaster()) {
        permissions_ |= master.permissions_;
        TraceEvent("Inherited permissions", std::to_string(master.permissions_.Bits()));
        TraceEvent("permissions", std::to_string(permissions_.Bits()));
    }
    InitUserStatePermissions();
}

void ProjectData::InitUserStatePermissions() {
    userStatePermissions_.clear();
    // The root has no master to copy from, and a project with states of its own starts from an
    // empty map. The copy shows the master as it is now; a later change there arrives only when
    // this runs again.
    if (!IsMasterPrj() && !prm.IsPrmLocallyChanged(ProjectPrm::Fields::StateIsLocal)) {
        userStatePermissions_ = GetMasterProject().userStatePermissions_;
    }
    const std::string user = prm.CurrentUserName();
    for (const auto& [name, group] : prm.groups) {
        if (group.FindUser(user)) UserGroup::CopyStateActionMap(group.GetStateActionMap(), userStatePermissions_);
    }
}

bool ProjectData::InheritPermissionsFromMaster() const {
    if (IsMasterPrj() || !prm.inheritPermissions) return false;
    // A project outside the central repository that stands directly below the root inherits
    // nothing. GetPermissions draws the same line by adding the root's groups for central projects
    // only.
    return IsCentralRepProject() || !GetMasterProject().IsMasterPrj();
}

// An empty name stands for the current user and is answered from the stored `permissions_`; rights
// of a named user are worked out from the groups on each call. When the parameters can't be
// loaded, nobody has rights, except in the root project.
UserGroup::Permissions ProjectData::GetPermissions(std::string_view user) {
    if (!InitProjectPrm() && !IsMasterPrj()) return {};
    if (user.empty()) return permissions_;
    if (!RCSSetup::TheSetup().IsValidUser(user, true)) return {};
    return GetPermissions(user, true, false);
}

UserGroup::Permissions ProjectData::GetPermissions(std::string_view user, bool everyone, bool inheritedOnly) {
    UserGroup::Permissions rights;
    if (IsNull()) return rights;
    if (!inheritedOnly) rights = prm.GetUserPermissions(user, everyone);
    if (!prm.inheritPermissions) return rights;

    for (const ProjectData* master : MasterChain()) {
        rights |= master->prm.GetUserPermissions(user, everyone);
        // A master that doesn't inherit still gives its own rights but ends the walk: with masters
        // A, then B, and inheritance off in A, neither B nor the root is asked.
        if (!master->prm.inheritPermissions) return rights;
    }
    if (IsCentralRepProject()) rights |= MasterPrj().prm.GetUserPermissions(user, everyone);
    return rights;
}

bool ProjectData::HasPermission(Right right, std::string_view user) {
    return GetPermissions(user).Has(right);
}

bool ProjectData::MayRead(std::string_view user) {
    if (HasPermission(Right::Read, user)) return true;
    AccessDenied(user).Show();
    return false;
}

bool ProjectData::IsReadOnly(std::string_view user) {
    // Compares the whole set, so Read together with another right gives false, and so does having
    // no rights.
    return GetPermissions(user) == UserGroup::Permissions{Right::Read};
}

// The result can be true while `ownAdmin` is false: the user then administers a central project
// through the root's Admin group.
bool ProjectData::MayAdmin(std::string_view user, bool& ownAdmin) {
    ownAdmin = prm.FindUser(UserGroup::Admin, user);
    return ownAdmin || (IsCentralRepProject() && MasterPrj().prm.FindUser(UserGroup::Admin, user));
}

bool ProjectData::MayEditDefinitions() {
    return !prm.IsIisRepository() && (IamAdmin() || RCSSetup::TheSetup().currentUserIsAdmin);
}

bool ProjectData::PermitUserStateAction(std::string_view state, UserGroup::GroupStateActions action) {
    const UserGroup::StateActions* actions = Lookup(userStatePermissions_, state);
    // An entry for the state decides alone, even against an administrator. Only a state without an
    // entry falls back to the right to edit definitions.
    return actions ? actions->Has(action) : MayEditDefinitions();
}

ProjectData::SetStateVerdict ProjectData::PermitSetStateAction(std::string_view state, bool isAbbreviation) {
    if (!IsWorkflowEnabled()) return {.enabled = false, .denied = true};
    const std::string abbreviation = isAbbreviation ? std::string(state) : prm.StateNameToAbbr(state).value_or("");
    const bool neverSetByHand = abbreviation == "dead" || abbreviation == "Undone";
    return {.enabled = true,
            .denied = neverSetByHand || !PermitUserStateAction(abbreviation, UserGroup::GroupStateActions::SetStates)};
}

Message ProjectData::AccessDenied(std::string_view user) const {
    const std::string name = user.empty() ? prm.CurrentUserName() : std::string(user);
    Message denied(Severity::Error, Text::ProjectAccessDenied, name, projectName_);
    // Whose the project is can only be said once its parameters have been read.
    if (IsCentralRepProject() || !isOnline_) return denied;
    return {Severity::Error, Text::AskProjectAdministrator, denied.text, GetAdmin()};
}

std::string ProjectData::GetProjectAccessError(std::string_view user) const {
    return AccessDenied(user).text;
}

// `message` is filled only for a network project. When None comes from missing rights, it stays as
// the caller passed it.
ProjectData::AccessMode ProjectData::GetPrjAccessMode(std::string& message) {
    if (prm.IsNetworkProject()) {
        message = Format(Text::NoWebAccessToNetworkProjects);
        return AccessMode::None;
    }
    const UserGroup::Permissions rights = GetPermissions();
    if (rights.Has(Right::Modify)) return AccessMode::ReadWrite;
    return rights.Has(Right::Read) ? AccessMode::ReadOnly : AccessMode::None;
}

// The nearest project with notification settings of its own wins, beginning with this one. Null()
// means that nobody is to be notified.
ProjectData& ProjectData::GetInheritNotificationPrj() {
    if (prm.ownNotify) return *this;
    if (!prm.notify) return Null();
    for (ProjectData* master : MasterChain()) {
        if (master->prm.ownNotify) return *master;
    }
    return Null();
}

}  // namespace orvane
