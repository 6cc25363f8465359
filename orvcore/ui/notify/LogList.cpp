#include "orvcore/ui/notify/LogList.h"

namespace orvane {
namespace {

constexpr int HelpTopic = 2650;

}  // namespace

LogList::LogList(std::string_view projectName)
    : MDialog("Project Events", HelpTopic, QDialogButtonBox::Close), events_(std::make_shared<EventList>(projectName)) {
    // It opens wide enough for its columns, and may be made as narrow as its buttons; the list then scrolls.
    constexpr int Columns = 180, NarrowestColumns = 60, Lines = 20;
    rows_->setMinimumHeight(Lines * fontMetrics().lineSpacing());
    SetBody(Column({rows_, Row({report_, reset_, Stretch})}), NarrowestColumns);
    resize(Columns * fontMetrics().averageCharWidth(), sizeHint().height());
}

void LogList::OnInitDialog() {
    events_->InitList();
    rows_->SelectFirst();
    reset_->setEnabled(events_->MayReset());
}

}  // namespace orvane
