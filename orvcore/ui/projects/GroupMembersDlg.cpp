/*
 * Lists the users of the setup as check boxes and passes each click straight on to `group_`. A
 * box's id is the user's index in `users_`, so that list must keep its order once the boxes exist.
 * `OnSave` then judges the group as the clicks have left it.
 */
#include "orvcore/ui/projects/GroupMembersDlg.h"

#include <algorithm>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Ascii.h"

namespace orvane {
namespace {

constexpr int MembersTopic = 1740;

}  // namespace

GroupMembersDlg::GroupMembersDlg(UserGroup& group, std::string_view groupName, std::string_view projectName)
    : MDialog("Group Members", MembersTopic), group_(group), groupName_(groupName) {
    members_->onChange = [this](int user, bool member) { OnMemberChanged(users_.at(user), member); };
    SetBody(Column({Form({{Label("Project:"), Label(projectName)}, {Label("Group:"), Label(groupName)}}), members_}));
}

void GroupMembersDlg::OnInitDialog() {
    const RCSSetup& setup = RCSSetup::TheSetup();
    for (const auto& [name, user] : setup.users) users_.push_back(name);
    std::ranges::stable_sort(users_, LessNoCase());

    const bool isEveryone = groupName_ == UserGroup::All;
    int id = 0;
    for (const std::string& user : users_) {
        const bool inSite = setup.IsInsiteUser(user);
        // The group of all users shows every in-site user as checked, whether or not the group
        // names them, and lets no box be changed. In the Admin group the boxes of users who are
        // not in-site are locked.
        members_->AddCheckBox(id, user, group_.FindUser(user) || (isEveryone && inSite));
        members_->SetReadOnly(id++, readOnly || isEveryone || (groupName_ == UserGroup::Admin && !inSite));
    }
}

bool GroupMembersDlg::OnSave() {
    const int count = group_.GetGroupMemeberNum();
    if (minMembers_ && count < *minMembers_) return Refuse(members_, Text::TooFewMembers, *minMembers_);
    if (maxMembers_ && count > *maxMembers_) return Refuse(members_, Text::TooManyMembers, *maxMembers_);
    return true;
}

void GroupMembersDlg::OnMemberChanged(const std::string& user, bool member) {
    if (!member) {
        group_.RemoveUser(user);
        return;
    }
    const UserData* data = Lookup(RCSSetup::TheSetup().users, user);
    // The missing address brings a warning but does not stop the user from being added.
    if (requireEmail && (!data || data->GetEmail().empty())) ShowWarning(Text::MemberHasNoEmail, user);
    group_.AddUser(user);
}

}  // namespace orvane
