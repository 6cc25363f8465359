#pragma once

#include <memory>
#include <string_view>

#include "orvcore/notify/EventLog.h"
#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/kit/MListCtrl.h"

namespace orvane {

/// "Project Events": shows a project's event log, reports on it, and lets those who may change history reset it.
class LogList : public MDialog {
public:
    explicit LogList(std::string_view projectName = {});

private:
    void OnInitDialog() override;

    std::shared_ptr<EventList> events_;
    MListCtrl* rows_ = Make<MListCtrl>("Events", events_);
    QPushButton* reset_ = Button("Reset Log", [this] { events_->Reset(); });
    QPushButton* report_ = Button("Report...", [this] { events_->DoReport(); });
};

}  // namespace orvane
