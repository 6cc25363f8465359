/*
 * Moves between pages by saving the one being left and loading the one entered. `TurnTo` does this
 * for a click on a tab, while OK saves only the active page and then calls `OnOK` on the visited
 * ones.
 */
#include "orvcore/ui/kit/MPropertySheet.h"

#include "orvcore/setup/RcsSetup.h"

namespace orvane {

void MPropertyPage::SetBody(QLayout* body) {
    setLayout(body);
    PrepareForKeyboard(*this);
}

MPropertySheet::MPropertySheet(std::string_view title) : MDialog(title, NoHelp, OkAndCancel | QDialogButtonBox::Help) {
    constexpr int Columns = 95;
    tabs_->setUsesScrollButtons(false);
    SetBody(Column({tabs_}), Columns);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        // Adding the first tab already emits this signal, before the sheet is shown and a page is
        // loaded.
        if (isVisible()) TurnTo(tab);
    });
}

void MPropertySheet::Adopt(MPropertyPage* page) {
    pages_.push_back(page);
    tabs_->addTab(page, ToQt(page->Caption()));
    if (!active_) active_ = page;
}

void MPropertySheet::Enter(MPropertyPage* page) {
    active_ = page;
    page->visited_ = true;
    tabs_->setCurrentWidget(page);
    page->Load();
}

void MPropertySheet::TurnTo(int tab) {
    MPropertyPage* wanted = pages_.at(tab);
    if (wanted == active_) return;

    // Back first, so that a refusal and its focus appear on the page at fault.
    tabs_->setCurrentWidget(active_);
    if (!OnSave()) return;
    if (!active_->endsSheet_) return Enter(wanted);
    OnOK();
    // `accept` would save the page a second time.
    done(Accepted);
}

void MPropertySheet::OnLoad() {
    if (active_) Enter(active_);
}

bool MPropertySheet::OnSave() {
    if (!active_) return true;
    active_->endsSheet_ = false;
    return active_->Save();
}

void MPropertySheet::OnOK() {
    for (MPropertyPage* page : pages_) {
        if (page->visited_) page->OnOK();
    }
}

void MPropertySheet::OnHelp() {
    if (active_) RCSSetup::DoContextHelp(active_->HelpTopic());
}

}  // namespace orvane
