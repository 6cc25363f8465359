/*
 * Finds tags and attributes by scanning for angle brackets, equals signs and quotes, without
 * building a tree. The functions keep no state between calls. What they return are positions in
 * the caller's text or views into it, so that text must outlive the result; only WithValue builds
 * a new string. It needs the very tag that FindAttribute was given, because it cuts at the
 * positions found there.
 */
#include "orvcore/compare/report/Markup.h"

#include "platform/Strings.h"

namespace orvane::markup {

bool StartsWithTag(std::string_view text, std::string_view name) {
    if (!text.starts_with('<') || !StartsWithNoCase(text.substr(1), name)) return false;
    text.remove_prefix(1 + name.size());
    // The character after the name decides, so "<images>" does not pass for "img".
    return text.empty() || IsSpace(text[0]) || text[0] == '>' || text[0] == '/';
}

std::size_t FindTag(std::string_view text, std::string_view name, std::size_t from) {
    std::size_t at = text.find('<', from);
    while (at != text.npos && !StartsWithTag(text.substr(at), name)) at = text.find('<', at + 1);
    return at;
}

bool HasVisibleContent(std::string_view text) {
    for (text = TrimLeft(text); !text.empty();) {
        if (text[0] != '<' || StartsWithTag(text, "img")) return true;
        const std::size_t end = text.find('>');
        if (end == text.npos) break;
        text = TrimLeft(text.substr(end + 1));
    }
    return false;
}

bool EndsInsideTag(std::string_view text, bool beginsInsideTag) {
    const std::size_t last = text.find_last_of("<>");
    // The last bracket settles it: "a <b" ends inside a tag, "<b> c" outside. Without a bracket
    // nothing has changed since the text began.
    return last == text.npos ? beginsInsideTag : text[last] == '<';
}

std::optional<AttributeValue> FindAttribute(std::string_view tag, std::string_view name) {
    for (std::size_t equals = tag.find('='); equals != tag.npos;) {
        const std::size_t begin = tag.find_first_not_of(WhiteSpace, equals + 1);
        if (begin == tag.npos) break;
        const bool quoted = tag[begin] == '"' || tag[begin] == '\'';
        const std::size_t stop = quoted ? tag.find(tag[begin], begin + 1) : tag.find_first_of(" \t\r\n>", begin);
        if (stop == tag.npos) break;

        const std::size_t quote = quoted ? 1 : 0;
        const std::string_view before = TrimRight(tag.substr(0, equals));
        // The name starts after the last white space or quote before the "=", so "src" is also
        // found in alt="a"src="b", where no blank parts the attributes.
        if (EqualsNoCase(before.substr(before.find_last_of(" \t\r\n\"'") + 1), name)) {
            // In <img src="a.png"> begin is 9 and stop is 15: the text is the five characters from
            // 10, and the end is 16, past the closing quote.
            return AttributeValue{tag.substr(begin + quote, stop - begin - quote), begin, stop + quote};
        }
        // Going on from the end of the value skips any "=" inside it, as in "a?b=c".
        equals = tag.find('=', stop);
    }
    return std::nullopt;
}

std::string WithValue(std::string_view tag, const AttributeValue& value, std::string_view text) {
    return Concat(tag.substr(0, value.begin), "\"", ReplaceAll(text, "\"", "&quot;"), "\"", tag.substr(value.end));
}

}  // namespace orvane::markup
