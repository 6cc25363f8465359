#include "orvcore/projects/StateData.h"

#include <algorithm>
#include <limits>

#include "orvcore/projects/DataFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/SetupXml.h"
#include "platform/Strings.h"

namespace orvane::StateData {
namespace {

/// A state's "order" counts the project's own states from 0; every built-in state has this one.
constexpr int BuiltInOrder = -1;

void WriteState(XmlElement& element, const StateItem& state, const CStrMap<UserGroup>& groups) {
    element.AddValue("color", state.colour);
    element.AddText("abbr", state.abbreviation);
    element.AddValue("isBase", state.isBase);
    element.AddText("name", state.name);
    element.AddText("description", state.description);
    XmlElement& list = element.Add("GroupList");
    for (const auto& [name, group] : groups) {
        list.Add("Group")
            .SetAttribute("name", name)
            .SetAttribute("val", group.GetStateActions(state.abbreviation).Bits());
    }
}

StateItem GetStateData(const XmlElement& element) {
    StateItem state;
    for (const XmlElement& field : element.Children()) {
        if (field.Name() == "name") state.name = field.GetData();
        if (field.Name() == "abbr") state.abbreviation = field.GetData();
        if (field.Name() == "description") state.description = field.GetData();
        if (field.Name() == "color") state.colour = static_cast<std::uint32_t>(field.GetNumber());
        if (field.Name() == "isBase") state.isBase = field.GetNumber() != 0;
    }
    return state;
}

void ReadState(const XmlElement& element, ProjectPrm& prm) {
    StateItem state = GetStateData(element);
    for (const XmlElement* entry : element.FindAll("Group")) {
        const auto actions = static_cast<std::uint32_t>(LeadingInt64(entry->AttributeAt(1)));
        if (UserGroup* group = prm.FindGroup(entry->AttributeAt(0))) {
            group->SetState(state.abbreviation, UserGroup::StateActions::FromBits(actions));
        }
    }

    StateInfo& states = prm.states;
    const int order = LeadingInt(element.AttributeAt(0));
    if (order >= 0) {
        state.number =
            std::min(order, std::numeric_limits<int>::max() - StateInfo::BuiltInCount) + StateInfo::BuiltInCount;
        if (!states.StateExists(state.abbreviation)) states.order.push_back(state.abbreviation);
        states.items[state.abbreviation] = state;
    } else if (StateItem* builtIn = Lookup(states.items, state.abbreviation)) {
        builtIn->colour = state.colour;
        builtIn->description = state.description;
    }
}

/// Moves each state to the position that its number names, if there is such a position.
void ArrangeByNumber(StateInfo& states) {
    for (const auto& [abbreviation, state] : states.items) {
        if (state.number >= states.StateCount()) continue;
        std::iter_swap(std::ranges::find(states.order, abbreviation), states.order.begin() + state.number);
    }
}

bool Read(ProjectPrm& prm, const std::optional<XmlElement>& document) {
    if (!document) {
        if (prm.states.order.empty()) prm.ResetStateMap();
        return false;
    }
    prm.states.items.clear();
    prm.ResetStateMap();
    for (const XmlElement* element : document->FindAll("State")) ReadState(*element, prm);
    ArrangeByNumber(prm.states);
    return prm.states.StateCount() > StateInfo::BuiltInCount;
}

}  // namespace

void InitGroupStates(ProjectPrm& prm) {
    for (auto& [name, group] : prm.groups) {
        group.InitStates(prm.states.order,
                         name == UserGroup::Admin ? UserGroup::AdminStateActions : UserGroup::DefaultStateActions);
    }
}

bool WriteStateList(ProjectData& project) {
    const ProjectPrm& prm = project.prm;
    if (!prm.IsPrmLocallyChanged(ProjectPrm::Fields::StateIsLocal)) return true;

    XmlElement document = SetupXml::NewDocument();
    XmlElement& list = document.Add("StateList").SetAttribute("num", prm.states.StateCount());
    for (int position = 0; position < prm.states.StateCount(); ++position) {
        const StateItem* state = prm.states.FindState(prm.states.order[position]);
        if (!state) continue;
        const int order = position < StateInfo::BuiltInCount ? BuiltInOrder : position - StateInfo::BuiltInCount;
        WriteState(list.Add("State").SetAttribute("order", order), *state, prm.groups);
    }
    return project.PutXmlDataFile(std::move(document), ProjectData::StatesFileName);
}

bool ReadStateList(ProjectData& project) {
    const auto path = FetchDataFile(project, ProjectData::StatesFileName);
    return Read(project.prm, path ? ReadDataFile(*path, SetupXml::Recovery::ByHand) : std::nullopt);
}

bool ReadStateListFile(ProjectPrm& prm, std::string_view path) {
    return !path.empty() && Read(prm, SetupXml::ReadXml(path).root);
}

}  // namespace orvane::StateData
