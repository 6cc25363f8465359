#pragma once

#include <string_view>

#include "orvcore/util/list/ReportList.h"

namespace orvane {

/// A list of the product: it has the user's colours, and its reports carry the product's name and help topics.
class VHListCtrl : public ReportList {
public:
    VHListCtrl();

    /// Takes the colours from the current setup, as the constructor does.
    void InitColours();
    RowColours normalColours;
    RowColours alertColours;
    RowColours actionColours;

    using ReportList::DoReport;
    /// The topics are those of the report dialog and of its hyperlinks; 0 stands for the general one on reports.
    bool DoReport(int helpId, int hlHelpId, std::string_view command = {});
    bool ReportHelp(ContextHelpId part) const override;

private:
    int helpId_ = 0;
    int hlHelpId_ = 0;
};

}  // namespace orvane
