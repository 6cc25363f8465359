#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/ui/kit/MListCtrl.h"
#include "orvcore/ui/kit/MPropertySheet.h"
#include "orvcore/ui/kit/Trees.h"
#include "orvcore/ui/projects/GroupEditor.h"

namespace orvane {

/// The Security page: a project's groups with their members and rights, which it changes in place, and those that the
/// project inherits, which it only shows.
class ProjectSecurity : public MPropertyPage {
public:
    ProjectSecurity(std::string_view projectName, ProjectPrm& prm);

private:
    class GroupList;

    void OnLoad() override;
    void UpdateControls();
    void OnPermissionChanged(UserGroup::GroupPermissions permission, bool granted);
    void OnAdd();
    void OnRemove();
    void OnMembers();
    void OnInheritChanged();

    std::string projectName_;
    ProjectPrm& prm_;
    ProjectData& project_;
    GroupEditor editor_;

    std::shared_ptr<GroupList> rows_;
    MListCtrl* groups_;
    MOptionTree* permissions_ = Make<MOptionTree>("Permissions");
    QPushButton* remove_ = Button("Remove...", [this] { OnRemove(); });
    QPushButton* members_ = Button("Members...", [this] { OnMembers(); });
    QCheckBox* inherit_ = CheckBox("Inherit permissions from system", [this] { OnInheritChanged(); });
};

}  // namespace orvane
