/*
 * Hands each modal window of the program under test to the act that waits for it. WithDialog
 * leaves a pointer to the act and calls the code that opens the window; the application spots the
 * window's Show event, takes the pointer and queues Work, which then runs in the event loop of
 * that window. Once the act has closed the window, the opening call returns and WithDialog checks
 * that the pointer was taken. A single pointer is shared by all of this, so one act at most can
 * wait at a time.
 */
#include "tests/orvcore/ui/support/Screen.h"

#include <exception>
#include <memory>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "orvcore/ui/kit/QtText.h"

namespace orvane::test {
namespace {

/// What to do with the next modal window.
const Act* expected = nullptr;

// Fails the test if no act was waiting or the act leaves the window open.
void Work(QDialog& dialog, const Act* act) {
    const std::string title = FromQt(dialog.windowTitle());
    if (!act) {
        ADD_FAILURE() << "Nobody expected the window '" << title << "'";
    } else {
        // Exceptions must end here, because Qt does not support throwing through its event loop.
        // This is also how a failed lookup in Window ends an act.
        try {
            Window window(dialog);
            (*act)(window);
            EXPECT_FALSE(dialog.isVisible()) << "The window '" << title << "' stayed open";
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    // A window left open would keep its event loop running, and the call that opened it would
    // never return.
    if (dialog.isVisible()) dialog.done(QDialog::Rejected);
}

/// The application of the test program, which hands each modal window to the act that waits for it.
class Application : public QApplication {
public:
    Application(int& count, char** arguments) : QApplication(count, arguments) {
        setQuitOnLastWindowClosed(false);
        // Window finds and works Qt's own widgets, which a native file picker does not have.
        setAttribute(Qt::AA_DontUseNativeDialogs);
        // The file picker remembers its folders; not in the settings of whoever runs the tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }

    // Spontaneous Show events come from the window system and are passed over, as no dialog is
    // being opened then. A progress dialog is let through without an act, but takes one that is
    // waiting.
    bool notify(QObject* receiver, QEvent* event) override {
        auto* dialog =
            event->type() == QEvent::Show && !event->spontaneous() ? qobject_cast<QDialog*>(receiver) : nullptr;
        if (dialog && dialog->isModal() && (expected || !qobject_cast<QProgressDialog*>(dialog))) {
            // The pointer is cleared before the act runs, so that the act can itself wait for a
            // further window.
            const Act* act = std::exchange(expected, nullptr);
            // Queued, because at the Show event the window is not ready yet. With the dialog as
            // context, the call is dropped if the dialog is destroyed first.
            QMetaObject::invokeMethod(
                dialog, [dialog, act] { Work(*dialog, act); }, Qt::QueuedConnection);
        }
        return QApplication::notify(receiver, event);
    }

private:
    QTemporaryDir settings_;
};

/// Started by the first test that needs it, and ended before Qt's own statics are.
class SharedApplication : public testing::Environment {
public:
    void Start() {
        if (application_) return;
        // Qt reads the platform when the application is constructed, so this has to come before
        // that.
        if (qEnvironmentVariableIsEmpty("ORVANE_SCREENSHOTS")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Fails the test on whatever Qt logs, except for warnings that do not start with "QWidget"
        // or "QLayout".
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtWarningMsg || text.startsWith("QWidget") || text.startsWith("QLayout")) {
                ADD_FAILURE() << FromQt(text);
            }
        });
        application_ = std::make_unique<Application>(count_, arguments_);
    }
    void TearDown() override { application_.reset(); }

private:
    // QApplication keeps referring to the argument count and array, so these members are declared
    // before it and outlive it.
    char name_[9] = "ui_tests";
    char* arguments_[2] = {name_, nullptr};
    int count_ = 1;
    std::unique_ptr<Application> application_;
};

// GoogleTest takes ownership of the environment and deletes it; this pointer only borrows it.
auto* const shared =
    static_cast<SharedApplication*>(testing::AddGlobalTestEnvironment(std::make_unique<SharedApplication>().release()));

}  // namespace

void ExpectDialog(const Act& act) {
    expected = &act;
}

void WithDialog(const std::function<void()>& open, const Act& act) {
    ExpectDialog(act);
    try {
        open();
    } catch (...) {
        // The act may be gone once the exception has left the caller, so no later window may find
        // the pointer.
        expected = nullptr;
        throw;
    }
    EXPECT_EQ(std::exchange(expected, nullptr), nullptr) << "No window opened";
}

Screen::Screen() {
    shared->Start();
}

bool Screen::Open(std::string_view pathOrAddress) {
    opened.emplace_back(pathOrAddress);
    return true;
}

}  // namespace orvane::test
