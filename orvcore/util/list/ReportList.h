#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/util/list/ListColumn.h"
#include "platform/Registry.h"

namespace orvane {

struct ReportRequest;

/// Names a row for as long as it exists, however the list is sorted. Never used twice in one list.
using ItemId = std::size_t;
inline constexpr ItemId NoItem = 0;

/// Each is 0x00BBGGRR; where one is absent the desktop's own is used.
struct RowColours {
    std::optional<std::uint32_t> text;
    std::optional<std::uint32_t> background;
};

/// Rows under columns, sorted and filtered, which can be written out as a report. It needs no display; the widget
/// `MListCtrl` shows one.
class ReportList {
public:
    ReportList() = default;
    virtual ~ReportList() = default;
    ReportList(const ReportList&) = delete;
    ReportList& operator=(const ReportList&) = delete;

    void SetColumns(std::vector<ListColumn> columns);
    const std::vector<ListColumn>& Columns() const { return columns_; }
    void ShowColumn(int column, bool shown);

    // Rows. Asking about a row or a cell that does not exist gives an empty answer; changing one does nothing.

    /// `data` is the caller's own, usually the position of what the row stands for.
    ItemId AddItem(std::vector<ListCell> cells, std::size_t data = 0);
    void DeleteItem(ItemId item);
    void DeleteAllItems();
    bool HasItem(ItemId item) const { return rows_.contains(item); }
    void SetCell(ItemId item, int column, ListCell cell);
    bool SetTooltip(ItemId item, std::string_view text);

    const ListCell& GetCell(ItemId item, int column) const;
    /// The cell as it is shown.
    std::string GetItemText(ItemId item, int column) const;
    std::size_t GetItemData(ItemId item) const;
    std::string GetTooltip(ItemId item) const;

    /// The rows that pass the filter, in display order.
    std::vector<ItemId> Items() const;
    /// The first of `Items` that shows `text` in that column, or `NoItem`.
    ItemId FindItem(int column, std::string_view text) const;

    struct Order {
        int column = 0;
        bool ascending = true;
    };
    /// Until this is called the rows keep the order in which they were added, as rows that tie always do.
    void SortBy(int column, bool ascending = true);
    const std::optional<Order>& SortOrder() const { return order_; }
    std::vector<ItemId> Items(const std::optional<Order>& order) const;

    enum class FilterType {
        Contains = 0,  ///< The cell holds the text, in any case.
        Folder = 5,    ///< The cell is a path directly in that folder.
        Subtree = 6,   ///< The cell is a path anywhere below that folder.
        NoRows = 7,
    };
    struct Filter {
        std::string text;  ///< Without a text every row passes, unless the type is `NoRows`.
        FilterType type = FilterType::Contains;
        bool invert = false;
        int column = 0;
    };
    void SetFilter(std::string_view text, FilterType type, bool invert = false);
    void SetFilterColumn(int column);
    const Filter& GetFilter() const { return filter_; }
    virtual bool FilterMatch(ItemId item) const;

    virtual RowColours GetDisplayColors(ItemId /*item*/) const { return {}; }

    /// The key below the user's product key under which the widget keeps the layout, such as "GroupList".
    void SetRegistryName(std::string_view name) { registryName_ = name; }
    std::optional<RegKey> GetRegistry() const;

    // Reports.

    /// Writes the rows that pass the filter. `command` is read by `ParseReportCommand`. Unless it says quiet, the user
    /// confirms the request first and is shown the result. False when the user cancelled or nothing could be written.
    virtual bool DoReport(std::string_view command = {});
    bool DoReport(ReportRequest request);

    /// Markup, not text, that stands under the title of an HTML report. The list escapes what it puts in.
    virtual std::string HtmlReportTitle() const { return {}; }

    /// The parts of the report dialog for which help can be asked.
    enum class ContextHelpId { General, Text, Html, Xml, Columns, Sorting, Hyperlinks };
    /// False when there is no help on it.
    virtual bool ReportHelp(ContextHelpId /*part*/) const { return false; }

    /// Makes cells of an HTML report into links to files of their own.
    struct Hyperlinks {
        /// Stands for a row's tooltip where a column's number is expected.
        static constexpr int Tooltip = 25;

        std::vector<int> columns;
        /// Writes the file for one cell: to `file`, or beside it, naming it in `file`. False leaves the cell plain.
        std::function<bool(ItemId item, std::string& file, int column)> generate;
        /// Lets the user choose among the links. Optional.
        std::function<void()> configure;
    };

    std::string reportTitle;
    std::string reportNote;  ///< A line of plain text under the title.
    std::string productName;
    std::string productUrl;
    Hyperlinks hyperlinks;

    bool showTooltips = true;
    /// Called after every change; for the widget that shows the list.
    std::function<void()> onChange;

private:
    struct Row {
        std::vector<ListCell> cells;
        std::size_t data = 0;
        std::string tooltip;
    };

    bool HasColumn(int column) const;
    int Compare(ItemId a, ItemId b, int column) const;
    void Changed() const;

    std::vector<ListColumn> columns_;
    std::map<ItemId, Row> rows_;
    ItemId lastItem_ = NoItem;
    std::optional<Order> order_;
    Filter filter_;
    std::string registryName_;
};

}  // namespace orvane
