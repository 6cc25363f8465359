#include "platform/Ascii.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr bool SameLetter(char a, char b) {
    return ToLower(a) == ToLower(b);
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
    const auto [inA, inB] = std::ranges::mismatch(a, b, SameLetter);
    if (inA == a.end()) return inB == b.end() ? 0 : -1;
    if (inB == b.end()) return 1;
    return static_cast<unsigned char>(ToLower(*inA)) < static_cast<unsigned char>(ToLower(*inB)) ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, SameLetter);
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
