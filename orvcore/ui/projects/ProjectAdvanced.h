#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/ui/kit/MPropertySheet.h"
#include "orvcore/ui/kit/PropertyList.h"

namespace orvane {

/// The Advanced page: options that are each inherited or set. On OK it writes those options, and nothing else, into
/// the parameters. After "Default" it also deletes the project's parameter files.
class ProjectAdvanced : public MPropertyPage {
public:
    /// `global` edits the values that everybody shares; otherwise this user's own.
    ProjectAdvanced(ProjectPrm& prm, std::string_view projectName, bool global);

private:
    /// Entry 0 of the combo box inherits; entry n sets `values[n - 1]`.
    struct OptionRow {
        const ProjectOption& option;
        std::vector<int> values;
        int inherited;
        QComboBox& choice;

        /// A value that is not on offer selects the entry that inherits.
        void Select(int value) const;
    };

    void OnInitDialog() override;
    bool OnSave() override;
    void OnOK() override;
    void AddRows(const ProjectPrm& reference);
    void ReadRows(ProjectPrm& into) const;
    void OnInheritAll();
    void OnDefault();

    ProjectPrm& target_;
    ProjectData& project_;
    const bool global_;
    ProjectPrm shown_;
    bool defaultsPressed_ = false;
    std::vector<OptionRow> rows_;

    CPropertyListCtrl* list_ = Make<CPropertyListCtrl>();
};

}  // namespace orvane
