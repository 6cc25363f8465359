/*
 * Turns segments into HTML at the end of a report. Each writer carries state from one Write to the
 * next, the column or the place within tags and style elements, so segments must arrive in reading
 * order. HtmlWriter cuts its text at the angle brackets and hands each piece to WriteContent or
 * WriteTag. A tag that one segment leaves open is taken up by FinishTag when the next one begins.
 * Complete image tags also pass through RewriteImage.
 */
#include "orvcore/compare/report/SegmentWriters.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "orvcore/compare/report/Markup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"
#include "platform/Url.h"

namespace orvane {
namespace {

struct Span {
    std::string_view open;
    std::string_view close;
};

// The style sheet gives this class the same colour for text and background.
constexpr Span DeletedImageSpan{R"(<span class="HDImgDeleted">)", " </span>"};

Span SpanOf(SegmentKind kind) {
    switch (kind) {
    case SegmentKind::Deleted: return {R"(<span class="HDDeleted">)", "</span>"};
    case SegmentKind::Added: return {R"(<span class="HDAdded">)", "</span>"};
    case SegmentKind::ConflictMarker: return {"<FONT COLOR=RED><bold>", "</bold></FONT>"};
    case SegmentKind::Unchanged: break;
    }
    // Unchanged text gets two empty views, so callers can append the span without asking for the
    // kind.
    return {};
}

/// The address of the folder that holds a document, without a final slash; empty when it has none.
std::string FolderUrl(std::string_view document) {
    if (!IsUrl(document)) return FileUrl(GetFolderOfPath(ToBackslashes(document)) + '\\');
    const std::string_view folder = document.substr(0, document.rfind('/'));
    return PercentEncode(folder.ends_with(":/") ? document : folder, ":/%@+,;=");
}

}  // namespace

// At least 1, because Write divides by it.
TextWriter::TextWriter(int tabSize) : tabSize_(static_cast<std::size_t>(std::max(tabSize, 1))) {}

void TextWriter::Write(std::string& report, std::string_view text, SegmentKind kind) {
    const Span span = SpanOf(kind);
    report += span.open;
    for (const char c : text) {
        // A tab fills up to the next stop: with a tab size of 4, column 6 gets 2 blanks and column
        // 8 gets 4. The column counts source characters, so "<" takes one although four are
        // written.
        const std::size_t width = c == '\t' ? tabSize_ - column_ % tabSize_ : 1;
        column_ = c == '\n' ? 0 : column_ + width;
        switch (c) {
        case '\t': report.append(width, ' '); break;
        case '&': report += "&amp;"; break;
        case '<': report += "&lt;"; break;
        case '>': report += "&gt;"; break;
        default: report += c;
        }
    }
    report += span.close;
}

HtmlWriter::HtmlWriter(std::string baseDocument, std::string modifiedDocument)
    : baseDocument_(std::move(baseDocument)), modifiedDocument_(std::move(modifiedDocument)) {}

void HtmlWriter::Write(std::string& report, std::string_view text, SegmentKind kind) {
    if (inTag_) text = FinishTag(report, text, kind);
    while (!text.empty()) {
        std::size_t size = text.find('<');
        if (size == 0) {
            // Without a ">" the search gives npos, and the minimum makes the piece the whole rest
            // of the text. "<b>x" gives 3, "<b" gives 2.
            size = std::min(text.find('>'), text.size() - 1) + 1;
            WriteTag(report, text.substr(0, size), kind);
        } else {
            size = std::min(size, text.size());
            WriteContent(report, text.substr(0, size), kind);
        }
        text.remove_prefix(size);
    }
}

/// Writes the rest of the open tag and returns what follows it. Deleted text leaves the tag to the new version.
std::string_view HtmlWriter::FinishTag(std::string& report, std::string_view text, SegmentKind kind) {
    const bool deleted = kind == SegmentKind::Deleted;
    const std::size_t end = text.find('>');
    if (!deleted) report += text.substr(0, end);
    // A deleted segment with fewer than two ">" is dropped whole and the tag stays open for the
    // next segment. A second ">" means that another tag follows in the deleted text, so the open
    // one is closed here first.
    if (end == text.npos || (deleted && text.find('>', end + 1) == text.npos)) return {};
    report += '>';
    inTag_ = false;
    return text.substr(end + 1);
}

void HtmlWriter::WriteContent(std::string& report, std::string_view content, SegmentKind kind) const {
    if (!IsInStyle(kind)) {
        const Span span = SpanOf(kind);
        report.append(span.open).append(content).append(span.close);
    } else if (kind != SegmentKind::Deleted) {
        report += content;
    }
}

/// `tag` lacks its end when the segment stops inside it.
void HtmlWriter::WriteTag(std::string& report, std::string_view tag, SegmentKind kind) {
    const bool deleted = kind == SegmentKind::Deleted;
    const bool opensStyle = markup::StartsWithTag(tag, "style");
    // Must be worked out before the flags change below: a deleted "</style>" still belongs to the
    // style element and is dropped with it.
    const bool partOfStyle = opensStyle || IsInStyle(kind);
    if (opensStyle || markup::StartsWithTag(tag, "/style")) {
        // The two versions are tracked apart, as a style element may begin or end in just one of
        // them. Unchanged tags set both flags.
        if (kind != SegmentKind::Added) oldInStyle_ = opensStyle;
        if (!deleted) newInStyle_ = opensStyle;
    }
    if (deleted && partOfStyle) return;

    inTag_ = !tag.ends_with('>');
    // An image tag that is cut off goes out as it stands, since its source may not be complete
    // yet.
    if (!inTag_ && markup::StartsWithTag(tag, "img")) return WriteImage(report, tag, kind);
    report += tag;
}

void HtmlWriter::WriteImage(std::string& report, std::string_view tag, SegmentKind kind) const {
    const Span span = kind == SegmentKind::Deleted ? DeletedImageSpan : Span{};
    const std::string& document = kind == SegmentKind::Added ? modifiedDocument_ : baseDocument_;
    report.append(span.open).append(RewriteImage(document, tag)).append(span.close);
}

std::string RewriteImage(std::string_view document, std::string_view tag) {
    const std::optional<markup::AttributeValue> source = markup::FindAttribute(tag, "src");
    // A colon marks a source with a scheme or drive of its own, such as "https:" or "C:", which
    // needs no folder.
    if (document.empty() || !source || source->text.empty() || Contains(source->text, ":")) return std::string(tag);
    const std::string folder = FolderUrl(document);
    if (folder.empty()) return std::string(tag);

    const std::string relative = ToSlashes(source->text);
    return markup::WithValue(tag, *source, Concat(TrimRight(folder, "/"), "/", TrimLeft(relative, "/")));
}

}  // namespace orvane
