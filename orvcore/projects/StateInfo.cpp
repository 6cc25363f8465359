#include "orvcore/projects/StateInfo.h"

#include <algorithm>

#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/WorkflowTexts.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

struct BuiltInState {
    std::string_view abbreviation;
    TextEntry name;
};

constexpr BuiltInState BuiltInStates[StateInfo::BuiltInCount] = {
    {StateInfo::Unknown, Text::StateUnknown}, {StateInfo::Undetermined, Text::StateUndetermined},
    {StateInfo::Redone, Text::StateRedone},   {StateInfo::Undone, Text::StateUndone},
    {StateInfo::Dead, Text::StateDeleted},
};
constexpr std::uint32_t BuiltInColour = 0x323232;

/// So many built-in states are displayed before the project's own; the rest come last.
constexpr int LeadingCount = 3;

struct DefaultState {
    TextEntry text;
    std::uint32_t colour;
    bool isBase = false;
};

constexpr DefaultState DefaultWorkflow[] = {
    {Text::StateExperimental, 0x0000FF, true}, {Text::StateCodeReviewed, 0x47A6D8}, {Text::StateTested, 0x04B218},
    {Text::StateDocumented, 0x808080},         {Text::StatePassedQa, 0xB2B014},     {Text::StateReleased, 0xFF0119},
};

template <class Predicate>
const StateItem* FindIf(const CStrMap<StateItem>& items, Predicate matches) {
    for (const auto& [abbreviation, item] : items) {
        if (matches(item)) return &item;
    }
    return nullptr;
}

std::vector<std::string> InDisplayOrder(std::vector<std::string> order) {
    if (order.size() > StateInfo::BuiltInCount) {
        std::rotate(order.begin() + LeadingCount, order.begin() + StateInfo::BuiltInCount, order.end());
    }
    return order;
}

int PositionIn(const std::vector<std::string>& order, std::string_view abbreviation) {
    const auto found = std::ranges::find(order, abbreviation);
    return found == order.end() ? 0 : static_cast<int>(found - order.begin());
}

}  // namespace

void StateInfo::InitStateMap() {
    items.clear();
    ResetStateMap();
    for (const DefaultState& state : DefaultWorkflow)
        LoadStateItem(state.text, StateCount(), state.colour, state.isBase);
}

void StateInfo::ResetStateMap() {
    order.clear();
    for (const BuiltInState& state : BuiltInStates) ResetStateMapItem(state.abbreviation, state.name, BuiltInColour);
}

void StateInfo::ResetStateMapItem(std::string_view abbreviation, TextEntry name, std::uint32_t colour) {
    const std::string& key = order.emplace_back(abbreviation);
    const auto number = static_cast<int>(items.size());
    items.try_emplace(
        key, StateItem{.name = std::string(name.text), .abbreviation = key, .colour = colour, .number = number});
}

void StateInfo::LoadStateItem(TextEntry text, int number, std::uint32_t colour, bool isBase) {
    const auto [abbreviation, name] = SplitAtLastChar(text.text, '\t');
    order.push_back(abbreviation);
    items[abbreviation] = {
        .name = name, .abbreviation = abbreviation, .colour = colour, .isBase = isBase, .number = number};
}

bool StateInfo::StateNameExists(std::string_view name) const {
    return FindIf(items, [name](const StateItem& item) { return EqualsNoCase(item.name, name); }) != nullptr;
}

std::uint32_t StateInfo::GetStateColor(std::string_view abbreviation) const {
    const StateItem* state = FindState(abbreviation);
    return state ? state->colour : 0;
}

bool StateInfo::IsBaseState(std::string_view abbreviation) const {
    const StateItem* state = FindState(abbreviation);
    return state && state->isBase;
}

const StateItem* StateInfo::FindBase() const {
    return FindIf(items, [](const StateItem& item) { return item.isBase; });
}

int StateInfo::GetBaseState() const {
    const StateItem* base = FindBase();
    return base ? base->number : 0;
}

std::optional<std::string> StateInfo::GetNormalState() const {
    const StateItem* base = FindBase();
    return base ? std::optional(base->abbreviation) : std::nullopt;
}

std::optional<std::string> StateInfo::StateAbbrToName(std::string_view abbreviation) const {
    const StateItem* state = FindState(abbreviation);
    return state ? std::optional(state->name) : std::nullopt;
}

std::optional<std::string> StateInfo::StateNameToAbbr(std::string_view name) const {
    const StateItem* state = FindIf(items, [name](const StateItem& item) { return item.name == name; });
    return state ? std::optional(state->abbreviation) : std::nullopt;
}

int StateInfo::StrStateToEnum(std::string_view abbreviation) const {
    return PositionIn(order, abbreviation);
}

int StateInfo::StrNameToEnum(std::string_view name) const {
    const auto abbreviation = StateNameToAbbr(name);
    return abbreviation ? StrStateToEnum(*abbreviation) : 0;
}

std::string StateInfo::StateEnumToName(int index) const {
    return index >= 0 && index < StateCount() ? StateAbbrToName(order[index]).value_or("") : "";
}

int StateInfo::StateToVisualEnum(std::string_view abbreviation) const {
    return PositionIn(InDisplayOrder(order), abbreviation);
}

std::string StateInfo::GetStateEnumStr() const {
    std::vector<std::string> names;
    for (const std::string& abbreviation : InDisplayOrder(order))
        names.push_back(StateAbbrToName(abbreviation).value_or(""));
    return Join(names, "\t");
}

bool StateInfo::HasSameStatesAsMe(const StateInfo& other) const {
    return StateCount() == other.StateCount() && std::ranges::all_of(order, [&](const std::string& abbreviation) {
               return other.StateNameExists(StateAbbrToName(abbreviation).value_or(""));
           });
}

}  // namespace orvane
