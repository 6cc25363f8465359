/*
 * Creates the Qt side of the library's window interfaces as one object and hands it out behind an
 * untyped pointer. The caller must keep that pointer, as the windows stay installed no longer than
 * its last copy.
 */
#include "orvcore/ui/Windows.h"

#include "orvcore/ui/history/QtHistoryWindows.h"
#include "orvcore/ui/kit/QtUserInterface.h"
#include "orvcore/ui/kit/ReportDlg.h"
#include "orvcore/ui/merge/MergeStatusWindow.h"
#include "orvcore/ui/projects/QtProjectWindows.h"
#include "orvcore/ui/remote/LoginDlg.h"
#include "orvcore/ui/remote/QtConnectionDialogs.h"
#include "platform/Seam.h"

namespace orvane {
namespace {

struct AllWindows {
    Supplied<UserInterface, QtUserInterface> messages;
    Supplied<ReportWindows, QtReportWindows> reports;
    Supplied<LoginWindows, QtLoginWindows> logins;
    Supplied<ConnectionDialogs, QtConnectionDialogs> connections;
    Supplied<ProjectWindows, QtProjectWindows> projects;
    Supplied<HistoryWindows, QtHistoryWindows> history;
    Supplied<MergeWindows, QtMergeWindows> merges;
};

}  // namespace

InstalledWindows InstallWindows() {
    // The shared pointer remembers the real type, so the members are destroyed properly even
    // through void.
    return std::make_shared<AllWindows>();
}

}  // namespace orvane
