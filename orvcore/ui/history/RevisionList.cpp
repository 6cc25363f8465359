/*
 * Fills the revision list from a shared history and builds the dialog that picks the report's
 * links. The dialog is itself a RevisionLinks, so its check boxes write straight into the result.
 */
#include "orvcore/ui/history/RevisionList.h"

namespace orvane {

RevisionList::RevisionList(const std::shared_ptr<CFileRevisionInfo>& history) : MListCtrl("Revisions", history) {
    // InitList comes after the base has taken the history and before a row is selected.
    history->InitList();
    SelectFirst();
}

CRevisionReportDlg::CRevisionReportDlg(const RevisionLinks& links)
    : MDialog("Revision Report Dialog", CFileRevisionInfo::HyperlinksTopic), RevisionLinks(links) {
    const auto link = [this](std::string_view text, bool& field) {
        QCheckBox* const box = CheckBox(text);
        Bind(box, field);
        return box;
    };
    SetBody(
        Column({Group("Generate Hyper-links",
                      Column({link("Link 'Revision Number' column to source files", sourceFile),
                              link("Link 'Check-in Date' column to difference analysis reports", modificationReport),
                              link("Link Description' column to full description ", description)})),
                Stretch}));
}

}  // namespace orvane
