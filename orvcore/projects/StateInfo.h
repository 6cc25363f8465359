#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/util/CStrMap.h"
#include "platform/TextEntry.h"

namespace orvane {

/// One workflow state. Colours are 0x00BBGGRR.
struct StateItem {
    std::string name;
    std::string abbreviation;  ///< The state word in archives, and the state's key.
    std::uint32_t colour = 0xFFFFFF;
    std::string description;
    bool isBase = false;  ///< New revisions start in this state.
    int number = -1;      ///< Position in the storage order.

    bool operator==(const StateItem&) const = default;
};

/// A project's workflow states: five built-in ones, then its own.
///
/// That is the storage order. Lists and menus show the project's own states between "Redone" and "Undone".
/// A lookup of an unknown state gives 0, false or nothing.
class StateInfo {
public:
    static constexpr std::string_view Unknown = "Unknown";
    static constexpr std::string_view Undetermined = "Undet";
    static constexpr std::string_view Redone = "Redone";
    static constexpr std::string_view Undone = "Undone";
    static constexpr std::string_view Dead = "dead";
    static constexpr int BuiltInCount = 5;

    std::vector<std::string> order;  ///< Abbreviations in storage order.
    CStrMap<StateItem> items;        ///< By abbreviation. May hold states that have left `order`.

    /// Replaces every state by the built-in ones and the default workflow.
    void InitStateMap();
    /// Cuts `order` back to the built-in states. `items` loses nothing.
    void ResetStateMap();
    /// Appends a built-in state to `order`, and creates its item unless there is one.
    void ResetStateMapItem(std::string_view abbreviation, TextEntry name, std::uint32_t colour);
    /// Appends the state whose text is its abbreviation, a TAB and its name.
    void LoadStateItem(TextEntry text, int number, std::uint32_t colour, bool isBase);

    /// Null for an unknown state.
    const StateItem* FindState(std::string_view abbreviation) const { return Lookup(items, abbreviation); }
    bool StateExists(std::string_view abbreviation) const { return FindState(abbreviation) != nullptr; }
    /// Ignores case, unlike every other lookup here.
    bool StateNameExists(std::string_view name) const;
    std::uint32_t GetStateColor(std::string_view abbreviation) const;
    bool IsBaseState(std::string_view abbreviation) const;
    /// The number, and the abbreviation, of the state in which new revisions start.
    int GetBaseState() const;
    std::optional<std::string> GetNormalState() const;

    std::optional<std::string> StateAbbrToName(std::string_view abbreviation) const;
    std::optional<std::string> StateNameToAbbr(std::string_view name) const;
    /// Position in the storage order.
    int StrStateToEnum(std::string_view abbreviation) const;
    int StrNameToEnum(std::string_view name) const;
    /// Empty for a position that no state has.
    std::string StateEnumToName(int index) const;

    int StateCount() const { return static_cast<int>(order.size()); }
    /// Position in the display order.
    int StateToVisualEnum(std::string_view abbreviation) const;
    /// The names of all states in display order, separated by TABs.
    std::string GetStateEnumStr() const;

    /// True when both have equally many states and `other` knows each of these names.
    bool HasSameStatesAsMe(const StateInfo& other) const;

private:
    const StateItem* FindBase() const;
};

}  // namespace orvane
