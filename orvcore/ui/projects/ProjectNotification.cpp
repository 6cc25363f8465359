/*
 * Shows which notifications the selected group gets and writes a changed tick straight into the
 * ProjectPrm that the page was given. The selected row decides where the ticks come from and go
 * to: a group's own notifications, or projLog for the extra event log row. Selecting a row runs
 * UpdateControls, which reads the flags into the boxes; a tick runs Store, which gathers the
 * boxes, writes the flags back and calls UpdateControls again. OnLoad has to build the rows first,
 * since it also sets the id by which the event log row is recognised.
 */
#include "orvcore/ui/projects/ProjectNotification.h"

#include <string>
#include <utility>

#include "orvcore/projects/GroupFlagTables.h"
#include "orvcore/ui/projects/EditedProject.h"
#include "orvcore/util/text/PageTexts.h"

namespace orvane {
namespace {

using Action = UserGroup::GroupNotification;

constexpr int NotificationTopic = 1380;
constexpr int WrappingLines[] = {0, 1, 2, 5, 10, 20};

}  // namespace

ProjectNotification::ProjectNotification(std::string_view projectName, ProjectPrm& prm)
    : MPropertyPage("Notification", NotificationTopic),
      prm_(prm),
      project_(EditedProject(projectName, prm)),
      editor_(prm, projectName, prm.IsMasterPrm()) {
    QBoxLayout* boxes = Column({});
    for (const NotificationRow& row : NotificationTable) {
        actions_[row.action] = CheckBox(row.label, [this] { Store(); });
        boxes->addWidget(actions_[row.action]);
        // This box has no entry in actions_, since it qualifies CheckIn and is no action in its
        // own right. UpdateControls and Store therefore handle it apart from the loop.
        if (row.action == Action::CheckIn) boxes->addLayout(Indented(attachDiff_));
    }
    diffMode_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    groups_->onSelect = [this] { UpdateControls(); };
    connect(diffMode_, &QComboBox::activated, this, &ProjectNotification::Store);

    SetBody(Row({Column({groups_, Row({add_, remove_, members_, Stretch})}),
                 Column({Group("Notification Properties", boxes),
                         Form({{"Comparison mode:", diffMode_}, {"Wrapping Lines:", diffWrap_}}), Stretch})}));
}

void ProjectNotification::OnInitDialog() {
    ReportList& list = groups_->List();
    list.SetRegistryName("GroupList");
    list.SetColumns({ListColumn::Text(Text::GroupColumn.text)});
    list.SortBy(0);

    diffMode_->addItems({ToQt(Text::DiffMode), ToQt(Text::FriendlyMode)});
    // Store casts the index back to ComparisonMode, so the two items above must stand in the order
    // of its enumerators.
    diffMode_->setCurrentIndex(static_cast<int>(prm_.diffMode));
    // The line count travels as item data, which lets OnOK read a number even for the entry that
    // shows words.
    diffWrap_->addItem(ToQt(Text::ShowAllLines), ProjectPrm::ShowAllLines);
    for (const int lines : WrappingLines) diffWrap_->addItem(QString::number(lines), lines);
    diffWrap_->setCurrentIndex(diffWrap_->findData(prm_.diffWrap));
}

void ProjectNotification::OnLoad() {
    ReportList& list = groups_->List();
    list.DeleteAllItems();
    for (const auto& [name, group] : prm_.groups) list.AddItem({name});
    eventLogRow_ = OffersEventLog() ? list.AddItem({Text::EventLogRow.text}) : NoItem;
    groups_->SelectFirst();
    UpdateControls();
}

void ProjectNotification::OnOK() {
    const int lines = diffWrap_->currentData().toInt();
    // The old value comes back from the exchange, so going from 5 to 10 marks the page changed and
    // leaving 5 alone does not.
    if (std::exchange(prm_.diffWrap, lines) != lines) SetChanged();
}

bool ProjectNotification::OffersEventLog() const {
    if (prm_.IsFtpRepository() || prm_.refFolder.RefFolderMode != RefFolderPrm::Mode::WindowsFolder) return false;
    // A null project has no permissions to ask, so the row is offered.
    return project_.IsNull() || project_.HasPermission(UserGroup::GroupPermissions::ViewLog);
}

// Compares ids and not texts, so a group that happens to bear the row's label is not taken for it.
bool ProjectNotification::OnEventLogRow() {
    return eventLogRow_ != NoItem && groups_->Selected() == eventLogRow_;
}

void ProjectNotification::UpdateControls() {
    const bool eventLog = OnEventLogRow();
    const std::string group = eventLog ? "" : groups_->SelectedText();
    const UserGroup::Notifications flags =
        eventLog ? prm_.projLog : prm_.GetNotifications(group).value_or(UserGroup::Notifications());

    for (const auto& [action, box] : actions_) box->setChecked(flags.Has(action));
    attachDiff_->setEnabled(flags.Has(Action::CheckIn) && !eventLog);
    // With AttachDiff set but CheckIn clear, the box shows unticked and is disabled.
    attachDiff_->setChecked(flags.Has(Action::CheckIn) && flags.Has(Action::AttachDiff));
    add_->setEnabled(!eventLog);
    remove_->setEnabled(GroupEditor::MayRemove(group));
    members_->setEnabled(GroupEditor::HasMembers(group));
}

void ProjectNotification::Store() {
    // The set starts empty and replaces the stored one whole, so a flag that no box supplies is
    // dropped.
    UserGroup::Notifications flags;
    for (const auto& [action, box] : actions_) flags.Set(action, box->isChecked());
    flags.Set(Action::AttachDiff, flags.Has(Action::CheckIn) && attachDiff_->isChecked());

    if (diffMode_->currentIndex() >= 0) prm_.diffMode = static_cast<ComparisonMode>(diffMode_->currentIndex());
    if (OnEventLogRow()) {
        prm_.projLog = flags;
    } else {
        prm_.SetNotifications(groups_->SelectedText(), flags);
    }
    SetChanged();
    UpdateControls();
}

void ProjectNotification::OnAdd() {
    const auto group = editor_.Add();
    if (!group) return;
    SetChanged();
    groups_->Select(groups_->List().AddItem({*group}));
}

void ProjectNotification::OnRemove() {
    if (editor_.Remove(*groups_)) SetChanged();
}

void ProjectNotification::OnMembers() {
    if (editor_.EditMembers(groups_->SelectedText(), true)) SetChanged();
}

}  // namespace orvane
