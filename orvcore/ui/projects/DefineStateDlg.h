#pragma once

#include <string>
#include <string_view>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/kit/MListCtrl.h"
#include "orvcore/ui/kit/Trees.h"
#include "orvcore/ui/projects/GroupEditor.h"

namespace orvane {

/// "Define State": one workflow state, and what each group may do with files in it.
///
/// OK writes `item`, and the groups' actions in `prm`; the caller stores the state. Groups that are added, deleted or
/// given members change in `prm` at once, however the dialog ends.
class DefineStateDlg : public MDialog {
public:
    /// An `item` without an abbreviation is a new state. A `builtIn` one keeps its name and abbreviation.
    /// `isMaster`: `prm` is a copy of the master parameters.
    DefineStateDlg(ProjectPrm& prm, std::string_view projectName, StateItem& item, bool builtIn, bool isMaster);

    bool GroupsChanged() const { return groupsChanged_; }

private:
    void OnInitDialog() override;
    bool OnSave() override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::string ValidAndUnique(std::string_view wanted) const;

    void ShowColour();
    void OnPickColour();
    void UpdateControls();
    void OnAdd();

    ProjectPrm& prm_;
    StateItem& item_;
    StateItem edited_;
    CStrMap<UserGroup::StateActions> actions_;  ///< By group.
    GroupEditor editor_;
    bool groupsChanged_ = false;

    QLineEdit* name_ = Make<QLineEdit>();
    QLineEdit* abbreviation_ = Make<QLineEdit>();
    QLineEdit* colour_ = Make<QLineEdit>();
    MListCtrl* groups_ = Make<MListCtrl>("Groups");
    MOptionTree* actionTree_ = Make<MOptionTree>("Actions");
    QPushButton* delete_ = Button("Delete", [this] { groupsChanged_ |= editor_.Remove(*groups_); });
    QPushButton* members_ =
        Button("Members", [this] { groupsChanged_ |= editor_.EditMembers(groups_->SelectedText()); });
};

}  // namespace orvane
