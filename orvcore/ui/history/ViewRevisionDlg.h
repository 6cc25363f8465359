#pragma once

#include <string>
#include <string_view>

#include <QEvent>

#include "orvcore/core/history/HistoryWindows.h"
#include "orvcore/ui/kit/MDialog.h"

namespace orvane {

/// "ORVANESRV_MADE_CHANGE": posted to every window of the program when the settings of a file type have changed.
QEvent::Type MadeChangeEvent();

/// "View Revision": whether to edit the work file, view a revision or break it down, and how. It remembers the answers.
class CViewRevisionDlg : public MDialog, public ViewRevisionChoice {
public:
    /// Editing also takes the right to modify.
    CViewRevisionDlg(RCSFile& file, std::string_view revision, bool editable);

private:
    void OnInitDialog() override;
    void OnLoad() override { UpdateButtons(); }
    bool OnSave() override;
    void OnOK() override;

    QAbstractButton* Radio(Action choice) const { return actions_->button(static_cast<int>(choice)); }
    QAbstractButton* Radio(Viewer choice) const { return viewers_->button(static_cast<int>(choice)); }
    void UpdateButtons();
    void OnBrowse();
    void SaveViewer() const;

    RCSFile& file_;
    const bool binary_;
    const bool associationValid_;
    bool saveViewer_ = false;

    QButtonGroup* actions_ =
        RadioGroup(this, {"Edit work file", "View Revision", "Breakdown revision"}, [this] { UpdateButtons(); });
    QButtonGroup* viewers_ =
        RadioGroup(this, {"Explorer association", "Built-in", "User defined:"}, [this] { UpdateButtons(); });
    QLineEdit* command_ = Make<QLineEdit>();
    QAbstractButton* browse_ = BrowseButton("Choose the viewer", [this] { OnBrowse(); });
    QCheckBox* save_ = CheckBox("Save settings for this extension");
    QCheckBox* author_ = CheckBox("Author");
    QCheckBox* date_ = CheckBox("Date");
    QCheckBox* number_ = CheckBox("Revision");
};

}  // namespace orvane
