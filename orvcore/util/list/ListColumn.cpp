/*
 * Builds list columns of four kinds and uses the kind to turn a cell into text and to order two
 * cells. Text and path columns work on the cell's text, time and choice columns on its number.
 */
#include "orvcore/util/list/ListColumn.h"

#include "platform/Dates.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

ListColumn Make(std::string_view title, ListColumn::Kind kind, std::vector<int> tieBreaks) {
    return {.title = std::string(Trim(title)), .kind = kind, .tieBreaks = std::move(tieBreaks)};
}

}  // namespace

ListColumn ListColumn::Text(std::string_view title, std::vector<int> tieBreaks) {
    return Make(title, Kind::Text, std::move(tieBreaks));
}

ListColumn ListColumn::Path(std::string_view title, std::vector<int> tieBreaks) {
    return Make(title, Kind::Path, std::move(tieBreaks));
}

ListColumn ListColumn::Time(std::string_view title, std::vector<int> tieBreaks) {
    return Make(title, Kind::Time, std::move(tieBreaks));
}

ListColumn ListColumn::Choice(std::string_view title, std::string_view names, std::vector<int> tieBreaks) {
    ListColumn column = Make(title, Kind::Choice, std::move(tieBreaks));
    // A name's position here is the number that cells hold, so reordering the names changes what
    // existing cells mean.
    for (const std::string_view name : Split(names, '\t')) column.choices.emplace_back(name);
    return column;
}

std::string ListColumn::Display(const ListCell& cell) const {
    switch (kind) {
    case Kind::Text: break;
    case Kind::Path: return DisplayPath(cell.text);
    case Kind::Time: return DisplayDate(cell.number);
    case Kind::Choice:
        // A number outside the choices falls through to the cell's text, which is empty for a cell
        // made from a number.
        if (cell.number >= 0 && cell.number < std::ssize(choices)) return choices[cell.number];
    }
    return cell.text;
}

int ListColumn::Compare(const ListCell& a, const ListCell& b) const {
    if (kind == Kind::Text || kind == Kind::Path) return compareTexts(a.text, b.text);
    // Subtracting the two could overflow 64 bits, and the difference might not fit an int.
    return (a.number > b.number) - (a.number < b.number);
}

}  // namespace orvane
