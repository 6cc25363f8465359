#include "platform/net/FtpListing.h"

#include <optional>
#include <span>

#include "platform/Strings.h"

namespace orvane {

namespace {

using Words = std::span<const std::string_view>;

/// What follows `word`, which points into `line`.
std::string_view After(std::string_view line, std::string_view word) {
    return line.substr(word.data() + word.size() - line.data());
}

bool ReadClock(std::string_view text, CivilTime& time) {
    const auto fields = Split(text, ':');
    if (fields.size() != 2) return false;
    time.hour = LeadingInt(fields[0]);
    time.minute = LeadingInt(fields[1]);
    return true;
}

void GuessYear(CivilTime& time, std::time_t now) {
    constexpr std::time_t WidestZoneGap = 24 * 60 * 60;
    const CivilTime latest = ToCivil(now + WidestZoneGap, Zone::Utc);
    const bool isAhead = std::pair(time.month, time.day) > std::pair(latest.month, latest.day);
    time.year = latest.year - (isAhead ? 1 : 0);
}

/// "-rw-r--r-- 1 owner group 120 Mar 05 12:00 name". Servers differ in the columns before the size.
std::optional<FtpDirEntry> ReadUnixLine(std::string_view line, Words words, std::time_t now) {
    for (; words.size() >= 5; words = words.subspan(1)) {
        const auto size = ParseNumber<std::uint64_t>(words[0]);
        const int month = words[1].size() == 3 ? GetMonthNum(words[1]) : 0;
        const auto day = ParseNumber(words[2]);
        if (!size || month == 0 || !day) continue;

        CivilTime modified{LeadingInt(words[3]), month, *day};
        if (ReadClock(words[3], modified)) GuessYear(modified, now);
        std::string_view name = After(line, words[3]).substr(1);
        if (line.starts_with('l')) name = name.substr(0, name.find(" -> "));
        return FtpDirEntry{std::string(name), *size, modified, line.starts_with('d')};
    }
    return std::nullopt;
}

/// "03-05-04  12:00PM  <DIR>  name", or a size in place of "<DIR>".
std::optional<FtpDirEntry> ReadDosLine(std::string_view line, Words words) {
    if (words.size() < 4) return std::nullopt;
    const auto date = Split(words[0], '-');
    if (date.size() != 3) return std::nullopt;

    CivilTime modified{LeadingInt(date[2]), LeadingInt(date[0]), LeadingInt(date[1])};
    if (!ReadClock(words[1], modified)) return std::nullopt;
    if (modified.year < 100) modified.year += modified.year < 70 ? 2000 : 1900;
    if (EndsWithNoCase(words[1], "M")) modified.hour = modified.hour % 12 + (EndsWithNoCase(words[1], "PM") ? 12 : 0);
    return FtpDirEntry{std::string(TrimLeft(After(line, words[2]))), ParseNumber<std::uint64_t>(words[2]).value_or(0),
                       modified, words[2] == "<DIR>"};
}

}  // namespace

std::vector<FtpDirEntry> ParseFtpListing(std::string_view listing, std::time_t now) {
    std::vector<FtpDirEntry> entries;
    for (const std::string_view line : Lines(listing)) {
        const auto words = Tokens(line, " ");
        if (words.empty()) continue;
        auto entry = IsDigit(line.front()) ? ReadDosLine(line, words) : ReadUnixLine(line, words, now);
        if (entry && entry->name != "." && entry->name != "..") entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace orvane
