#include "orvcore/ui/notify/LogList.h"

namespace orvane {
namespace {

constexpr int HelpTopic = 2650;

}  // namespace

LogList::LogList(std::string_view projectName)
    : MDialog("Project Events", HelpTopic, QDialogButtonBox::Close), events_(std::make_shared<EventList>(projectName)) {
    constexpr int Columns = 180, Lines = 20;
    rows_->setMinimumHeight(Lines * fontMetrics().lineSpacing());
    SetBody(Column({rows_, Row({report_, reset_, Stretch})}), Columns);
}

void LogList::OnInitDialog() {
    events_->InitList();
    rows_->SelectFirst();
    reset_->setEnabled(events_->MayReset());
}

}  // namespace orvane
