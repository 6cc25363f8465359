/*
 * Edits the list of workflow states on a private copy of the parameters and writes it to the
 * target on OK. Groups can change through the state dialog as well as in the target while the page
 * is open, so baseGroups_ keeps the groups as last seen there, and ApplyGroupChanges carries over
 * just the differences. OnInitDialog must make the copy before the other handlers run; OnLoad then
 * brings in newer groups, and OnOK applies this page's changes. The handlers alter copy_ and call
 * Fill, since the rows refer to states by position.
 */
#include "orvcore/ui/projects/ProjectWorkflow.h"

#include <map>
#include <utility>

#include "orvcore/projects/StateData.h"
#include "orvcore/ui/projects/DefineStateDlg.h"
#include "orvcore/ui/projects/EditedProject.h"
#include "orvcore/util/text/PageTexts.h"

namespace orvane {
namespace {

constexpr int WorkflowTopic = 3009;
constexpr auto StateIsLocal = ProjectPrm::Fields::StateIsLocal;
// Positions below this belong to the built-in states and those from it on to the project's own.
// The order vector must keep that split, as the buttons and the list rely on it.
constexpr int FirstOwnState = StateInfo::BuiltInCount;

constexpr std::uint32_t PlainBackground = 0xFFFFFF;
constexpr std::uint32_t BuiltInBackground = 0xEBEBEB;
constexpr std::uint32_t BaseBackground = 0xC8FFFF;

/// Does to `groups` what turned `base` into `edited`: groups and members added and removed, and the state actions.
void ApplyGroupChanges(const CStrMap<UserGroup>& base, const CStrMap<UserGroup>& edited, CStrMap<UserGroup>& groups) {
    for (const auto& [name, group] : base) {
        if (!edited.contains(name)) groups.erase(name);
    }
    for (const auto& [name, after] : edited) {
        const UserGroup* found = Lookup(base, name);
        // try_emplace leaves a group of that name alone if `groups` has gained one too; the users
        // are then merged into it below.
        if (!found) groups.try_emplace(name, after);
        UserGroup* group = Lookup(groups, name);
        // The group was in base but has since been removed from `groups`; that removal stands.
        if (!group) continue;

        const UserGroup before = found ? *found : UserGroup();
        for (const std::string& user : before.GetUserList()) {
            if (!after.FindUser(user)) group->RemoveUser(user);
        }
        for (const std::string& user : after.GetUserList()) {
            if (!before.FindUser(user)) group->AddUser(user);
        }
        // The state actions are not merged: the edited map replaces the whole of the group's map.
        group->CopyStateActionMap(after);
    }
}

}  // namespace

/// A row for each state, in its own colour; the row's data is the state's position.
class ProjectWorkflow::StateListCtrl : public ReportList {
public:
    StateListCtrl() {
        SetRegistryName("StateList");
        SetColumns({ListColumn::Text(Text::StateNameColumn.text), ListColumn::Text(Text::AbbreviationColumn.text)});
    }

    ItemId AddState(const StateInfo& states, int position, bool enabled) {
        const std::string& abbreviation = states.order[position];
        const ItemId item = AddItem({states.StateEnumToName(position), abbreviation}, position);
        colours_[item].text = states.GetStateColor(abbreviation);
        // A disabled list gets no backgrounds of its own, which leaves the text colours as the one
        // distinction.
        if (enabled) {
            colours_[item].background = position < FirstOwnState           ? BuiltInBackground
                                        : states.IsBaseState(abbreviation) ? BaseBackground
                                                                           : PlainBackground;
        }
        return item;
    }

    // Throws for a row that was not added through AddState, so rows must not be added with AddItem
    // directly.
    RowColours GetDisplayColors(ItemId item) const override { return colours_.at(item); }

private:
    std::map<ItemId, RowColours> colours_;
};

ProjectWorkflow::ProjectWorkflow(ProjectPrm& prm, std::string_view projectName)
    : MPropertyPage("Workflow", WorkflowTopic),
      target_(prm),
      projectName_(projectName),
      project_(EditedProject(projectName, prm)),
      isMaster_(prm.IsMasterPrm()),
      rows_(std::make_shared<StateListCtrl>()),
      states_(Make<MListCtrl>("States", rows_)) {
    states_->onSelect = [this] { UpdateButtons(); };
    // Going through the button keeps its enabled state in force: Qt ignores click() on a disabled
    // button, so OnEdit is not reached without a usable selection.
    states_->onActivate = [this](ItemId) { edit_->click(); };
    SetBody(Column(
        {Row({states_, Column({add_, edit_, remove_, moveUp_, moveDown_, setBase_, Stretch, default_})}), inherit_}));
}

void ProjectWorkflow::OnInitDialog() {
    copy_ = target_;
    baseGroups_ = target_.groups;
    // With fewer states than the built-in ones, the positions below FirstOwnState would not all be
    // built-in states, so the map is reset first.
    if (copy_.states.StateCount() < FirstOwnState) copy_.ResetStateMap();

    const bool ownStates = copy_.IsPrmLocallyChanged(StateIsLocal);
    inherit_->setEnabled(!isMaster_);
    inherit_->setChecked(!ownStates && !isMaster_);
    if (ownStates) return Fill();
    // Reached when the target has no states of its own; the handler loads the states that go with
    // the box and fills the list.
    OnInheritChanged();
}

void ProjectWorkflow::OnLoad() {
    // Merges into a local copy, because copy_.groups is read as the edited side while the result
    // is being written.
    CStrMap<UserGroup> groups = target_.groups;
    ApplyGroupChanges(baseGroups_, copy_.groups, groups);
    copy_.groups = std::move(groups);
    // From here on the difference between baseGroups_ and copy_.groups is again just what this
    // page changed, which OnOK needs.
    baseGroups_ = target_.groups;
}

void ProjectWorkflow::OnOK() {
    const bool ownStates = copy_.IsPrmLocallyChanged(StateIsLocal);
    // Toggling the inherit box does not mark the page changed, so the switch is detected here by
    // comparing the two flags.
    if (ownStates != target_.IsPrmLocallyChanged(StateIsLocal)) SetChanged();
    if (!IsChanged()) return;

    if (ownStates) {
        int position = 0;
        // Moves and removals touch just the order vector, so the stored numbers are brought into
        // line with the positions here.
        for (const std::string& abbreviation : copy_.states.order) copy_.states.items[abbreviation].number = position++;
        target_.SetPrmLocallyChanged(StateIsLocal);
    } else {
        target_.ClearPrmLocallyChanged(StateIsLocal);
    }
    target_.states = copy_.states;
    ApplyGroupChanges(baseGroups_, copy_.groups, target_.groups);
}

std::optional<int> ProjectWorkflow::SelectedPosition() {
    // The position comes from the row's data, as row and position differ when the built-in states
    // are left out.
    const ItemId item = states_->Selected();
    return item == NoItem ? std::nullopt : std::optional(static_cast<int>(rows_->GetItemData(item)));
}

void ProjectWorkflow::Fill(std::optional<int> select) {
    states_->setEnabled(!inherit_->isChecked());
    rows_->DeleteAllItems();
    ItemId selected = NoItem;
    // Built-in states are listed for the master alone; elsewhere the first row stands for position
    // FirstOwnState.
    for (int position = isMaster_ ? 0 : FirstOwnState; position < copy_.states.StateCount(); ++position) {
        const ItemId item = rows_->AddState(copy_.states, position, states_->isEnabled());
        // An empty `select` equals no position, so nothing is selected then.
        if (position == select) selected = item;
    }
    states_->Select(selected);
    UpdateButtons();
}

void ProjectWorkflow::UpdateButtons() {
    const bool own = !inherit_->isChecked();
    // Minus one stands for no usable selection and fails all the comparisons below.
    const int position = own ? SelectedPosition().value_or(-1) : -1;
    add_->setEnabled(own);
    default_->setEnabled(own);
    edit_->setEnabled(position >= 0);
    remove_->setEnabled(position >= FirstOwnState);
    setBase_->setEnabled(position >= FirstOwnState);
    // The first own state cannot move up, as it would change places with a built-in one. With two
    // own states, the first can move down and the second up.
    moveUp_->setEnabled(position > FirstOwnState);
    moveDown_->setEnabled(position >= FirstOwnState && position + 1 < copy_.states.StateCount());
}

void ProjectWorkflow::OnInheritChanged() {
    if (inherit_->isChecked()) {
        copy_.CopyStateInfo(project_.IsNull() ? ProjectData::MasterPrj().prm : project_.GetMasterProject().prm);
        copy_.ClearPrmLocallyChanged(StateIsLocal);
    } else {
        const auto file = project_.IsNull() ? std::nullopt : project_.GetXmlDataFile(ProjectData::StatesFileName);
        // Without a states file the copy keeps the states it has, which then become the starting
        // point for the project's own.
        if (file) StateData::ReadStateListFile(copy_, *file);
        copy_.SetPrmLocallyChanged(StateIsLocal);
    }
    Fill();
}

bool ProjectWorkflow::Define(StateItem& state, bool builtIn) {
    DefineStateDlg dialog(copy_, projectName_, state, builtIn, isMaster_);
    const bool confirmed = dialog.DoModal();
    // Groups changed in the dialog count even when the state itself was cancelled.
    if (confirmed || dialog.GroupsChanged()) SetChanged();
    return confirmed;
}

void ProjectWorkflow::OnAdd() {
    StateItem state;
    if (!Define(state, false)) return;
    copy_.states.items[state.abbreviation] = state;
    copy_.states.order.push_back(state.abbreviation);
    Fill(SelectedPosition());
}

void ProjectWorkflow::OnEdit() {
    const int position = SelectedPosition().value();
    std::string& abbreviation = copy_.states.order[position];
    const StateItem* stored = copy_.states.FindState(abbreviation);
    if (!stored) return OnAdd();

    StateItem state = *stored;
    if (!Define(state, position < FirstOwnState)) return;
    // `abbreviation` refers into the order vector, so the exchange renames the state in its place
    // and hands back the old key for the erase. Changing `A` to `B` puts `B` at the same position
    // and removes the item under `A`.
    copy_.states.items.erase(std::exchange(abbreviation, state.abbreviation));
    copy_.states.items[abbreviation] = state;
    Fill(position);
}

void ProjectWorkflow::OnRemove() {
    const int position = SelectedPosition().value();
    std::vector<std::string>& order = copy_.states.order;
    if (copy_.IsBaseState(order[position])) return ShowError(Text::CannotRemoveBaseState);
    if (!Ask(Severity::Warning, Text::RemoveState, copy_.StateEnumToName(position))) return;
    order.erase(order.begin() + position);
    SetChanged();
    Fill();
}

void ProjectWorkflow::Move(int step) {
    const int position = SelectedPosition().value();
    // The at() calls throw instead of swapping past the end; UpdateButtons disables the moves that
    // would get there.
    std::swap(copy_.states.order.at(position), copy_.states.order.at(position + step));
    SetChanged();
    Fill(position + step);
}

void ProjectWorkflow::OnSetBase() {
    const int position = SelectedPosition().value();
    // Sets the flag on all items, so the former base loses it in the same pass.
    for (auto& [abbreviation, state] : copy_.states.items) state.isBase = abbreviation == copy_.states.order[position];
    SetChanged();
    Fill(position);
}

void ProjectWorkflow::OnDefault() {
    if (!Ask(Severity::Warning, Text::RevertWorkflow)) return;
    if (isMaster_) {
        copy_.InitStateMap();
        // The master has no parent to copy from, so both its states and the groups' state settings
        // are initialised anew.
        StateData::InitGroupStates(copy_);
    } else {
        copy_.CopyStateInfo(ProjectData::MasterPrj().prm);
    }
    SetChanged();
    Fill();
}

}  // namespace orvane
