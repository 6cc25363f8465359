/*
 * Builds a scrolling form row by row: titles and blanks span both columns, while choices pair a
 * caption with a combo box. The rows go into one layout on an inner widget, which the scroll area
 * stretches to its own width.
 */
#include "orvcore/ui/kit/PropertyList.h"

#include <QWheelEvent>

#include "orvcore/ui/kit/Layouts.h"
#include "orvcore/ui/kit/QtText.h"

namespace orvane {
namespace {

// In 0x00BBGGRR order this is blue 0x90, green 0x1F and red 0.
constexpr std::uint32_t TitleColour = 0x901F00;

/// Leaves the wheel to the list, so that scrolling past a row never changes it.
class RowChoice : public QComboBox {
public:
    // A combo box by default also takes focus from the wheel; this policy leaves only Tab and
    // clicks.
    RowChoice() { setFocusPolicy(Qt::StrongFocus); }

private:
    // An ignored event passes on to the parent, and so reaches the scroll area.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

}  // namespace

CPropertyListCtrl::CPropertyListCtrl() : rows_(Form({})) {
    constexpr int RowSpacing = 3, LeastLines = 20;
    auto* content = Make<QWidget>();
    content->setLayout(rows_);
    rows_->setVerticalSpacing(RowSpacing);
    setWidget(content);
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(LeastLines * fontMetrics().lineSpacing());
}

void CPropertyListCtrl::AddTitle(std::string_view title) {
    QLabel* label = Label(title);
    QFont bold = font();
    bold.setBold(true);
    label->setFont(bold);
    // Half a line of space sets a title off from the rows above it; the first needs none.
    if (rows_->rowCount() > 0) label->setContentsMargins(0, fontMetrics().height() / 2, 0, 0);

    // The dark blue of the titles could not be read on a dark theme.
    QPalette colours = palette();
    if (colours.base().color().lightness() > colours.text().color().lightness()) {
        colours.setColor(QPalette::Text, ToQtColour(TitleColour));
        label->setPalette(colours);
    }
    rows_->addRow(label);
}

QComboBox& CPropertyListCtrl::AddChoice(std::string_view label, const std::vector<std::string>& entries, bool enabled) {
    QComboBox* choice = Make<RowChoice>();
    for (const std::string& entry : entries) choice->addItem(ToQt(entry));
    choice->setEnabled(enabled);

    QLabel* caption = Label(label, choice);
    // Sets captions in from the titles.
    caption->setIndent(fontMetrics().height());
    caption->setEnabled(enabled);
    rows_->addRow(caption, choice);
    return *choice;
}

void CPropertyListCtrl::AddEmptyRow() {
    QLabel* blank = Label("");
    blank->setMinimumHeight(fontMetrics().lineSpacing());
    rows_->addRow(blank);
}

}  // namespace orvane
