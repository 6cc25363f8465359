#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

enum class Zone { Local, Utc };

/// A date and time as a calendar shows it: the full year, months and days from 1.
struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const CivilTime&) const = default;
};

CivilTime ToCivil(std::time_t time, Zone zone = Zone::Local);
/// Empty when a field is out of its range.
std::optional<std::time_t> FromCivil(const CivilTime& civil, Zone zone = Zone::Local);

/// As `strftime` in the "C" locale.
std::string FormatTime(std::time_t time, const char* format, Zone zone = Zone::Local);

/// Local time for people, as "2026-12-26 08:04:34"; empty for a time below 1.
std::string DisplayDate(std::time_t time);

/// Reads "2026/12/26 08:04:34", with "/", "-" or "." in the date and ":" or "." in the time, which may be missing or
/// lack the seconds. A two-digit year is 19yy. A trailing "-0500", "+01:00", "Z", "UTC" or "GMT" takes the place of
/// `zone`. Gives 0 for anything else.
std::time_t DateStrToCtime(std::string_view text, Zone zone = Zone::Utc);

/// 1 to 12 for a name that begins "Jan" to "Dec" in any case, else 0.
int GetMonthNum(std::string_view name);

/// UTC minus local time, now, in seconds.
int GetZoneBias();
/// The same without daylight saving.
int GetStandardZoneBias();

}  // namespace orvane
