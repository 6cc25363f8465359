#pragma once

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ascii.h"

// What `std::string` lacks. A view that is returned points into the argument.
namespace orvane {

inline constexpr std::string_view WhiteSpace = " \t\r\n\v\f";

std::string Concatenate(std::initializer_list<std::string_view> parts);

/// Strings, views and literals, end to end.
template <class... Parts>
std::string Concat(const Parts&... parts) {
    return Concatenate({std::string_view(parts)...});
}

std::string_view TrimLeft(std::string_view text, std::string_view characters = WhiteSpace);
std::string_view TrimRight(std::string_view text, std::string_view characters = WhiteSpace);
std::string_view Trim(std::string_view text, std::string_view characters = WhiteSpace);

bool Contains(std::string_view text, std::string_view part);

/// What follows `prefix`; empty when the text does not begin with it.
inline std::optional<std::string_view> AfterPrefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) ? std::optional(text.substr(prefix.size())) : std::nullopt;
}

/// Replaces from left to right, never inside a replacement.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Every field, the empty ones included: "a,,b" has three and "" has one.
std::vector<std::string_view> Split(std::string_view text, char separator);
/// The runs of characters between any of the separators; none is empty.
std::vector<std::string_view> Tokens(std::string_view text, std::string_view separators = WhiteSpace);
/// The lines without their LF or CR LF. A final line end does not begin another line.
std::vector<std::string_view> Lines(std::string_view text);

std::string Join(std::span<const std::string> parts, std::string_view separator);

/// Puts a CR before each LF that has none.
std::string ToCrLf(std::string_view text);
/// Drops each CR that stands before an LF.
std::string ToLf(std::string_view text);
/// Text as archives store it: the CR of each CR LF goes, except where a further CR stands before it. CR CR LF and a
/// CR before no LF stay as they are, so that `ToCrLf` gives back the bytes that came.
std::string ToStoredLineEnds(std::string_view text);

/// Escapes `& < > "`, which makes a text safe as content or as a double-quoted attribute of HTML or XML.
std::string EscapeMarkup(std::string_view text);

/// Writes each byte as "%XX", apart from letters, digits, `- . _ ~` and the characters of `keep`.
std::string PercentEncode(std::string_view text, std::string_view keep = {});

/// The number that is the whole of `text`; empty when anything else is there or the number does not fit.
template <class Integer = int>
std::optional<Integer> ParseNumber(std::string_view text, int base = 10) {
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The decimal number that `text` begins with after any white space, or 0. One that does not fit saturates.
int LeadingInt(std::string_view text);
std::int64_t LeadingInt64(std::string_view text);

}  // namespace orvane
