/*
 * Shows messages, progress and the wait cursor through Qt widgets, which may be used only on the
 * thread that owns the QApplication. Every entry point therefore asks the same guard first. On
 * another thread a message goes to the base class, progress yields a null pointer and the cursor
 * is left alone. BeginWait and EndWait push and pop Qt's stack of override cursors, so their calls
 * must come in pairs.
 */
#include "orvcore/ui/kit/QtUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>

#include "orvcore/ui/kit/MDialog.h"

namespace orvane {
namespace {

// qApp is null while no QApplication exists, so it is tested before its thread is asked for.
bool MayShowWindows() {
    return qApp && QThread::currentThread() == qApp->thread();
}

QMessageBox::Icon IconOf(Severity severity) {
    switch (severity) {
    case Severity::Question: return QMessageBox::Question;
    case Severity::Information: return QMessageBox::Information;
    case Severity::Warning: return QMessageBox::Warning;
    default: return QMessageBox::Critical;
    }
}

/// Appears only once the operation has proved slow.
class ProgressWindow : public ProgressDisplay {
public:
    explicit ProgressWindow(std::string_view title) : dialog_(CurrentWindow()) {
        dialog_.setWindowTitle(ToQt(title));
        QLabel* text = Label({});
        text->setMinimumWidth(Columns * text->fontMetrics().averageCharWidth());
        dialog_.setLabel(text);
        dialog_.setWindowModality(Qt::ApplicationModal);
        dialog_.setMinimumDuration(PatienceMilliseconds);
        // With auto reset, Qt would reset and hide the window as soon as the value reached the
        // maximum, even if the caller went on with another total.
        dialog_.setAutoReset(false);
    }

    bool Update(std::string_view text, std::uint64_t done, std::uint64_t total) override {
        if (dialog_.labelText() != ToQt(text)) dialog_.setLabelText(ToQt(text));
        // A total of 0 means the amount is unknown: a range from 0 to 0 makes Qt show a busy bar.
        dialog_.setMaximum(total == 0 ? 0 : Steps);
        // The 64-bit counts are scaled to 1000 steps because Qt takes an int: 3 of 8 gives 375.
        dialog_.setValue(total == 0 ? 0 : static_cast<int>(Steps * (static_cast<double>(done) / total)));
        // Until the window is there to block them, clicks would start another operation inside this one.
        QApplication::processEvents(dialog_.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !dialog_.wasCanceled();
    }

private:
    static constexpr int PatienceMilliseconds = 500;
    static constexpr int Columns = 50;
    static constexpr int Steps = 1000;

    QProgressDialog dialog_;
};

}  // namespace

Message::Reply QtUserInterface::Present(const Message& message) {
    if (!MayShowWindows()) return UserInterface::Present(message);

    QMessageBox box(IconOf(message.severity), "Orvane", ToQt(message.text),
                    message.isQuestion ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, CurrentWindow());
    // Otherwise Qt would guess the format and might read angle brackets in a message as markup.
    box.setTextFormat(Qt::PlainText);
    if (message.isQuestion) {
        // Escape and Enter both give the answer that the message declares safe.
        const auto safe = message.safeAnswer ? QMessageBox::Yes : QMessageBox::No;
        box.setEscapeButton(safe);
        box.setDefaultButton(safe);
    }
    if (!message.checkBox.empty()) box.setCheckBox(CheckBox(message.checkBox));

    // A message that is no question has only an Ok button, so its reply has `yes` false.
    const bool yes = RunModal(box) == QMessageBox::Yes;
    return {.yes = yes, .checked = box.checkBox() && box.checkBox()->isChecked()};
}

std::unique_ptr<ProgressDisplay> QtUserInterface::BeginProgress(std::string_view title) {
    return MayShowWindows() ? std::make_unique<ProgressWindow>(title) : nullptr;
}

void QtUserInterface::BeginWait() {
    if (MayShowWindows()) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUserInterface::EndWait() {
    if (MayShowWindows()) QApplication::restoreOverrideCursor();
}

}  // namespace orvane
