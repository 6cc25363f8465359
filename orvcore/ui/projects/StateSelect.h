#pragma once

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/ui/kit/MDialog.h"

namespace orvane {

/// "Set State": promotes a file, demotes it, or gives it any state of the workflow. The caller applies the choice.
class StateSelect : public MDialog {
public:
    /// `state` is a position in the order of states: the present one, and after OK the chosen one.
    StateSelect(const ProjectPrm& prm, int& state);

private:
    enum Choice { Promote, Demote, Change };

    void OnOK() override;
    void UpdateButtons();

    int& state_;
    QButtonGroup* choice_ = RadioGroup(this, {"Promote to:", "Demote to:", "Change to:"}, [this] { UpdateButtons(); });
    QComboBox* states_ = Make<QComboBox>();
};

}  // namespace orvane
