#include "orvcore/ui/projects/QtProjectWindows.h"

#include <map>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/ui/kit/Trees.h"
#include "orvcore/ui/projects/PrjReference.h"
#include "orvcore/ui/projects/ProjectAdvanced.h"
#include "orvcore/ui/projects/ProjectComponents.h"
#include "orvcore/ui/projects/ProjectGeneral.h"
#include "orvcore/ui/projects/ProjectNotification.h"
#include "orvcore/ui/projects/ProjectSecurity.h"
#include "orvcore/ui/projects/ProjectWorkflow.h"
#include "orvcore/ui/projects/ProjectWorkstation.h"
#include "orvcore/ui/projects/SelectRepDlg.h"

namespace orvane {
namespace {

MPropertyPage& AddPage(MPropertySheet& window, SheetPage page, ProjectSheet& sheet) {
    const std::string& name = sheet.projectName;
    switch (page) {
    case SheetPage::General: return window.AddPage<ProjectGeneral>(sheet.general, sheet.prm);
    case SheetPage::Components: return window.AddPage<ProjectComponents>(name, sheet.prm);
    case SheetPage::Security: return window.AddPage<ProjectSecurity>(sheet.securityName, sheet.prm);
    case SheetPage::Shadow: return window.AddPage<PrjReference>(name, sheet.prm);
    case SheetPage::Notification: return window.AddPage<ProjectNotification>(name, sheet.prm);
    case SheetPage::Workflow: return window.AddPage<ProjectWorkflow>(sheet.prm, name);
    case SheetPage::Advanced: return window.AddPage<ProjectAdvanced>(sheet.prm, name, sheet.sharedOptions);
    case SheetPage::WorkFolder: break;
    }
    return window.AddPage<ProjectWorkstation>(ProjectData::GetProject(name));
}

class RenameProjectDlg : public MDialog {
public:
    explicit RenameProjectDlg(std::string_view oldName) : MDialog("Rename") {
        constexpr int Columns = 50;
        auto* from = Make<QLineEdit>(ToQt(oldName));
        auto* to = Make<QLineEdit>();
        from->setReadOnly(true);
        Bind(to, newName);
        SetBody(Form({{"From :", from}, {"To :", to}}), Columns);
        to->setFocus();
    }

    std::string newName;
};

}  // namespace

bool QtProjectWindows::RunSheet(ProjectSheet& sheet) {
    MPropertySheet window(sheet.title);
    std::map<SheetPage, MPropertyPage*> pages;
    for (const SheetPage page : sheet.pages) pages[page] = &AddPage(window, page, sheet);
    if (pages.contains(sheet.startPage)) window.SetActivePage(*pages[sheet.startPage]);

    const bool confirmed = window.DoModal();
    for (const auto& [which, page] : pages) {
        sheet.changed.Set(which, page->IsChanged());
        if (!confirmed) continue;
        if (const auto* general = dynamic_cast<ProjectGeneral*>(page)) sheet.general = general->Fields();
        if (const auto* workFolder = dynamic_cast<ProjectWorkstation*>(page))
            sheet.newWorkRoot = workFolder->GetNewWorkRoot();
    }
    return confirmed;
}

std::optional<std::string> QtProjectWindows::SelectFromTree(const TreeSelection& selection) {
    TreeSelect dialog(selection.title, selection.tree, selection.message, selection.mayCancel);
    return dialog.DoModal() ? std::optional(dialog.GetSelected()) : std::nullopt;
}

std::optional<std::string> QtProjectWindows::AskProjectName(std::string_view oldName) {
    RenameProjectDlg dialog(oldName);
    return dialog.DoModal() ? std::optional(dialog.newName) : std::nullopt;
}

bool QtProjectWindows::EditRepository(const RepData* record) {
    return SelectRepDlg(record).DoModal();
}

}  // namespace orvane
