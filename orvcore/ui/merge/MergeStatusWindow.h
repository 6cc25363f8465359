#pragma once

#include <string_view>

#include <QComboBox>

#include "orvcore/core/merge/MergeStatusDlg.h"
#include "orvcore/ui/kit/MDialog.h"

namespace orvane {

/// The widgets of a `MergeStatusDlg`. It closes when an action succeeds, or is cancelled by Escape or its close box.
class MergeStatusWindow : public MDialog {
public:
    explicit MergeStatusWindow(MergeStatusDlg& merge);

private:
    using Command = bool (MergeStatusDlg::*)();

    QLayout* Triangle();
    QLayout* Information();
    QLayout* Actions();
    /// `tip` is also its name for a screen reader.
    QPushButton* PictureButton(const QIcon& picture, std::string_view tip, Command command, bool enabled);

    MergeStatusDlg::Action ChosenAction() const;
    void UpdateControls();
    void OnGo();

    MergeStatusDlg& merge_;
    MergeStatusDlg::Texts texts_;
    QComboBox* actions_ = Make<QComboBox>();
    QPushButton* go_ = Button("Go!", [this] { OnGo(); });
};

class QtMergeWindows : public MergeWindows {
public:
    void ShowMergeStatus(MergeStatusDlg& dialog) override { MergeStatusWindow(dialog).DoModal(); }
};

}  // namespace orvane
