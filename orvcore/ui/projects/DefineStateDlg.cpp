/*
 * Edits a copy of one state together with a map of what each group may do in it, and writes both
 * back on OK. Opening the dialog fills the map from the groups of `prm_`; after that the action
 * tree shows and changes the map entry of the selected group. `OnSave` and `OnOK` both go through
 * `ValidAndUnique`, so the abbreviation that the user agrees to is the one that is stored.
 */
#include "orvcore/ui/projects/DefineStateDlg.h"

#include <QEvent>

#include "orvcore/projects/GroupFlagTables.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/ui/projects/GroupReports.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr int DefineStateTopic = 3014;
constexpr std::uint32_t Black = 0;

}  // namespace

DefineStateDlg::DefineStateDlg(ProjectPrm& prm, std::string_view projectName, StateItem& item, bool builtIn,
                               bool isMaster)
    : MDialog("Define State", DefineStateTopic),
      prm_(prm),
      item_(item),
      edited_(item),
      editor_(prm, projectName, isMaster) {
    const bool isNew = item.abbreviation.empty();
    if (isNew) edited_.colour = Black;

    auto* description = Make<QLineEdit>();
    Bind(name_, edited_.name);
    Bind(abbreviation_, edited_.abbreviation);
    Bind(description, edited_.description);
    name_->setEnabled(!builtIn);
    abbreviation_->setEnabled(!builtIn);
    colour_->setReadOnly(true);
    // The field is read-only, so a click on it serves as a second way to the color picker, through
    // `eventFilter`.
    colour_->installEventFilter(this);

    QAbstractButton* pickColour = BrowseButton("Choose the color", [this] { OnPickColour(); });
    // The report takes the abbreviation from the unedited `item_` but the actions from `actions_`,
    // so unsaved ticks count in it.
    QPushButton* report = Button("Report", [this] { ReportStateActions(item_, prm_, actions_); });
    report->setEnabled(!isNew);
    SetBody(Column({Group("State Properties", Form({{"State Name:", name_},
                                                    {"System Abbr.:", abbreviation_},
                                                    {"Display Color:", Row({colour_, pickColour})},
                                                    {"Description:", description}})),
                    Group("Group Assignments",
                          Column({Row({groups_, actionTree_}),
                                  Row({Button("Add", [this] { OnAdd(); }), delete_, members_, Stretch, report})}))}));
}

void DefineStateDlg::OnInitDialog() {
    ReportList& list = groups_->List();
    list.SetColumns({ListColumn::Text(Text::GroupColumn.text)});
    list.SortBy(0);
    for (const auto& [name, group] : prm_.groups) {
        list.AddItem({name});
        // An Admin group with no entry for this state starts from the administrators' defaults;
        // one that has an entry keeps it, even if it grants nothing.
        const bool undecidedAdmin = name == UserGroup::Admin && !group.StateExists(item_.abbreviation);
        actions_[name] = undecidedAdmin ? UserGroup::AdminStateActions : group.GetStateActions(item_.abbreviation);
    }
    // The action's enum value is the id of its check box, which `onChange` casts back.
    for (const StateActionRow& row : StateActionTable)
        actionTree_->AddCheckBox(static_cast<int>(row.action), row.label.text);

    groups_->onSelect = [this] { UpdateControls(); };
    actionTree_->onChange = [this](int bit, bool allowed) {
        actions_[groups_->SelectedText()].Set(static_cast<UserGroup::GroupStateActions>(bit), allowed);
    };
    UpdateControls();
    ShowColour();
}

bool DefineStateDlg::OnSave() {
    if (edited_.name.empty()) return Refuse(name_, Text::StateNameMissing);
    if (edited_.name != item_.name && prm_.StateNameExists(edited_.name)) return Refuse(name_, Text::StateNameTaken);

    const std::string typed = edited_.abbreviation;
    if (typed.empty() || typed == item_.abbreviation) return true;
    const std::string converted = ValidAndUnique(typed);
    // Declining the converted form sends the user back to the field. Agreeing leaves `edited_` as
    // typed, since `OnOK` does the conversion itself.
    return converted == typed || Ask(Severity::Warning, Text::ConvertAbbreviation, typed, converted) ||
           Refuse(abbreviation_);
}

void DefineStateDlg::OnOK() {
    if (edited_.abbreviation.empty()) {
        edited_.abbreviation = ValidAndUnique(edited_.name);
    } else if (edited_.abbreviation != item_.abbreviation) {
        edited_.abbreviation = ValidAndUnique(edited_.abbreviation);
    }
    item_ = edited_;
    // The groups file their actions under the final abbreviation, so it has to be settled first. A
    // group removed meanwhile may still have an entry in `actions_`, but is no longer in
    // `prm_.groups` and so is passed over.
    for (auto& [name, group] : prm_.groups) group.SetState(item_.abbreviation, actions_[name]);
}

std::string DefineStateDlg::ValidAndUnique(std::string_view wanted) const {
    const std::string valid = MakeValidSymName(wanted);
    std::string candidate = valid;
    // The state's own stored abbreviation counts as free. If the valid form is `Ready`, and
    // `Ready` and `Ready_0` belong to other states, the loop tries suffix 0, then 1, and gives
    // `Ready_1`.
    for (int suffix = 0; prm_.StateExists(candidate) && candidate != item_.abbreviation; ++suffix) {
        candidate = Concat(valid, "_", std::to_string(suffix));
    }
    return candidate;
}

bool DefineStateDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched != colour_ || event->type() != QEvent::MouseButtonRelease) return MDialog::eventFilter(watched, event);
    OnPickColour();
    return true;
}

void DefineStateDlg::ShowColour() {
    QPalette painted = colour_->palette();
    painted.setColor(QPalette::Base, ToQtColour(edited_.colour));
    colour_->setPalette(painted);
}

void DefineStateDlg::OnPickColour() {
    edited_.colour = PickColour(edited_.colour).value_or(edited_.colour);
    ShowColour();
}

void DefineStateDlg::UpdateControls() {
    const std::string group = groups_->SelectedText();
    delete_->setEnabled(GroupEditor::MayRemove(group));
    members_->setEnabled(GroupEditor::HasMembers(group));
    actionTree_->setEnabled(!group.empty());
    for (const StateActionRow& row : StateActionTable) {
        // Testing for an empty group first keeps the lookup from making an entry under an empty
        // name.
        actionTree_->SetChecked(static_cast<int>(row.action), !group.empty() && actions_[group].Has(row.action));
    }
}

void DefineStateDlg::OnAdd() {
    const auto group = editor_.Add();
    if (!group) return;
    groupsChanged_ = true;
    // Deleting a group leaves its entry in the map, so a new group of the same name must start
    // afresh. This comes before the selection, which displays the entry.
    actions_[*group] = {};
    groups_->Select(groups_->List().AddItem({*group}));
}

}  // namespace orvane
