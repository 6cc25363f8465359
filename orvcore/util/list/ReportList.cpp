/*
 * Holds the rows and columns of a list and gives out its rows filtered and sorted. Rows are stored
 * unsorted; filter and order are applied anew whenever Items is called, so changing them never
 * touches a row. The methods that alter what is listed end in Changed, which tells the owner
 * through onChange. Unknown items and columns are tolerated: setters ignore them and getters
 * return an empty or neutral value.
 */
#include "orvcore/util/list/ReportList.h"

#include <algorithm>

#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"

namespace orvane {

void ReportList::SetColumns(std::vector<ListColumn> columns) {
    columns_ = std::move(columns);
    Changed();
}

void ReportList::ShowColumn(int column, bool shown) {
    if (!HasColumn(column)) return;
    columns_[column].shown = shown;
    Changed();
}

ItemId ReportList::AddItem(std::vector<ListCell> cells, std::size_t data) {
    // Deleting rows does not reset lastItem_, so an id that a caller still holds does not come to
    // mean a newer row.
    rows_[++lastItem_] = {.cells = std::move(cells), .data = data};
    Changed();
    return lastItem_;
}

void ReportList::DeleteItem(ItemId item) {
    rows_.erase(item);
    Changed();
}

void ReportList::DeleteAllItems() {
    rows_.clear();
    Changed();
}

void ReportList::SetCell(ItemId item, int column, ListCell cell) {
    if (!HasItem(item) || !HasColumn(column)) return;
    std::vector<ListCell>& cells = rows_[item].cells;
    // A row may have been added with fewer cells than there are columns. Cells that fill the gap
    // have empty text and the number 0.
    if (column >= std::ssize(cells)) cells.resize(column + 1);
    cells[column] = std::move(cell);
    Changed();
}

bool ReportList::SetTooltip(ItemId item, std::string_view text) {
    if (!HasItem(item)) return false;
    // Unlike the other setters this does not call Changed.
    rows_[item].tooltip = text;
    return true;
}

const ListCell& ReportList::GetCell(ItemId item, int column) const {
    // Static, because a reference to it is returned. Its -1 is no valid choice, so a choice column
    // shows it as empty text, not as its first name. A reference to a real cell holds only until
    // the row is deleted or its cells grow.
    static const ListCell none(-1);
    const auto row = rows_.find(item);
    if (row == rows_.end() || column < 0 || column >= std::ssize(row->second.cells)) return none;
    return row->second.cells[column];
}

std::string ReportList::GetItemText(ItemId item, int column) const {
    return HasColumn(column) ? columns_[column].Display(GetCell(item, column)) : std::string();
}

std::size_t ReportList::GetItemData(ItemId item) const {
    // 0 may also be data that was stored, so it does not prove that the item is missing.
    return HasItem(item) ? rows_.at(item).data : 0;
}

std::string ReportList::GetTooltip(ItemId item) const {
    return HasItem(item) ? rows_.at(item).tooltip : std::string();
}

std::vector<ItemId> ReportList::Items() const {
    return Items(order_);
}

std::vector<ItemId> ReportList::Items(const std::optional<Order>& order) const {
    std::vector<ItemId> items;
    for (const auto& [item, row] : rows_) {
        if (FilterMatch(item)) items.push_back(item);
    }
    // This check must precede the sort, since Compare indexes columns_ with the column unchecked.
    if (!order || !HasColumn(order->column)) return items;

    std::ranges::stable_sort(items, [&](ItemId a, ItemId b) {
        const int comparison = Compare(a, b, order->column);
        // Descending order flips the comparison, tie-breaks included, instead of reversing the
        // list, so rows that are equal throughout keep their stored order either way.
        return order->ascending ? comparison < 0 : comparison > 0;
    });
    return items;
}

ItemId ReportList::FindItem(int column, std::string_view text) const {
    // Searches the filtered rows in their present order, so a hidden row is not found and the
    // first of several matches depends on the sorting. The text must equal what is displayed,
    // including case.
    for (const ItemId item : Items()) {
        if (GetItemText(item, column) == text) return item;
    }
    return NoItem;
}

void ReportList::SortBy(int column, bool ascending) {
    order_ = {column, ascending};
    Changed();
}

void ReportList::SetFilter(std::string_view text, FilterType type, bool invert) {
    // The column is carried over, so SetFilter and SetFilterColumn can be called in either order.
    filter_ = {std::string(text), type, invert, filter_.column};
    Changed();
}

void ReportList::SetFilterColumn(int column) {
    filter_.column = column;
    Changed();
}

bool ReportList::FilterMatch(ItemId item) const {
    if (filter_.type == FilterType::NoRows) return false;
    // No text means no filter: every row passes, even with `invert` set.
    if (filter_.text.empty()) return true;

    const std::string& path = GetCell(item, filter_.column).text;
    // Final backslashes are trimmed so that "C:\src\" and "C:\src" filter alike. Either one finds
    // C:\src\a.c as Folder or Subtree, but C:\src\sub\b.c as Subtree only.
    const std::string_view folder = TrimRight(filter_.text, "\\");
    bool matches = false;
    switch (filter_.type) {
    case FilterType::Folder: matches = IsSamePath(TrimRight(GetFolderOfPath(path), "\\"), folder); break;
    case FilterType::Subtree: matches = PathStartsWith(path, folder); break;
    // Searches the text as displayed, while the folder filters need the path as stored.
    default: matches = FindNoCase(GetItemText(item, filter_.column), filter_.text) != std::string_view::npos;
    }
    return matches != filter_.invert;
}

std::optional<RegKey> ReportList::GetRegistry() const {
    if (registryName_.empty()) return std::nullopt;
    return ProductKey(Hive::User).SubKey(registryName_);
}

bool ReportList::HasColumn(int column) const {
    return column >= 0 && column < std::ssize(columns_);
}

int ReportList::Compare(ItemId a, ItemId b, int column) const {
    const auto compareIn = [&](int key) {
        return HasColumn(key) ? columns_[key].Compare(GetCell(a, key), GetCell(b, key)) : 0;
    };
    int comparison = compareIn(column);
    // Only the first column's tie-breaks are used, not those of the columns they name. A key
    // without a column counts as equal and passes the decision on.
    for (const int key : columns_[column].tieBreaks) {
        if (comparison == 0) comparison = compareIn(key);
    }
    return comparison;
}

void ReportList::Changed() const {
    if (onChange) onChange();
}

}  // namespace orvane
