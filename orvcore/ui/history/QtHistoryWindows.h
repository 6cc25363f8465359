/*
 * Answers the library's two history questions by running a modal dialog and returning the choice
 * it holds, or nothing if it was not confirmed.
 */
#pragma once

#include <optional>
#include <string_view>

#include "orvcore/ui/history/RevisionList.h"
#include "orvcore/ui/history/ViewRevisionDlg.h"

namespace orvane {

class QtHistoryWindows : public HistoryWindows {
public:
    std::optional<ViewRevisionChoice> AskViewRevision(RCSFile& file, std::string_view revision,
                                                      bool editable) override {
        CViewRevisionDlg dialog(file, revision, editable);
        // Copies just the ViewRevisionChoice base out of the dialog, which is gone on return.
        return dialog.DoModal() ? std::optional<ViewRevisionChoice>(dialog) : std::nullopt;
    }
    std::optional<RevisionLinks> AskRevisionLinks(const RevisionLinks& links) override {
        CRevisionReportDlg dialog(links);
        return dialog.DoModal() ? std::optional<RevisionLinks>(dialog) : std::nullopt;
    }
};

}  // namespace orvane
