#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QTabWidget>

#include "orvcore/ui/kit/MDialog.h"

namespace orvane {

/// One page of a sheet. It is loaded each time it is shown and saved each time it is left; a page that was never
/// shown is neither, and gets no `OnOK`.
class MPropertyPage : public QWidget, public Exchange {
public:
    MPropertyPage(std::string_view caption, int helpTopic) : caption_(caption), helpTopic_(helpTopic) {}

    const std::string& Caption() const { return caption_; }
    virtual int HelpTopic() const { return helpTopic_; }
    /// Whether the page has changed what it edits.
    bool IsChanged() const { return changed_; }

protected:
    void SetBody(QLayout* body);
    void SetChanged() { changed_ = true; }
    /// From `OnSave`: when this saving succeeds, the sheet ends as with OK.
    void EndSheet() { endsSheet_ = true; }

private:
    friend class MPropertySheet;

    std::string caption_;
    int helpTopic_;
    bool changed_ = false;
    bool endsSheet_ = false;
    bool visited_ = false;
};

/// Pages on tabs. OK saves the page in view, then has the visited pages commit in the order of their tabs.
class MPropertySheet : public MDialog {
public:
    explicit MPropertySheet(std::string_view title);

    /// The page lives as long as the sheet.
    template <class Page, class... Arguments>
    Page& AddPage(Arguments&&... arguments) {
        Page* page = Make<Page>(std::forward<Arguments>(arguments)...);
        Adopt(page);
        return *page;
    }
    /// The page to open with, in place of the first.
    void SetActivePage(MPropertyPage& page) { active_ = &page; }

private:
    void Adopt(MPropertyPage* page);
    void Enter(MPropertyPage* page);
    void TurnTo(int tab);

    void OnLoad() override;
    bool OnSave() override;
    void OnOK() override;
    void OnHelp() override;

    QTabWidget* tabs_ = Make<QTabWidget>();
    std::vector<MPropertyPage*> pages_;
    MPropertyPage* active_ = nullptr;
};

}  // namespace orvane
