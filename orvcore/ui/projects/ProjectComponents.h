#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/VHListCtrl.h"
#include "orvcore/ui/kit/MListCtrl.h"
#include "orvcore/ui/kit/MPropertySheet.h"

namespace orvane {

/// The Components page: the projects, folders and files that count as parts of a project. It edits them in place, and
/// lists the project's sub-projects beside them.
class ProjectComponents : public MPropertyPage {
public:
    ProjectComponents(std::string_view name, ProjectPrm& prm);

private:
    void OnInitDialog() override;
    bool OnSave() override;
    bool IsSubProject(std::string_view name) const;
    std::string SelectedName();
    void UpdateDeleteButton();

    void AddComponent(const std::string& name, ComponentType type);
    void OnAddProject();
    void OnAddFolder();
    void OnAddFiles();
    void AddFile(const std::string& path);
    void OnDelete();
    void OnReport();

    std::string name_;
    ProjectData& project_;
    CStrMap<ComponentType>& components_;
    std::string lastFolder_;

    std::shared_ptr<VHListCtrl> rows_ = std::make_shared<VHListCtrl>();
    MListCtrl* list_ = Make<MListCtrl>("Components", rows_);
    QPushButton* delete_ = Button("Delete Item...", [this] { OnDelete(); });
};

}  // namespace orvane
