#pragma once

#include <string>
#include <string_view>

#include "orvcore/setup/VHListCtrl.h"

namespace orvane {

/// The "Project Definition Report": every project that the user may see, with its roots and its administrator.
class CProjectsReports : public VHListCtrl {
public:
    /// Fills the list from the calling context's projects.
    void InitList();

    /// Has the document explorer write the page of a row's project to `file`. False when it could not be started.
    bool GenerateHlReport(ItemId item, std::string_view file) const;

    /// Asks for the form of the report, and shows it. False when the user cancelled or nothing could be written.
    static bool LaunchReportDialog();
};

/// Makes the description of a project the tooltip of a row. False when there is no such row.
bool SetToolTip(ReportList& list, ItemId item, std::string_view project);

}  // namespace orvane
