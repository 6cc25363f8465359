#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading pieces of an HTML page. As in a normalised page, every "<" opens a tag and the next ">" closes it.
namespace orvane::markup {

/// Whether `text` begins with "<", the whole of `name` in any case, and the end of that name.
bool StartsWithTag(std::string_view text, std::string_view name);

/// The position of the first such tag at or after `from`, or `npos`.
std::size_t FindTag(std::string_view text, std::string_view name, std::size_t from = 0);

/// Whether `text`, which begins outside a tag, shows the reader anything: an image, or more than white space.
bool HasVisibleContent(std::string_view text);

/// Whether the page is inside a tag after `text`.
bool EndsInsideTag(std::string_view text, bool beginsInsideTag);

struct AttributeValue {
    std::string_view text;  ///< Without its quotes.
    std::size_t begin;      ///< Where it stands in the tag, quotes included.
    std::size_t end;
};

/// The value of a tag's attribute, whose name is matched in any case.
std::optional<AttributeValue> FindAttribute(std::string_view tag, std::string_view name);

/// The tag with `text`, in double quotes, in the place of `value`.
std::string WithValue(std::string_view tag, const AttributeValue& value, std::string_view text);

}  // namespace orvane::markup
