#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/util/list/ReportList.h"

namespace orvane {

enum class ReportFormat : char { Text = 'A', Html = 'H', Xml = 'X' };

/// What to write of a list, and where.
struct ReportRequest {
    std::string output;  ///< A Windows path. Empty for a new file in the temporary folder.
    ReportFormat format = ReportFormat::Html;
    std::vector<int> columns;                ///< Empty for those that are shown. Numbers of no column are passed over.
    std::optional<ReportList::Order> order;  ///< Absent for the list's own.
    bool hyperlinks = false;
    bool quiet = false;  ///< No dialog before and no viewer after.
};

/// Reads options that follow one another, in any order and without separators; empty for anything else.
///
///     O:<file>    R:A, R:H or R:X     C:<a digit for each column>
///     S:<column>, then A or D         H:1 (hyperlinks)       Q: (quiet)
std::optional<ReportRequest> ParseReportCommand(std::string_view command);

/// Writes the report to `request.output`, and linked files into a folder beside it. Shows nothing. Where rows have
/// tooltips, these make a last column, "Description".
bool WriteReport(const ReportList& list, const ReportRequest& request);

/// The window that a report opens (see Seam.h).
class ReportWindows {
public:
    virtual ~ReportWindows() = default;
    /// Lets the user change the request; false cancels it. With nobody to ask, one that names its file goes ahead.
    virtual bool ConfirmReport(ReportList& /*list*/, ReportRequest& request) { return !request.output.empty(); }
    virtual void ShowReport(std::string_view /*file*/) {}
};

}  // namespace orvane
