#include "orvcore/compare/report/DiffHtml.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "orvcore/compare/report/Markup.h"
#include "orvcore/compare/report/Navigation.h"
#include "orvcore/compare/report/StyleSheet.h"
#include "platform/Host.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/Url.h"

namespace orvane {
namespace {

constexpr std::string_view TitleChanges = " [Title Changes - See source mode] ";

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
    if (Settings().showNavigation) report_ += NavigationForm();
    if (!IsHtmlPage()) report_ += "<html>\n";
    if (ProductKey(Hive::User).GetBool("UseDefaultStyle", true)) {
        report_ += StyleSheet(Settings().options, Settings().inputKind);
    }
    if (!IsHtmlPage()) report_ += "<body>\n<pre>\n <span class=\"HDNormal\">\n";
}

void DiffHtml::WriteFooter() {
    if (!IsHtmlPage()) report_ += "</span>\n</pre>\n</body>\n";
    if (Settings().showNavigation) report_ += NavigationScript(anchorCount_);
    if (!IsHtmlPage()) report_ += "</html>\n";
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
