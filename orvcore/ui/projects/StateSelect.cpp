#include "orvcore/ui/projects/StateSelect.h"

namespace orvane {
namespace {

constexpr int SetStateTopic = 3013;
constexpr int FirstOwnState = StateInfo::BuiltInCount;

}  // namespace

StateSelect::StateSelect(const ProjectPrm& prm, int& state) : MDialog("Set State", SetStateTopic), state_(state) {
    const auto inWorkflow = [&](int position) {
        return position >= FirstOwnState && position < prm.states.StateCount();
    };
    const auto neighbour = [&](Choice choice, int position, const char* name) {
        const bool possible = inWorkflow(state) && inWorkflow(position);
        auto* field = Make<QLineEdit>(ToQt(possible ? prm.StateEnumToName(position) : ""));
        field->setAccessibleName(name);
        field->setReadOnly(true);
        field->setEnabled(possible);
        choice_->button(choice)->setEnabled(possible);
        return FormRow{choice_->button(choice), field};
    };

    for (int position = FirstOwnState; inWorkflow(position); ++position)
        states_->addItem(ToQt(prm.StateEnumToName(position)));
    states_->setCurrentIndex(states_->count() - 1);
    states_->setAccessibleName("New state");
    choice_->button(Change)->setChecked(true);

    constexpr int Columns = 50;
    SetBody(Form({{Label("Current State:"), Label(prm.StateEnumToName(state))},
                  neighbour(Promote, state + 1, "Next state"),
                  neighbour(Demote, state - 1, "Previous state"),
                  {choice_->button(Change), states_}}),
            Columns);
}

void StateSelect::OnOK() {
    switch (choice_->checkedId()) {
    case Promote: ++state_; break;
    case Demote: --state_; break;
    default:
        if (states_->currentIndex() >= 0) state_ = FirstOwnState + states_->currentIndex();
    }
}

void StateSelect::UpdateButtons() {
    states_->setEnabled(choice_->checkedId() == Change);
}

}  // namespace orvane
