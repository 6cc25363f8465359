/*
 * Puts the check-in tags into a document's XML as four adjacent field declarations: user,
 * revision, date and a padding. `SetUserFields` finds the place, which is the inside of an
 * existing block, an empty block, or a spot from `PlaceForBlock`. For an existing block,
 * `Redeclare` cuts the inside into pieces and looks for the four in a row; where `PaddingToFit`
 * finds a padding, they are overwritten at the same length. Otherwise the old ones are dropped and
 * new ones go to the end of the block.
 */
#include "orvcore/core/office/UserFields.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/Strings.h"

// The text is searched rather than parsed, so that no byte outside the declarations changes. That is exact, because
// XML has no "<" but those that begin markup.
namespace orvane {
namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr std::string_view BlockStart = "<text:user-field-decls>";
constexpr std::string_view BlockEnd = "</text:user-field-decls>";
constexpr std::string_view EmptyBlock = "<text:user-field-decls/>";
constexpr std::string_view DeclarationStart = "<text:user-field-decl ";

constexpr std::string_view PaddingName = "RCSPadding";
// Fifty characters, the middle of the range: `PaddingToFit` can go up to 100 or down to 0.
constexpr std::string_view Padding = "12345678901234567890123456789012345678901234567890";
// `Redeclare` searches for the names in this order, so it must stay the order in which `Declare`
// writes them; otherwise the four are not found again and the length is not kept.
constexpr std::array<std::string_view, 4> OwnFields{UserTagName, RevisionTagName, DateTagName, PaddingName};

std::string Declare(std::string_view name, std::string_view value) {
    return Concat(DeclarationStart, R"(office:value-type="string" office:string-value=")", EscapeMarkup(value),
                  R"(" text:name=")", name, R"("/>)");
}

std::string Declare(const RevisionTags& tags, std::string_view padding) {
    return Concat(Declare(UserTagName, tags.user), Declare(RevisionTagName, tags.revision),
                  Declare(DateTagName, tags.date), Declare(PaddingName, padding));
}

bool Declares(std::string_view declaration, std::string_view name) {
    // The quotation marks are part of what is sought, so that a longer name that begins with
    // `name` does not match.
    return Contains(declaration, Concat("text:name=\"", name, "\""));
}

/// Cuts the inside of the block before each declaration.
std::vector<std::string_view> Declarations(std::string_view block) {
    std::vector<std::string_view> declarations;
    while (!block.empty()) {
        // The search starts at 1 to pass over the declaration that begins the piece. Text before
        // the first declaration becomes a piece of its own, and text after a declaration stays
        // with it, so the pieces together give the block again.
        declarations.push_back(block.substr(0, block.find(DeclarationStart, 1)));
        block.remove_prefix(declarations.back().size());
    }
    return declarations;
}

/// The padding that makes the new declarations as long as the four `old` ones, if there is such a padding.
std::optional<std::string> PaddingToFit(const RevisionTags& tags, std::span<const std::string_view> old) {
    std::size_t oldLength = 0;
    for (const std::string_view declaration : old) oldLength += declaration.size();
    const std::size_t newLength = Declare(tags, Padding).size();

    if (newLength <= oldLength) {
        // If the new tags are 3 characters shorter than those once written with a padding of 50,
        // the slack is 3 and the padding gets 53.
        const std::size_t slack = oldLength - newLength;
        return slack <= Padding.size() ? std::optional(Concat(Padding.substr(0, slack), Padding)) : std::nullopt;
    }
    // If they are 3 longer, the excess is 3 and a padding of 47 remains. The excess may also not
    // be greater than what the last old piece has beyond an empty padding declaration.
    const std::size_t excess = newLength - oldLength;
    const bool fits = excess <= Padding.size() && excess + Declare(PaddingName, "").size() <= old.back().size();
    return fits ? std::optional(std::string(Padding.substr(excess))) : std::nullopt;
}

/// The new inside of the block.
std::string Redeclare(std::string_view block, const RevisionTags& tags) {
    const std::vector<std::string_view> declarations = Declarations(block);
    const auto own =
        std::search(declarations.begin(), declarations.end(), OwnFields.begin(), OwnFields.end(), Declares);
    if (own != declarations.end()) {
        const std::span old(own, OwnFields.size());
        if (const auto padding = PaddingToFit(tags, old)) {
            const std::string fitted = Declare(tags, *padding);
            // The pieces are views into `block`, so the distance between the pointers is the
            // offset. `fitted` is exactly as long as the old four, hence its size also says how
            // much to replace.
            return std::string(block).replace(static_cast<std::size_t>(old.front().data() - block.data()),
                                              fitted.size(), fitted);
        }
    }

    std::string others;
    for (const std::string_view declaration : declarations)
        if (std::ranges::none_of(OwnFields, [&](std::string_view name) { return Declares(declaration, name); }))
            others += declaration;
    return others + Declare(tags, Padding);
}

/// After the sequence declarations, or else at the beginning of the text; `npos` for a document without either.
std::size_t PlaceForBlock(std::string_view content, std::size_t body) {
    constexpr std::string_view SequencesEnd = "</text:sequence-decls>";
    if (const std::size_t sequences = content.find(SequencesEnd, body); sequences != npos)
        return sequences + SequencesEnd.size();

    // The older format has its text directly in the body.
    const std::size_t text = content.find("<office:text", body);
    // Without a text element the search starts at the body tag and finds that tag's own end. A tag
    // closed with a slash has no inside for the block.
    const std::size_t tagEnd = content.find('>', text == npos ? body : text);
    return tagEnd == npos || content[tagEnd - 1] == '/' ? npos : tagEnd + 1;
}

}  // namespace

bool SetUserFields(std::string& content, const RevisionTags& tags) {
    const std::size_t body = content.find("<office:body>");
    if (body == npos) return false;

    if (std::size_t start = content.find(BlockStart, body); start != npos) {
        start += BlockStart.size();
        const std::size_t end = content.find(BlockEnd, start);
        if (end == npos) return false;
        // `Redeclare` gives a string of its own, so the view of `content` is done with before the
        // replacement changes the text.
        content.replace(start, end - start, Redeclare(std::string_view(content).substr(start, end - start), tags));
        return true;
    }

    // The search above misses an empty block, whose tag has a slash before the bracket. It is
    // replaced as a whole, while at a place from `PlaceForBlock` nothing is removed.
    const std::size_t empty = content.find(EmptyBlock, body);
    const std::size_t place = empty != npos ? empty : PlaceForBlock(content, body);
    if (place == npos) return false;
    content.replace(place, empty != npos ? EmptyBlock.size() : 0, Concat(BlockStart, Declare(tags, Padding), BlockEnd));
    return true;
}

}  // namespace orvane
