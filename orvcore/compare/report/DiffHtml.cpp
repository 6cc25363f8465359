#include "orvcore/compare/report/DiffHtml.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "orvcore/compare/report/Markup.h"
#include "orvcore/compare/report/Navigation.h"
#include "orvcore/compare/report/StyleSheet.h"
#include "platform/Ascii.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/Url.h"

namespace orvane {
namespace {

constexpr std::string_view TitleChanges = " [Title Changes - See source mode] ";

std::string Title(const ReportSides& sides) {
    return sides.document.empty() ? std::string("Differences") : Concat("Differences in ", sides.document);
}

/// The document against which image sources are resolved. A web server's own paths are of no use to its visitors.
std::string ImageDocument(const std::string& document) {
    const bool usable = !host::IsWebServer() || IsUrl(document);
    return usable && ProductKey(Hive::User).GetBool("AddAbsPath", true) ? document : "";
}

struct TableCell {
    std::string_view before;
    std::string_view startTag;
    std::string_view content;
    std::string_view endTag;  ///< Empty when the cell goes on beyond the text.
    std::string_view after;
};

std::optional<TableCell> FindCell(std::string_view text) {
    for (const std::string_view name : {"td", "th"}) {
        const std::size_t start = markup::FindTag(text, name);
        const std::size_t startTagEnd = text.find('>', start);
        if (startTagEnd == text.npos) continue;

        const std::string endTag = Concat("</", name, ">");
        const std::string_view rest = text.substr(startTagEnd + 1);
        const std::size_t end = std::min(rest.find(endTag), rest.size());
        return TableCell{text.substr(0, start), text.substr(start, startTagEnd + 1 - start), rest.substr(0, end),
                         rest.substr(end, endTag.size()), rest.substr(std::min(end + endTag.size(), rest.size()))};
    }
    return std::nullopt;
}

}  // namespace

DiffHtml::DiffHtml(const TextDifference& difference, const RenderSettings& settings)
    : DiffFriendly(difference, settings),
      textWriter_(settings.options.tabSize),
      htmlWriter_(ImageDocument(settings.baseDocument), ImageDocument(settings.modifiedDocument)) {}

void DiffHtml::WriteHeader() {
    // A page keeps its own document; what the report adds goes into it when the page is finished.
    if (IsHtmlPage()) return;
    report_ += Concat("<!DOCTYPE html>\n<html>\n<head>\n<title>", EscapeMarkup(Title(Settings().sides)), "</title>\n",
                      Style());
    report_ += Concat("</head>\n", BodyStart(), "\n", Introduction(), "<pre>\n <span class=\"HDNormal\">\n");
}

void DiffHtml::WriteFooter() {
    const std::string end = Settings().showNavigation ? NavigationScript(anchorCount_) : std::string();
    if (!IsHtmlPage()) {
        report_ += Concat("</span>\n</pre>\n", end, "</body>\n</html>\n");
        return;
    }
    // Every place is found in the page as it came, and then filled from the last to the first.
    const auto afterTag = [this](std::string_view name) {
        const std::size_t tag = markup::FindTag(report_, name);
        const std::size_t tagEnd = tag == std::string::npos ? tag : report_.find('>', tag);
        return tagEnd == std::string::npos ? tagEnd : tagEnd + 1;
    };
    const std::size_t head = afterTag("head");
    const std::size_t html = afterTag("html");
    const std::size_t body = afterTag("body");
    const auto lastEndTag = [this](std::string_view name) {
        std::size_t last = std::string::npos;
        for (std::size_t at = FindNoCase(report_, name); at != std::string::npos;
             at = FindNoCase(report_, name, at + 1))
            last = at;
        return last;
    };
    const std::size_t bodyClose = lastEndTag("</body");
    const std::size_t htmlClose = lastEndTag("</html");
    const std::size_t top = html == std::string::npos ? 0 : html;

    struct Insertion {
        std::size_t at;
        std::string text;
    };
    // In the order in which they stand in the page.
    std::vector<Insertion> insertions;
    if (head != std::string::npos) {
        insertions.push_back({head, Style()});
    } else {
        insertions.push_back({top, html == std::string::npos ? Style() : Concat("<head>", Style(), "</head>")});
    }
    if (body != std::string::npos && Settings().showNavigation)
        insertions.push_back({body - 1, Concat(" ", NavigationUnload)});
    insertions.push_back({body == std::string::npos ? top : body, Introduction()});
    const std::size_t close = bodyClose != std::string::npos ? bodyClose : htmlClose;
    insertions.push_back({close == std::string::npos ? report_.size() : close, end});
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
    for (auto insertion = insertions.rbegin(); insertion != insertions.rend(); ++insertion)
        report_.insert(insertion->at, insertion->text);
}

std::string DiffHtml::Style() const {
    const bool styled = ProductKey(Hive::User).GetBool("UseDefaultStyle", true);
    return styled ? StyleSheet(Settings().options, Settings().inputKind) : std::string();
}

std::string DiffHtml::BodyStart() const {
    return Settings().showNavigation ? Concat("<body ", NavigationUnload, ">") : std::string("<body>");
}

std::string DiffHtml::Introduction() const {
    const ReportSides& sides = Settings().sides;
    std::string text = Settings().showNavigation ? NavigationForm() + "\n" : std::string();
    if (!sides.document.empty()) text += Concat("<h1>", EscapeMarkup(Title(sides)), "</h1>\n");
    if (!sides.base.empty() && !sides.modified.empty()) {
        text +=
            Concat("<p>From <b>", EscapeMarkup(sides.base), "</b> to <b>", EscapeMarkup(sides.modified), "</b></p>\n");
    }
    return text;
}

void DiffHtml::BeginChange(BlockKind) {
    anchor_ = Anchor::AtNextChangedText;
}

void DiffHtml::WriteText(std::string_view text, SegmentKind kind) {
    if (kind == SegmentKind::Unchanged || anchor_ == Anchor::Nowhere) return WriteSegment(text, kind);
    if (htmlWriter_.IsInsideMarkup(kind)) {
        anchor_ = Anchor::AtNextVisibleChange;
        return WriteSegment(text, kind);
    }
    if (anchor_ == Anchor::AtNextVisibleChange && !markup::HasVisibleContent(text)) return WriteSegment(text, kind);

    if (InTitle()) {
        report_ += TitleChanges;
        // Without its end tag the title would swallow the page.
        if (const std::size_t end = text.find("</title>"); end != text.npos) WriteSegment(text.substr(end), kind);
    } else if (!IsHtmlPage() || !WriteTableCells(text, kind)) {
        WriteAnchored(text, kind);
        anchor_ = Anchor::Nowhere;
    }
}

/// Between the cells of a table an anchor has no place on the page, so each cell gets its own. False without cells.
bool DiffHtml::WriteTableCells(std::string_view text, SegmentKind kind) {
    std::optional<TableCell> cell = FindCell(text);
    if (!cell) return false;
    for (; cell; cell = FindCell(text)) {
        WriteSegment(cell->before, kind);
        WriteSegment(cell->startTag, SegmentKind::Unchanged);
        WriteAnchored(cell->content, kind);
        WriteSegment(cell->endTag, SegmentKind::Unchanged);
        text = cell->after;
    }
    WriteSegment(text, kind);
    return true;
}

void DiffHtml::WriteAnchored(std::string_view text, SegmentKind kind) {
    report_ += fmt::format(R"(<a name="diff" id="c{}">)", anchorCount_++);
    WriteSegment(text, kind);
    report_ += "</a>";
}

void DiffHtml::WriteSegment(std::string_view text, SegmentKind kind) {
    if (IsHtmlPage()) {
        htmlWriter_.Write(report_, text, kind);
    } else {
        textWriter_.Write(report_, text, kind);
    }
}

}  // namespace orvane
