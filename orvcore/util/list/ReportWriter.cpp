#include <algorithm>

#include <fmt/format.h>

#include "orvcore/util/PathUtils.h"
#include "orvcore/util/list/Report.h"
#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Xml.h"

namespace orvane {
namespace {

constexpr int TooltipColumn = ReportList::Hyperlinks::Tooltip;

constexpr std::string_view StyleSheet =
    "body { font-family: sans-serif; margin: 2em; color: #000; background: #fff; }\n"
    "table { border-collapse: collapse; margin: 1em 0; }\n"
    "th, td { border: 1px solid #ccc; padding: .3em .7em; text-align: left; vertical-align: top; }\n"
    "th { background: #eee; }\n"
    "td { white-space: pre-wrap; }\n"
    "footer { color: #666; font-size: smaller; }\n";

/// The rows and columns of a list that a request asks for.
struct Table {
    Table(const ReportList& source, const ReportRequest& request)
        : list(source), items(source.Items(request.order ? request.order : source.SortOrder())) {
        const int count = static_cast<int>(list.Columns().size());
        for (const int column : request.columns) {
            if (column >= 0 && column < count) columns.push_back(column);
        }
        for (int column = 0; column < count && request.columns.empty(); ++column) {
            if (list.Columns()[column].shown) columns.push_back(column);
        }
        if (std::ranges::any_of(items, [&](ItemId item) { return !list.GetTooltip(item).empty(); })) {
            columns.push_back(TooltipColumn);
        }
    }

    std::string Title(int column) const {
        return column == TooltipColumn ? "Description" : list.Columns()[column].title;
    }
    std::string Cell(ItemId item, int column) const {
        return column == TooltipColumn ? ToLf(list.GetTooltip(item)) : list.GetItemText(item, column);
    }

    const ReportList& list;
    std::vector<ItemId> items;
    std::vector<int> columns;
};

std::size_t CountCharacters(std::string_view utf8) {
    return std::ranges::count_if(utf8, [](char c) { return (c & 0xC0) != 0x80; });
}

std::string AsText(const Table& table) {
    constexpr std::size_t Gap = 2;
    std::vector<std::string> lines(table.items.size() + 2);
    for (const int column : table.columns) {
        std::vector<std::string> cells{table.Title(column), ""};
        for (const ItemId item : table.items) cells.push_back(ReplaceAll(table.Cell(item, column), "\n", " "));
        const std::size_t width = CountCharacters(std::ranges::max(cells, {}, CountCharacters));
        cells[1].assign(width, '-');
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines[i].append(cells[i]).append(width - CountCharacters(cells[i]) + Gap, ' ');
        }
    }

    std::string text = table.list.reportTitle + '\n';
    if (!table.list.reportNote.empty()) text += table.list.reportNote + '\n';
    for (const std::string& line : lines) text.append("\n").append(TrimRight(line));
    return text + '\n';
}

std::string AsXml(const Table& table) {
    XmlElement report("Report");
    report.SetAttribute("Title", table.list.reportTitle);
    if (!table.list.reportNote.empty()) report.SetAttribute("Note", table.list.reportNote);
    for (const ItemId item : table.items) {
        XmlElement& row = report.Add("Row");
        for (const int column : table.columns) {
            row.AddText("Cell", table.Cell(item, column)).SetAttribute("Column", table.Title(column));
        }
    }
    return FormatXml(report);
}

std::string EscapeAddress(std::string_view name) {
    std::string escaped;
    for (const char c : name) {
        const bool plain = IsLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '-';
        escaped += plain ? std::string(1, c) : fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return escaped;
}

/// Has the list write the file behind a cell, and gives its address relative to the report; empty for no link.
std::string MakeLink(const ReportList& list, std::string_view report, ItemId item, int column) {
    if (!list.hyperlinks.generate || std::ranges::count(list.hyperlinks.columns, column) == 0) return {};

    const std::string folder = SplitAtLastChar(report, '.', '\\').head + "_files";
    std::string file = JoinPath(folder, fmt::format("{}_{}.htm", item, column));
    if (!files::CreateDirectory(folder) || !list.hyperlinks.generate(item, file, column)) return {};
    return EscapeAddress(GetNameOfPath(folder)) + '/' + EscapeAddress(GetNameOfPath(file));
}

std::string Anchor(std::string_view address, std::string_view text) {
    if (address.empty()) return EscapeMarkup(text);
    return fmt::format("<a href=\"{}\">{}</a>", EscapeMarkup(address), EscapeMarkup(text));
}

std::string AsHtml(const Table& table, const ReportRequest& request) {
    const ReportList& list = table.list;
    std::string page = fmt::format(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>{0}</title>\n<style>\n{1}</style>\n</head>\n"
        "<body>\n<h1>{0}</h1>\n",
        EscapeMarkup(list.reportTitle), StyleSheet);
    for (const std::string& paragraph : {list.HtmlReportTitle(), EscapeMarkup(list.reportNote)}) {
        if (!paragraph.empty()) page += Concat("<p>", paragraph, "</p>\n");
    }

    page += "<table>\n<tr>";
    for (const int column : table.columns) page += Concat("<th>", EscapeMarkup(table.Title(column)), "</th>");
    page += "</tr>\n";
    for (const ItemId item : table.items) {
        page += "<tr>";
        for (const int column : table.columns) {
            const std::string link = request.hyperlinks ? MakeLink(list, request.output, item, column) : "";
            page += Concat("<td>", Anchor(link, table.Cell(item, column)), "</td>");
        }
        page += "</tr>\n";
    }
    return page + fmt::format("</table>\n<footer>{} {}</footer>\n</body>\n</html>\n",
                              Anchor(list.productUrl, list.productName), DisplayDate(Now()));
}

}  // namespace

bool WriteReport(const ReportList& list, const ReportRequest& request) {
    if (!CreateFolderOfFile(request.output)) return false;
    const Table table(list, request);
    switch (request.format) {
    case ReportFormat::Text: return files::Replace(request.output, AsText(table));
    case ReportFormat::Xml: return files::Replace(request.output, AsXml(table));
    case ReportFormat::Html: break;
    }
    return files::Replace(request.output, AsHtml(table, request));
}

}  // namespace orvane
