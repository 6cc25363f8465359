#pragma once

#include <map>
#include <string_view>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/ui/kit/MListCtrl.h"
#include "orvcore/ui/kit/MPropertySheet.h"
#include "orvcore/ui/projects/GroupEditor.h"

namespace orvane {

/// The Notification page: which actions each group hears of by mail, and which go into the event log.
/// Every change goes into the parameters at once, except the wrapping lines, which are taken on OK.
class ProjectNotification : public MPropertyPage {
public:
    ProjectNotification(std::string_view projectName, ProjectPrm& prm);

private:
    void OnInitDialog() override;
    void OnLoad() override;
    void OnOK() override;
    bool OffersEventLog() const;
    bool OnEventLogRow();
    void UpdateControls();
    void Store();
    void OnAdd();
    void OnRemove();
    void OnMembers();

    ProjectPrm& prm_;
    ProjectData& project_;
    GroupEditor editor_;
    ItemId eventLogRow_ = NoItem;

    MListCtrl* groups_ = Make<MListCtrl>("Groups");
    QPushButton* add_ = Button("Add", [this] { OnAdd(); });
    QPushButton* remove_ = Button("Remove", [this] { OnRemove(); });
    QPushButton* members_ = Button("Members", [this] { OnMembers(); });
    std::map<UserGroup::GroupNotification, QCheckBox*> actions_;
    QCheckBox* attachDiff_ = CheckBox("Attach file comparison", [this] { Store(); });
    QComboBox* diffMode_ = Make<QComboBox>();
    QComboBox* diffWrap_ = Make<QComboBox>();
};

}  // namespace orvane
