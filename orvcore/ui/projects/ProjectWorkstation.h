#pragma once

#include <optional>
#include <string>

#include "orvcore/projects/ProjectWindows.h"
#include "orvcore/ui/kit/MPropertySheet.h"
#include "orvcore/ui/kit/Trees.h"

namespace orvane {

/// The Work Folder page: whether this user keeps a branch of the project in the shared folder or in one of their own.
class ProjectWorkstation : public MPropertyPage {
public:
    explicit ProjectWorkstation(ProjectData& project);

    /// After OK, for the sheet's owner to store; nothing when the choice is as it was.
    std::optional<LocalWorkFolder> GetNewWorkRoot() const;

private:
    void OnInitDialog() override;
    void OnLoad() override;
    bool OnSave() override;
    void OnOK() override;
    void OnBranchSelected(const std::string& branch);
    std::string DefaultFolder() const;
    void OnBrowse();

    ProjectData& project_;
    std::string branch_;
    std::string defaultFolder_;
    std::string localFolder_;
    std::string initialLocalFolder_;
    bool useLocal_ = false;

    MDropDownTreeCtrl* branches_ = Make<MDropDownTreeCtrl>();
    QLineEdit* localEdit_ = Make<QLineEdit>();
};

}  // namespace orvane
