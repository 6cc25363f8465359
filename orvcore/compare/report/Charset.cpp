#include "orvcore/compare/report/Charset.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "orvcore/compare/report/Markup.h"
#include "platform/Strings.h"
#include "platform/Unicode.h"

namespace orvane {
namespace {

constexpr std::string_view Charset = "UTF-8";
constexpr std::string_view MetaTag = R"(<meta http-equiv="Content-Type" content="text/html;charset=UTF-8">)";

/// Browsers need not look for a declaration beyond so many bytes. Some of them go to the CRs of the file.
constexpr std::size_t BytesSearchedByBrowsers = 1024 - 128;

/// The part of a report to be replaced, and with what.
struct Edit {
    std::size_t at;
    std::size_t size;
    std::string text;
};

/// Only a meta tag declares anything: the word may as well be part of the document.
std::optional<Edit> CorrectDeclaration(std::string_view head) {
    for (std::size_t at = markup::FindTag(head, "meta"); at != head.npos; at = markup::FindTag(head, "meta", at + 1)) {
        const std::string_view tag = head.substr(at, head.find('>', at) - at);
        const std::size_t equals = tag.find('=', FindNoCase(tag, "charset"));
        if (equals == tag.npos) continue;
        const std::size_t begin = std::min(tag.find_first_not_of(" \"'", equals + 1), tag.size());
        const std::size_t end = std::min(tag.find_first_of(" \"';/", begin), tag.size());
        return Edit{at + begin, end - begin, std::string(Charset)};
    }
    return std::nullopt;
}

Edit AddDeclaration(std::string_view head) {
    const auto after = [&](std::string_view name) {
        const std::size_t end = head.find('>', markup::FindTag(head, name));
        return end == head.npos ? 0 : end + 1;
    };
    if (const std::size_t at = after("head")) return {at, 0, std::string(MetaTag)};
    return {after("html"), 0, Concat("<head>", MetaTag, "</head>")};
}

}  // namespace

std::string FixCharset(std::string report) {
    const std::string_view head = std::string_view(report).substr(0, FindNoCase(report, "<body>"));
    const Edit edit = CorrectDeclaration(head).value_or(AddDeclaration(head));
    report.replace(edit.at, edit.size, edit.text);
    if (edit.at + edit.text.size() > BytesSearchedByBrowsers) report.insert(0, Utf8ByteOrderMark);
    return report;
}

}  // namespace orvane
