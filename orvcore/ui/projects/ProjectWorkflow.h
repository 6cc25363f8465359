#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/ui/kit/MListCtrl.h"
#include "orvcore/ui/kit/MPropertySheet.h"

namespace orvane {

/// The Workflow page: a project's states and their order, or that it takes its master's.
///
/// It works on a copy. OK writes back the states, each group's actions in them, and what was done to groups in the
/// Define State dialog; whatever other pages changed meanwhile stays.
class ProjectWorkflow : public MPropertyPage {
public:
    ProjectWorkflow(ProjectPrm& prm, std::string_view projectName);

private:
    class StateListCtrl;

    void OnInitDialog() override;
    void OnLoad() override;
    void OnOK() override;

    /// The position in the order of states.
    std::optional<int> SelectedPosition();
    void Fill(std::optional<int> select = std::nullopt);
    void UpdateButtons();

    void OnInheritChanged();
    /// Runs the Define State dialog; true when the user confirmed it.
    bool Define(StateItem& state, bool builtIn);
    void OnAdd();
    void OnEdit();
    void OnRemove();
    void Move(int step);
    void OnSetBase();
    void OnDefault();

    ProjectPrm& target_;
    std::string projectName_;
    ProjectData& project_;
    const bool isMaster_;
    ProjectPrm copy_;
    CStrMap<UserGroup> baseGroups_;  ///< The target's groups when the copy last took them in.

    std::shared_ptr<StateListCtrl> rows_;
    MListCtrl* states_;
    QPushButton* add_ = Button("Add", [this] { OnAdd(); });
    QPushButton* edit_ = Button("Edit", [this] { OnEdit(); });
    QPushButton* remove_ = Button("Remove", [this] { OnRemove(); });
    QPushButton* moveUp_ = Button("Move Up", [this] { Move(-1); });
    QPushButton* moveDown_ = Button("Move Down", [this] { Move(1); });
    QPushButton* setBase_ = Button("Set Base", [this] { OnSetBase(); });
    QPushButton* default_ = Button("Default", [this] { OnDefault(); });
    QCheckBox* inherit_ = CheckBox("Inherit from System", [this] { OnInheritChanged(); });
};

}  // namespace orvane
