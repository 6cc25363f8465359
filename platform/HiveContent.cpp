/*
 * Turns the text of a registry hive into keys and values and back. Parse feeds trimmed lines to
 * the key opened last, and keeps a line that is neither a key nor a value with that key, so Format
 * can write it again. The keys lie in one flat map ordered by full path, where those below another
 * begin with its path and a backslash; Create, Remove and SubKeyNames rest on that. DamageOf and
 * Salvage take the text itself, so the damage can be asked for before parsing.
 */
#include "platform/HiveContent.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::string_view BinaryMark = "hex:";
constexpr int HexBase = 16;

std::optional<char> ParseHexByte(std::string_view text) {
    const auto byte = text.size() >= 2 ? ParseNumber<unsigned char>(text.substr(0, 2), HexBase) : std::nullopt;
    return byte ? std::optional(static_cast<char>(*byte)) : std::nullopt;
}

/// "%" escapes rather than "\", so that the many paths in a hive read as they are.
std::string Escape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || c == '"' || c == '%')
            escaped += fmt::format("%{:02X}", byte);
        else
            escaped += c;
    }
    return escaped;
}

std::string Unescape(std::string_view escaped) {
    std::string text;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // A "%" without two hex digits after it stands for itself, so "100%" typed by hand stays
        // whole, while "%22" becomes a quote and its two digits are skipped.
        const auto byte = escaped[i] == '%' ? ParseHexByte(escaped.substr(i + 1)) : std::nullopt;
        text += byte.value_or(escaped[i]);
        if (byte) i += 2;
    }
    return text;
}

std::optional<std::string> ParseBetween(char open, std::string_view text, char close) {
    if (text.size() < 2 || text.front() != open || text.back() != close) return std::nullopt;
    return Unescape(text.substr(1, text.size() - 2));
}

std::optional<HiveContent::Value> ParseValue(std::string_view text) {
    if (auto quoted = ParseBetween('"', text, '"')) return std::move(*quoted);
    // Unsigned comes first, so 4294967295 and -1 both give 0xFFFFFFFF. FormatValue writes the
    // signed form, and the second attempt is what reads it back.
    if (const auto number = ParseNumber<std::uint32_t>(text)) return *number;
    if (const auto negative = ParseNumber<std::int32_t>(text)) return static_cast<std::uint32_t>(*negative);
    if (!text.starts_with(BinaryMark)) return std::nullopt;

    HiveContent::Binary binary;
    for (text.remove_prefix(BinaryMark.size()); !text.empty(); text.remove_prefix(2)) {
        const auto byte = ParseHexByte(text);
        if (!byte) return std::nullopt;
        binary.bytes += *byte;
    }
    return binary;
}

std::string FormatValue(const HiveContent::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return Concat("\"", Escape(*text), "\"");
    if (const auto* number = std::get_if<std::uint32_t>(&value))
        return std::to_string(static_cast<std::int32_t>(*number));
    std::string hex(BinaryMark);
    for (const char byte : std::get<HiveContent::Binary>(value).bytes)
        hex += fmt::format("{:02x}", static_cast<unsigned char>(byte));
    return hex;
}

/// Takes in a line of the form `"name" = value`.
bool ParseAssignment(std::string_view line, HiveContent::Key& key) {
    // The search for "=" starts at the quote that closes the name, so a name such as "a=b" is not
    // split. A quote inside a name is written as %22 and cannot end it early.
    const std::size_t equals = line.find('=', line.find('"', 1));
    if (equals == line.npos) return false;
    auto name = ParseBetween('"', Trim(line.substr(0, equals)), '"');
    auto value = ParseValue(Trim(line.substr(equals + 1)));
    if (!name || !value) return false;
    key.values.insert_or_assign(std::move(*name), std::move(*value));
    return true;
}

bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so UTF-8 text does not count as damage.
    return (byte < ' ' && c != '\t' && c != '\r' && c != '\n') || byte == 0x7f;
}

/// A last line without its line end that begins as a key or a value and is neither was cut short. Any other line may
/// be a person's, who may leave out the last line end.
bool EndsCutShort(std::string_view text) {
    if (text.empty() || text.ends_with('\n')) return false;
    const std::string_view last = Trim(text.substr(text.find_last_of('\n') + 1));
    if (!last.starts_with('"') && !last.starts_with('[')) return false;
    HiveContent::Key scratch;
    return !ParseBetween('[', last, ']') && !ParseAssignment(last, scratch);
}

bool IsMark(std::string_view line) {
    return line == HiveContent::OpeningLine || line == HiveContent::ClosingLine;
}

/// Of a text that its writer opened, whether the line that closes it is there, wherever an edit may have moved it.
bool IsUnclosed(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || Trim(lines.front()) != HiveContent::OpeningLine) return false;
    return std::ranges::none_of(lines, [](std::string_view line) { return Trim(line) == HiveContent::ClosingLine; });
}

std::string PrefixOfSubKeys(std::string_view path) {
    return path.empty() ? std::string() : Concat(path, "\\");
}

}  // namespace

HiveContent HiveContent::Parse(std::string_view text) {
    HiveContent content;
    // Lines before the first key belong to the root, whose path is empty. The pointer stays good
    // while further keys are added, as a std::map never moves its elements.
    Key* key = &content.Create("");
    for (std::string_view line : Lines(text)) {
        line = Trim(line);
        if (const auto path = ParseBetween('[', line, ']'))
            key = &content.Create(*path);
        else if (!line.empty() && !IsMark(line) && !ParseAssignment(line, *key))
            key->otherLines.emplace_back(line);
    }
    return content;
}

HiveContent::Damage HiveContent::DamageOf(std::string_view text) {
    if (std::ranges::any_of(text, IsControlByte)) return Damage::ForeignBytes;
    if (EndsCutShort(text)) return Damage::CutShort;
    // A text cut inside a number, as 123 left as 12, still reads as a value and passes
    // EndsCutShort; if it has the opening line, the missing last line gives it away here.
    return IsUnclosed(text) ? Damage::Unclosed : Damage::None;
}

HiveContent HiveContent::Salvage(std::string_view text) {
    if (EndsCutShort(text)) text = text.substr(0, text.find_last_of('\n') + 1);
    std::string readable;
    for (const std::string_view line : Lines(text)) {
        if (!std::ranges::any_of(line, IsControlByte)) readable.append(line).append("\n");
    }
    return Parse(readable);
}

std::string HiveContent::Format() const {
    std::string text = Concat(OpeningLine, "\n");
    for (const auto& [path, key] : keys_) {
        if (!path.empty()) {
            // A key with nothing of its own is left out when there are keys below it, because
            // Create brings the parents back on reading. An empty key without sub-keys has to be
            // written or it would be lost.
            const bool impliedBySubKeys = key == Key{} && !SubKeyNames(path).empty();
            if (impliedBySubKeys) continue;
            text += Concat(text.size() == OpeningLine.size() + 1 ? "[" : "\n[", Escape(path), "]\n");
        }
        for (const std::string& line : key.otherLines) text += Concat(line, "\n");
        for (const auto& [name, value] : key.values)
            text += Concat("\"", Escape(name), "\" = ", FormatValue(value), "\n");
    }
    return Concat(text, ClosingLine, "\n");
}

const HiveContent::Key* HiveContent::Find(std::string_view path) const {
    const auto found = keys_.find(path);
    return found == keys_.end() ? nullptr : &found->second;
}

HiveContent::Key& HiveContent::Create(std::string_view path) {
    // Remove with an empty path erases the root as well, so it is put back here before anything is
    // hung below it.
    auto key = keys_.try_emplace("").first;
    // Each step builds on the path as the map holds it: with "Software" present, "software\New"
    // becomes "Software\New".
    for (const std::string_view name : Tokens(path, "\\"))
        key = keys_.try_emplace(Concat(PrefixOfSubKeys(key->first), name)).first;
    return key->second;
}

void HiveContent::Remove(std::string_view path) {
    // The final backslash keeps "Software2" when "Software" is removed.
    const std::string prefix = PrefixOfSubKeys(path);
    std::erase_if(
        keys_, [&](const auto& key) { return EqualsNoCase(key.first, path) || StartsWithNoCase(key.first, prefix); });
}

std::vector<std::string> HiveContent::SubKeyNames(std::string_view path) const {
    const std::string prefix = PrefixOfSubKeys(path);
    std::vector<std::string> names;
    // For the root the prefix is empty, and upper_bound then steps over the root itself. Of the
    // keys below "A", "A\B" gives "B", while "A\B\C" has a further backslash and is passed over.
    for (auto key = keys_.upper_bound(prefix); key != keys_.end() && StartsWithNoCase(key->first, prefix); ++key)
        if (key->first.find('\\', prefix.size()) == std::string::npos)
            names.push_back(key->first.substr(prefix.size()));
    return names;
}

}  // namespace orvane
