#pragma once

#include <string>
#include <string_view>

// Turns an HTML page into the text that is compared. A page ends at its first NUL byte.
namespace orvane {

enum class HtmlKind {
    NotHtml,
    Page,      ///< Has an "html" tag.
    Fragment,  ///< Has six short tags, such as "<p>", before any "html" tag.
};

HtmlKind IsHtmlFile(std::string_view content);

struct NormalisedHtml {
    /// One tag to a line and the text between tags on lines of its own, except that links stay within their lines and
    /// "pre" elements as they are. Runs of white space are one character and tag names are in lower case. Comments,
    /// scripts, XML data islands and the commonest event handlers are gone; this is no defence against a hostile page.
    std::string text;
    /// The XML data islands that were taken out, end to end.
    std::string islands;
    int frameCount = 0;
};

/// `wrap` puts the text into an "html" element.
NormalisedHtml NormaliseHtml(std::string_view content, bool wrap);

}  // namespace orvane
