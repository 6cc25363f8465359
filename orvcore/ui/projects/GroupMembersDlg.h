#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/UserGroup.h"
#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/kit/Trees.h"

namespace orvane {

/// Shows every user of the setup, with the members of one group checked. It changes `group` as the user clicks, so
/// give it a copy.
class GroupMembersDlg : public MDialog {
public:
    GroupMembersDlg(UserGroup& group, std::string_view groupName, std::string_view projectName);

    void SetMinMembers(int count) { minMembers_ = count; }
    void SetMaxMembers(int count) { maxMembers_ = count; }
    bool requireEmail = false;  ///< Warns when a user without an address is added.
    bool readOnly = false;

private:
    void OnInitDialog() override;
    bool OnSave() override;
    void OnMemberChanged(const std::string& user, bool member);

    UserGroup& group_;
    std::string groupName_;
    std::optional<int> minMembers_;
    std::optional<int> maxMembers_;
    std::vector<std::string> users_;

    MOptionTree* members_ = Make<MOptionTree>("Members");
};

}  // namespace orvane
