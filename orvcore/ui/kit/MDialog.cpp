/*
 * Runs dialogs modally over the window in use and ties the standard buttons to loading and saving.
 * `DoModal` loads the fields and then waits in `RunModal`. OK arrives in `accept`, which closes
 * only after `Save` succeeds, and Cancel arrives in `reject`, which closes only if `MayCancel`
 * agrees.
 */
#include "orvcore/ui/kit/MDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include "orvcore/setup/RcsSetup.h"

namespace orvane {

QWidget* CurrentWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

int RunModal(QDialog& dialog) {
    // Placed over the current window without becoming its child, since the caller owns the dialog and may keep it.
    if (QWidget* owner = CurrentWindow(); owner && !dialog.parentWidget()) {
        // Asking for the id creates the native window. Before that `windowHandle` is null, and the
        // next line would dereference it.
        dialog.winId();
        dialog.windowHandle()->setTransientParent(owner->windowHandle());
    }
    const bool waiting = QApplication::overrideCursor() != nullptr;
    // Qt stacks override cursors: the arrow goes on top for as long as the dialog runs, and taking
    // it off brings the wait cursor back.
    if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    if (waiting) QApplication::restoreOverrideCursor();
    return result;
}

MDialog::MDialog(std::string_view title, int helpTopic, QDialogButtonBox::StandardButtons buttons)
    : helpTopic_(helpTopic),
      buttons_(Make<QDialogButtonBox>(helpTopic == NoHelp ? buttons : buttons | QDialogButtonBox::Help)) {
    setWindowTitle(ToQt(title));
    connect(buttons_, &QDialogButtonBox::accepted, this, &MDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &MDialog::reject);
    connect(buttons_, &QDialogButtonBox::helpRequested, this, &MDialog::OnHelp);
}

bool MDialog::DoModal() {
    Load();
    return RunModal(*this) == Accepted;
}

void MDialog::accept() {
    // A refused save returns before `OnOK`, so nothing is committed and the dialog stays open.
    if (!Save()) return;
    OnOK();
    QDialog::accept();
}

void MDialog::reject() {
    if (MayCancel()) QDialog::reject();
}

void MDialog::SetBody(QLayout* body, int columns) {
    QBoxLayout* whole = Column({body, buttons_});
    whole->addStrut(columns * fontMetrics().averageCharWidth());
    setLayout(whole);
    PrepareForKeyboard(*this);
}

void MDialog::OnHelp() {
    if (helpTopic_ != NoHelp) RCSSetup::DoContextHelp(helpTopic_);
}

void MDialog::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::HelpContents) || event->key() == Qt::Key_F1) return OnHelp();
    QDialog::keyPressEvent(event);
}

}  // namespace orvane
