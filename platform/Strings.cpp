#include "platform/Strings.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace orvane {

constexpr std::size_t npos = std::string_view::npos;

std::string Concatenate(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) size += part.size();
    std::string whole;
    whole.reserve(size);
    for (const std::string_view part : parts) whole += part;
    return whole;
}

std::string_view TrimLeft(std::string_view text, std::string_view characters) {
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view TrimRight(std::string_view text, std::string_view characters) {
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::string_view Trim(std::string_view text, std::string_view characters) {
    return TrimLeft(TrimRight(text, characters), characters);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != npos;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    for (std::size_t found; (found = text.find(from)) != npos; text.remove_prefix(found + from.size())) {
        result.append(text.substr(0, found)).append(to);
    }
    result += text;
    return result;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (std::size_t end; (end = text.find(separator)) != npos; text.remove_prefix(end + 1)) {
        fields.push_back(text.substr(0, end));
    }
    fields.push_back(text);
    return fields;
}

std::vector<std::string_view> Tokens(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> tokens;
    while (!(text = TrimLeft(text, separators)).empty()) {
        tokens.push_back(text.substr(0, text.find_first_of(separators)));
        text.remove_prefix(tokens.back().size());
    }
    return tokens;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.back().empty()) lines.pop_back();
    for (std::string_view& line : lines) {
        if (line.ends_with('\r')) line.remove_suffix(1);
    }
    return lines;
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    std::string whole;
    for (const std::string& part : parts) {
        if (&part != parts.data()) whole += separator;
        whole += part;
    }
    return whole;
}

std::string ToCrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t end; (end = text.find('\n')) != npos; text.remove_prefix(end + 1)) {
        const std::string_view line = text.substr(0, end);
        result.append(line).append(line.ends_with('\r') ? "\n" : "\r\n");
    }
    result += text;
    return result;
}

std::string ToLf(std::string_view text) {
    return ReplaceAll(text, "\r\n", "\n");
}

std::string ToStoredLineEnds(std::string_view text) {
    std::string stored;
    stored.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find("\r\n"); at != npos; at = text.find("\r\n", at + 1)) {
        if (at > 0 && text[at - 1] == '\r') continue;
        stored.append(text.substr(copied, at - copied));
        copied = at + 1;
    }
    return stored.append(text.substr(copied));
}

std::string EscapeMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string PercentEncode(std::string_view text, std::string_view keep) {
    constexpr std::string_view Unreserved = "-._~";
    std::string encoded;
    for (const char c : text) {
        if (IsLetter(c) || IsDigit(c) || Unreserved.find(c) != npos || keep.find(c) != npos) {
            encoded += c;
        } else {
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

std::int64_t LeadingInt64(std::string_view text) {
    using Limits = std::numeric_limits<std::int64_t>;
    text = TrimLeft(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int64_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range) {
        return text.starts_with('-') ? Limits::min() : Limits::max();
    }
    return value;
}

int LeadingInt(std::string_view text) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(LeadingInt64(text), Limits::min(), Limits::max()));
}

}  // namespace orvane
