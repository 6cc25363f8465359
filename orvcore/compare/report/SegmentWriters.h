#pragma once

#include <string>
#include <string_view>

#include "orvcore/compare/report/Segment.h"

// The two ways in which a segment gets into a report. Both append to the report that they are given.
namespace orvane {

/// Quotes plain text: escaped, with its tabs expanded, and in the span of its kind.
class TextWriter {
public:
    explicit TextWriter(int tabSize);

    void Write(std::string& report, std::string_view text, SegmentKind kind);

private:
    std::size_t tabSize_;
    std::size_t column_ = 0;
};

/// Passes the pieces of an HTML page through, with the span of their kind around the text between the tags. Inside a
/// tag or a style element nothing can be marked, so there only the new version is written.
class HtmlWriter {
public:
    /// Relative image sources are resolved against these documents; an empty one leaves them as they are.
    HtmlWriter(std::string baseDocument, std::string modifiedDocument);

    void Write(std::string& report, std::string_view text, SegmentKind kind);

    /// Whether text of this kind would begin inside a tag or a style element.
    bool IsInsideMarkup(SegmentKind kind) const { return inTag_ || IsInStyle(kind); }

private:
    bool IsInStyle(SegmentKind kind) const { return newInStyle_ || (oldInStyle_ && kind == SegmentKind::Deleted); }
    std::string_view FinishTag(std::string& report, std::string_view text, SegmentKind kind);
    void WriteContent(std::string& report, std::string_view content, SegmentKind kind) const;
    void WriteTag(std::string& report, std::string_view tag, SegmentKind kind);
    void WriteImage(std::string& report, std::string_view tag, SegmentKind kind) const;

    std::string baseDocument_;
    std::string modifiedDocument_;
    bool inTag_ = false;
    bool oldInStyle_ = false;
    bool newInStyle_ = false;
};

/// An image tag with its relative source made absolute, so that a browser finds the image beside `document` wherever
/// the report lies. Any other tag comes back as it is.
std::string RewriteImage(std::string_view document, std::string_view tag);

}  // namespace orvane
