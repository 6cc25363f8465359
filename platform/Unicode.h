#pragma once

#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

constexpr std::string_view WithoutByteOrderMark(std::string_view utf8) {
    return utf8.starts_with(Utf8ByteOrderMark) ? utf8.substr(Utf8ByteOrderMark.size()) : utf8;
}

/// Whether the bytes begin with the byte order mark of UTF-16, in either order.
bool IsUtf16(std::string_view bytes);

/// Whether the text is well-formed UTF-8 with at least one character beyond ASCII.
bool IsUtf8(std::string_view text);

constexpr bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// The content of a file as a text of bytes: UTF-16 becomes UTF-8 without a mark, with U+FFFD for what is malformed.
/// Anything else stays as it is.
std::string ToByteText(std::string bytes);

}  // namespace orvane
