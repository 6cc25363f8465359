#include "orvcore/ui/Windows.h"

#include "orvcore/ui/kit/QtUserInterface.h"
#include "orvcore/ui/kit/ReportDlg.h"
#include "platform/Seam.h"

namespace orvane {
namespace {

template <class Interface, class Implementation>
struct Supplied {
    Implementation implementation;
    Installation<Interface> installation{implementation};
};

struct AllWindows {
    Supplied<UserInterface, QtUserInterface> messages;
    Supplied<ReportWindows, QtReportWindows> reports;
};

}  // namespace

InstalledWindows InstallWindows() {
    return std::make_shared<AllWindows>();
}

}  // namespace orvane
