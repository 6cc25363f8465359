#pragma once

#include "orvcore/util/list/Report.h"

namespace orvane {

/// The "Report" dialog, which asks for the format, file, columns and order; the desktop shows the result.
class QtReportWindows : public ReportWindows {
public:
    bool ConfirmReport(ReportList& list, ReportRequest& request) override;
    void ShowReport(std::string_view file) override;
};

}  // namespace orvane
