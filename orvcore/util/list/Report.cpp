/*
 * Turns a compact option string into a report request and carries it out. Parsing consumes the
 * text from the front through the Take helpers, which shorten the view they are given. DoReport
 * then confirms the request, settles the file name, writes the report and shows it; a quiet
 * request skips the two window steps.
 */
#include "orvcore/util/list/Report.h"

#include <algorithm>

#include "orvcore/util/text/ListTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

// Leaves `rest` untouched when the prefix is absent, so calls can be chained as alternatives.
bool Take(std::string_view& rest, std::string_view prefix) {
    if (!rest.starts_with(prefix)) return false;
    rest.remove_prefix(prefix.size());
    return true;
}

std::string_view TakeDigits(std::string_view& rest) {
    const std::string_view digits = rest.substr(0, rest.find_first_not_of("0123456789"));
    rest.remove_prefix(digits.size());
    return digits;
}

/// Takes every option but "O:" from the front of `rest`.
void TakeOptions(std::string_view& rest, ReportRequest& request) {
    // Another round follows only after something was consumed, so the loop ends. A repeated option
    // overrides the earlier one, except that "C:" adds more columns.
    while (true) {
        if (rest.starts_with("R:A") || rest.starts_with("R:H") || rest.starts_with("R:X")) {
            // The enumerators have the option letters as their values.
            request.format = static_cast<ReportFormat>(rest[2]);
            rest.remove_prefix(3);
        } else if (Take(rest, "C:")) {
            // One digit is one column: "C:013" asks for 0, 1 and 3, so columns from 10 up cannot
            // be named.
            for (const char digit : TakeDigits(rest)) request.columns.push_back(digit - '0');
        } else if (Take(rest, "S:")) {
            const int column = LeadingInt(TakeDigits(rest));
            // Ascending unless a "D" follows; an "A" is consumed as well, or it would stop the
            // parse.
            request.order = {column, Take(rest, "A") || !Take(rest, "D")};
        } else if (Take(rest, "H:")) {
            request.hyperlinks = LeadingInt(TakeDigits(rest)) != 0;
        } else if (Take(rest, "Q:")) {
            request.quiet = true;
        } else {
            return;
        }
    }
}

std::string_view Suffix(ReportFormat format) {
    return format == ReportFormat::Html ? ".htm" : format == ReportFormat::Xml ? ".xml" : ".txt";
}

}  // namespace

std::optional<ReportRequest> ParseReportCommand(std::string_view command) {
    ReportRequest request;
    TakeOptions(command, request);
    if (command.empty()) return request;
    if (!Take(command, "O:")) return std::nullopt;

    // A path may itself hold "C:", so it ends at the first place from which there is nothing but options.
    for (std::size_t length = 0;; ++length) {
        // A fresh copy for each attempt, so that options read from inside the path leave no trace.
        // In "O:C:\a.txtQ:" the attempt at 0 takes "C:" and sticks at the backslash; at 8 only
        // "Q:" is left, so the output is "C:\a.txt". At the latest the loop ends when the path
        // takes up all the text.
        ReportRequest whole = request;
        std::string_view rest = command.substr(length);
        TakeOptions(rest, whole);
        if (!rest.empty()) continue;
        whole.output = command.substr(0, length);
        return whole;
    }
}

bool ReportList::DoReport(std::string_view command) {
    if (const auto request = ParseReportCommand(command)) return DoReport(*request);
    ShowError(Text::BadReportCommand, command);
    return false;
}

bool ReportList::DoReport(ReportRequest request) {
    auto& windows = Installed<ReportWindows>();
    if (!request.quiet && !windows.ConfirmReport(*this, request)) return false;
    // Comes after the dialog, which may have changed both the output and the format that decides
    // the suffix.
    if (request.output.empty()) request.output = GetTempName({}, "report", Suffix(request.format));

    // The wait cursor lives as long as this if statement and is gone before the viewer opens.
    if (const SysWaitCursor wait; !WriteReport(*this, request)) {
        ShowError(Text::CannotWriteReport, request.output, files::LastErrorText());
        return false;
    }
    if (!request.quiet) windows.ShowReport(request.output);
    return true;
}

}  // namespace orvane
