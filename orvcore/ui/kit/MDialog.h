#pragma once

#include <string_view>

#include <QDialog>
#include <QDialogButtonBox>

#include "orvcore/ui/kit/Exchange.h"
#include "orvcore/ui/kit/Layouts.h"
#include "orvcore/ui/kit/QtText.h"

namespace orvane {

/// The window over which a modal one opens now; null when the program shows none.
QWidget* CurrentWindow();

/// Runs any Qt dialog modally, with the ordinary cursor even while the library shows the wait cursor.
int RunModal(QDialog& dialog);

/// A modal dialog: a body over the standard buttons. The constructor of a derived class makes its controls, binds its
/// fields and calls `SetBody`; its caller fills the fields, calls `DoModal` and reads them.
class MDialog : public QDialog, public Exchange {
public:
    static constexpr int NoHelp = 0;
    static constexpr QDialogButtonBox::StandardButtons OkAndCancel = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;

    /// With a topic there is a Help button, and F1 works.
    explicit MDialog(std::string_view title, int helpTopic = NoHelp,
                     QDialogButtonBox::StandardButtons buttons = OkAndCancel);

    /// Loads, shows the dialog and waits. True when it was confirmed.
    bool DoModal();

    /// As the OK button: saves and, unless that is refused, calls `OnOK` and closes.
    void accept() override;
    /// As the Cancel button, Escape and the close box.
    void reject() override;

protected:
    /// `columns` is the least width, in average characters.
    void SetBody(QLayout* body, int columns = 0);
    QDialogButtonBox& Buttons() { return *buttons_; }

    /// False keeps the dialog open.
    virtual bool MayCancel() { return true; }
    virtual void OnHelp();

    void keyPressEvent(QKeyEvent* event) override;

private:
    int helpTopic_;
    QDialogButtonBox* buttons_;
};

/// Shows a dialog that derives from its fields on a copy of `fields`, which take its values when the user confirms.
template <class Dialog, class Fields>
bool EditInDialog(Fields& fields) {
    Dialog dialog(fields);
    if (!dialog.DoModal()) return false;
    fields = dialog;
    return true;
}

}  // namespace orvane
