#include "orvcore/compare/XmlDiffEngine.h"

#include <algorithm>
#include <iterator>

#include "platform/Strings.h"

namespace orvane {
namespace {

/// Markup that is copied as it stands.
struct Verbatim {
    std::string_view start;
    std::string_view end;
};

constexpr Verbatim VerbatimKinds[] = {{"<?", "?>"}, {"<!-", "-->"}, {"<![", "]]>"}};

/// The size of the instruction, comment or section that `xml` begins with; 0 for any other markup.
std::size_t VerbatimSize(std::string_view xml) {
    for (const Verbatim& kind : VerbatimKinds) {
        if (!xml.starts_with(kind.start)) continue;
        const std::size_t end = xml.find(kind.end, kind.start.size());
        return end == xml.npos ? xml.size() : end + kind.end.size();
    }
    return 0;
}

/// Indentation before a closing tag would be in the midst of a line, where the line differ does not ignore it.
void DropIndentation(std::string& lines) {
    const std::string_view trimmed = TrimRight(lines);
    if (trimmed.ends_with('>')) lines.resize(trimmed.size());
}

}  // namespace

std::string XmlToLines(std::string_view bytes) {
    const std::string text = ToLf(bytes.substr(0, bytes.find('\0')));
    std::string lines;
    bool afterClosingTag = false;
    for (std::string_view xml = text; !xml.empty();) {
        std::size_t size = 1;
        if (xml[0] != '<') {
            size = std::min(xml.find('<'), xml.size());
            std::ranges::replace_copy(xml.substr(0, size), std::back_inserter(lines), '\n', ' ');
        } else if (const std::size_t verbatim = VerbatimSize(xml)) {
            size = verbatim;
            lines.append("\n").append(xml.substr(0, size));
        } else {
            const bool closing = xml.starts_with("</");
            if (closing) DropIndentation(lines);
            lines += closing && !afterClosingTag ? "<" : "\n<";
            afterClosingTag = closing;
            if (xml.starts_with("<<")) ++size;
        }
        xml.remove_prefix(size);
    }
    return lines;
}

bool XmlDiffEngine::CreateReport(std::string_view base, std::string_view modified, std::string_view report) {
    std::optional<Input> baseXml = ReadInput(base);
    std::optional<Input> modifiedXml = ReadInput(modified);
    if (!baseXml || !modifiedXml) return false;

    baseXml->text = XmlToLines(baseXml->text);
    modifiedXml->text = XmlToLines(modifiedXml->text);
    return RunTextDiff(*baseXml, *modifiedXml, report);
}

}  // namespace orvane
