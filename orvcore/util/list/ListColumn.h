#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Ascii.h"

namespace orvane {

/// A text or a path; or, as a number, a time or the position of a choice.
struct ListCell {
    ListCell() = default;
    ListCell(std::string value) : text(std::move(value)) {}
    ListCell(std::string_view value) : text(value) {}
    ListCell(const char* value) : text(value) {}
    template <class Number>
    ListCell(Number value) requires std::integral<Number> || std::is_enum_v<Number>
        : number(static_cast<std::int64_t>(value)) {}

    std::string text;
    std::int64_t number = 0;
};

/// How the cells of one column are shown and ordered.
struct ListColumn {
    enum class Kind {
        Text,
        Path,  ///< A text; one that is a Windows path is shown as people read it.
        Time,
        Choice,
    };

    static ListColumn Text(std::string_view title, std::vector<int> tieBreaks = {});
    static ListColumn Path(std::string_view title, std::vector<int> tieBreaks = {});
    static ListColumn Time(std::string_view title, std::vector<int> tieBreaks = {});
    /// `names` are separated by TAB, and sort in the order given.
    static ListColumn Choice(std::string_view title, std::string_view names, std::vector<int> tieBreaks = {});

    std::string Display(const ListCell& cell) const;
    /// Negative, zero or positive as `a` sorts before, with or after `b`.
    int Compare(const ListCell& a, const ListCell& b) const;

    std::string title;
    Kind kind = Kind::Text;
    std::vector<int> tieBreaks;  ///< The columns that decide, in turn, between rows that are equal in this one.
    std::vector<std::string> choices;
    std::function<int(std::string_view, std::string_view)> compareTexts = CompareNoCase;
    bool shown = true;
};

}  // namespace orvane
