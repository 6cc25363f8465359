#include "orvcore/compare/HtmlNormaliser.h"

#include <algorithm>
#include <span>
#include <utility>

#include "orvcore/compare/report/Markup.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::size_t ShortTagSize = 4;
constexpr int ShortTagsOfAFragment = 6;
constexpr std::size_t MaxAttributeText = 30'000;

constexpr std::string_view PointerHandlers[] = {"onmouse", "onclick", "onfocus", "onblur"};
constexpr std::string_view BodyHandlers[] = {"onload", "onfocus", "onunload"};

std::string_view UpToNul(std::string_view content) {
    return content.substr(0, content.find('\0'));
}

/// The position just after the first `mark` at or after `from`, or the end of the text.
std::size_t After(std::string_view text, std::string_view mark, std::size_t from) {
    const std::size_t at = text.find(mark, from);
    return at == text.npos ? text.size() : at + mark.size();
}

/// The size of the script element that `html` begins with. An end tag within single quotes is passed over, but only
/// when the script has another: a lone apostrophe must not make the rest of the page vanish from the comparison.
std::size_t ScriptSize(std::string_view html) {
    std::size_t end = markup::FindTag(html, "/script");
    for (std::size_t from = 0; end != html.npos;) {
        const std::string_view passed = html.substr(from, end - from);
        const std::string_view line = passed.substr(passed.rfind('\n') + 1);
        if (std::ranges::count(line, '\'') % 2 == 0) break;
        const std::size_t next = markup::FindTag(html, "/script", end + 1);
        if (next == html.npos || markup::FindTag(html.substr(0, next), "script", end) != html.npos) break;
        from = std::min(html.find_first_of("'\n", end) + 1, next);
        end = next;
    }
    return After(html, ">", end);
}

/// The attributes on one line, each run of white space one character, without the handlers. A handler reaches from
/// its name to the next blank or the end of the tag, quotes or not; what stood around it stays as it was.
std::string WithoutHandlers(std::string_view attributes, std::span<const std::string_view> handlers) {
    std::string read;
    for (const char c : attributes) {
        if (IsSpace(c) && !read.empty() && IsSpace(read.back())) continue;
        read += c == '\n' ? ' ' : c;
    }
    std::string kept;
    for (std::string_view rest = read; !rest.empty();) {
        const auto beginsHere = [&](std::string_view handler) { return rest.starts_with(handler); };
        if (std::ranges::any_of(handlers, beginsHere)) {
            rest.remove_prefix(std::min(rest.find(' '), rest.size()));
        } else {
            kept += rest[0];
            rest.remove_prefix(1);
        }
    }
    return kept;
}

class Normaliser {
public:
    explicit Normaliser(std::string_view html) : rest_(html) {}

    NormalisedHtml Run() && {
        while (!rest_.empty()) {
            if (rest_[0] == '<') {
                ReadMarkup();
            } else {
                PutCharacter(Take(1)[0]);
            }
        }
        return std::move(page_);
    }

private:
    std::string_view Take(std::size_t size) {
        const std::string_view taken = rest_.substr(0, size);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    /// The name of the tag ahead, in lower case. A slash belongs to it only as its first character.
    std::string TagName() const {
        const std::size_t end = rest_.find_first_of(" \t\r\n\v\f<>/", rest_.starts_with("</") ? 2 : 1);
        return ToLower(rest_.substr(0, end).substr(1));
    }

    void ReadMarkup() {
        const std::string name = TagName();
        if (name.empty() || !(IsLetter(name[0]) || name[0] == '/' || name[0] == '!' || name[0] == '?')) {
            // A browser shows this "<", and the renderer would take all that follows for a tag.
            Take(1);
            return Put(inStyle_ ? "<" : "&lt;");
        }
        if (IsWithin("pre", inPre_, name) || IsWithin("style", inStyle_, name)) {
            Take(1 + name.size());
            return Put("<" + name);
        }
        if (name == "script") {
            Take(ScriptSize(rest_));
        } else if (name == "xml") {
            TakeIsland();
        } else if (Contains(name, "!--") && name != "!--[if") {
            Take(After(rest_, "-->", 0));
        } else {
            PutTag(name);
        }
    }

    /// Whether the tag `name` is mere content of an open `element`. The element's own tags keep `open` up to date.
    static bool IsWithin(std::string_view element, bool& open, std::string_view name) {
        if (TrimLeft(name, "/") != element) return open;
        open = name == element;
        return false;
    }

    /// Without an end tag, what follows the start tag is part of the page.
    void TakeIsland() {
        const std::size_t end = markup::FindTag(rest_, "/xml");
        const std::string_view island = Take(After(rest_, ">", end == rest_.npos ? 0 : end));
        if (end != rest_.npos) page_.islands += island;
    }

    /// Writes the tag's name. Its attributes go on as text, unless they may hold handlers.
    void PutTag(const std::string& name) {
        if (name == "frame") ++page_.frameCount;
        inLinkTag_ = name == "a" || name == "/a";
        Put(Concat(inLinkTag_ || afterTagEnd_ ? "<" : "\n<", name));
        Take(1 + name.size());
        if (name != "a" && name != "div" && name != "body") return;

        const std::size_t size = rest_.substr(0, MaxAttributeText).find('>');
        const std::string_view attributes = Take(size == rest_.npos ? MaxAttributeText : size + 1).substr(0, size);
        if (attributes.size() < MaxAttributeText) {
            const std::string text = name == "div" ? std::string(attributes) : ToLower(attributes);
            Put(name == "body" ? WithoutHandlers(text, BodyHandlers) : WithoutHandlers(text, PointerHandlers));
        }
        PutCharacter('>');
    }

    void PutCharacter(char c) {
        if (inPre_) return Put({&c, 1});
        if (c == '>' && !std::exchange(inLinkTag_, false)) {
            Put(">\n");
            afterTagEnd_ = true;
        } else if (!IsSpace(c) || page_.text.empty() || !IsSpace(page_.text.back())) {
            Put(c == '\n' ? " " : std::string_view(&c, 1));
        }
    }

    void Put(std::string_view text) {
        page_.text += text;
        afterTagEnd_ = false;
    }

    std::string_view rest_;
    NormalisedHtml page_;
    bool inPre_ = false;
    bool inStyle_ = false;
    bool inLinkTag_ = false;
    bool afterTagEnd_ = false;
};

}  // namespace

HtmlKind IsHtmlFile(std::string_view content) {
    content = UpToNul(content);
    int shortTags = 0;
    for (std::size_t at = content.find('<'); at != content.npos; at = content.find('<', at + 1)) {
        const std::string_view ahead = content.substr(at + 1, ShortTagSize);
        if (EqualsNoCase(ahead, "html")) return HtmlKind::Page;
        if (Contains(ahead, ">") && ++shortTags == ShortTagsOfAFragment) return HtmlKind::Fragment;
    }
    return HtmlKind::NotHtml;
}

NormalisedHtml NormaliseHtml(std::string_view content, bool wrap) {
    const std::string html = ToLf(UpToNul(content));
    NormalisedHtml page = Normaliser(html).Run();
    if (wrap) page.text = Concat("<html>", page.text, "</html>");
    return page;
}

}  // namespace orvane
