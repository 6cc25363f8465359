#include "platform/Ascii.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orvane {

namespace {

constexpr bool SameLetter(char a, char b) {
    return ToLower(a) == ToLower(b);
}

/// The first position from `at` where the two differ exactly, or the end of the shorter. Paths share long prefixes,
/// so it looks at eight bytes at a time.
std::size_t FirstDifference(std::string_view a, std::string_view b, std::size_t at) {
    using Word = std::uint64_t;
    const std::size_t size = std::min(a.size(), b.size());
    for (; at + sizeof(Word) <= size; at += sizeof(Word)) {
        Word inA = 0;
        Word inB = 0;
        std::memcpy(&inA, a.data() + at, sizeof(Word));
        std::memcpy(&inB, b.data() + at, sizeof(Word));
        if (inA != inB) break;
    }
    while (at < size && a[at] == b[at]) ++at;
    return at;
}

}  // namespace

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ToLower(c);
    return lower;
}

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = ToUpper(c);
    return upper;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t size = std::min(a.size(), b.size());
    for (std::size_t at = 0;; ++at) {
        at = FirstDifference(a, b, at);
        if (at == size) break;
        const auto inA = static_cast<unsigned char>(ToLower(a[at]));
        const auto inB = static_cast<unsigned char>(ToLower(b[at]));
        if (inA != inB) return inA < inB ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t FindNoCase(std::string_view text, std::string_view part, std::size_t from) {
    if (from > text.size()) return std::string_view::npos;
    const auto found = std::search(text.begin() + from, text.end(), part.begin(), part.end(), SameLetter);
    return found == text.end() && !part.empty() ? std::string_view::npos : found - text.begin();
}

}  // namespace orvane
