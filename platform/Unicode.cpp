/*
 * Recognises UTF-16 by its mark and UTF-8 by the shape of its sequences, and converts the former
 * to the latter. The conversion reads 16-bit units in the marked byte order, joins surrogate pairs
 * and appends each character as one to four bytes.
 */
#include "platform/Unicode.h"

#include <algorithm>
#include <bit>

namespace orvane {
namespace {

constexpr std::string_view LittleEndianMark = "\xFF\xFE";
constexpr std::string_view BigEndianMark = "\xFE\xFF";
constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

void AppendUtf8(std::string& text, char32_t code) {
    // Indexed by the number of continuation bytes. U+20AC needs two: 0xE0 | 0x2 gives E2, then six
    // bits each give 82 and AC.
    static constexpr char32_t LeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    int continuations = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    text += static_cast<char>(LeadBits[continuations] | code >> (6 * continuations));
    while (continuations-- > 0) text += static_cast<char>(0x80 | (code >> (6 * continuations) & 0x3F));
}

}  // namespace

bool IsUtf16(std::string_view bytes) {
    return bytes.starts_with(LittleEndianMark) || bytes.starts_with(BigEndianMark);
}

bool IsUtf8(std::string_view text) {
    bool beyondAscii = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The leading one bits give the sequence length: 0 is ASCII, 1 a continuation byte without
        // a lead, 2 to 4 a lead byte.
        const auto length = static_cast<std::size_t>(std::countl_one(static_cast<unsigned char>(text[at])));
        if (length == 0) continue;
        if (length == 1 || length > 4 || length > text.size() - at) return false;
        if (!std::ranges::all_of(text.substr(at + 1, length - 1), IsUtf8Continuation)) return false;
        at += length - 1;
        beyondAscii = true;
    }
    // Pure ASCII gives false, as does an empty text.
    return beyondAscii;
}

std::string ToByteText(std::string bytes) {
    if (!IsUtf16(bytes)) return bytes;

    // Offset of the high byte within a unit: after FF FE, the bytes AC 20 read as 0x20AC.
    const std::size_t high = bytes.starts_with(LittleEndianMark) ? 1 : 0;
    const auto unitAt = [&](std::size_t at) -> char32_t {
        // Covers an odd last byte and the look past the end after a final high surrogate; U+FFFD
        // is no low surrogate, so no pair is formed.
        if (at + 2 > bytes.size()) return Replacement;
        return static_cast<unsigned char>(bytes[at + high]) * 0x100u + static_cast<unsigned char>(bytes[at + 1 - high]);
    };
    std::string text;
    for (std::size_t at = LittleEndianMark.size(); at < bytes.size(); at += 2) {
        const char32_t unit = unitAt(at);
        if (IsHighSurrogate(unit) && IsLowSurrogate(unitAt(at + 2))) {
            at += 2;
            // `at` now stands on the low half. D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) =
            // U+1F600.
            AppendUtf8(text, 0x10000 + ((unit & 0x3FF) << 10 | (unitAt(at) & 0x3FF)));
        } else {
            AppendUtf8(text, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? Replacement : unit);
        }
    }
    return text;
}

}  // namespace orvane
