/*
 * Converts between seconds since 1970, calendar fields and text, in local time or UTC. Text is
 * parsed by cutting fields off the front of a view, and the fields then pass the range check in
 * `FromCivil` before the C library sees them. Unreadable dates come out as 0, which `DisplayDate`
 * shows as an empty text.
 */
#include "platform/Dates.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "platform/Clock.h"
#include "platform/Strings.h"

namespace orvane {

namespace {

constexpr int FirstYear = 1900;
constexpr int LastYear = 9999;

std::tm BreakDown(std::time_t time, Zone zone) {
    // Days count from 1 in this structure, so an all-zero one would hold no valid date if the
    // conversion failed.
    std::tm fields{.tm_mday = 1};
    if (zone == Zone::Local) {
        ::localtime_r(&time, &fields);
    } else {
        ::gmtime_r(&time, &fields);
    }
    return fields;
}

bool IsValid(const CivilTime& civil) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    using namespace std::chrono;
    // The plain ranges come first because chrono's month and day may hold no more than a byte,
    // where month 257 could pass as 1. The chrono check then refuses days such as 30 February,
    // which mktime and timegm would carry into March. Second 60 is let through for leap seconds.
    return within(civil.year, 1, LastYear) && within(civil.month, 1, 12) && within(civil.day, 1, 31) &&
           (year(civil.year) / civil.month / civil.day).ok() && within(civil.hour, 0, 23) &&
           within(civil.minute, 0, 59) && within(civil.second, 0, 60);
}

/// Takes a number that follows one of the separators, or with none given begins the text.
bool TakeField(std::string_view& text, std::string_view separators, int& field) {
    const std::size_t start = separators.empty() ? 0 : 1;
    // Tested before anything is cut off, so a field that is absent leaves the text whole for the
    // next attempt. Asking for a digit also keeps from_chars from accepting a minus sign.
    if (text.size() <= start || !IsDigit(text[start])) return false;
    if (start != 0 && separators.find(text.front()) == std::string_view::npos) return false;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), field);
    text.remove_prefix(end - text.data());
    return error == std::errc();
}

/// Seconds east of UTC.
std::optional<int> ParseZoneOffset(std::string_view text) {
    if (text == "Z" || text == "UTC" || text == "GMT") return 0;
    if (!text.starts_with('+') && !text.starts_with('-')) return std::nullopt;
    // Brings the forms to four digits: "+05:30" becomes 0530, which is 330 minutes or 19800
    // seconds, and "-08" becomes 0800, which gives -28800.
    std::string digits = ReplaceAll(text.substr(1), ":", "");
    if (digits.size() == 2) digits += "00";
    const auto hoursAndMinutes = ParseNumber<unsigned short>(digits);
    if (!hoursAndMinutes || digits.size() != 4) return std::nullopt;
    const int seconds = (*hoursAndMinutes / 100 * 60 + *hoursAndMinutes % 100) * 60;
    return text.starts_with('-') ? -seconds : seconds;
}

int BiasAt(std::time_t time) {
    // The C library counts seconds east of UTC and a bias counts west, so a zone one hour ahead
    // gives -3600.
    return static_cast<int>(-BreakDown(time, Zone::Local).tm_gmtoff);
}

}  // namespace

CivilTime ToCivil(std::time_t time, Zone zone) {
    const std::tm t = BreakDown(time, zone);
    return {t.tm_year + FirstYear, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::optional<std::time_t> FromCivil(const CivilTime& civil, Zone zone) {
    if (!IsValid(civil)) return std::nullopt;
    // A negative tm_isdst leaves it to mktime to find out whether daylight saving applies on that
    // date.
    std::tm fields{.tm_sec = civil.second,
                   .tm_min = civil.minute,
                   .tm_hour = civil.hour,
                   .tm_mday = civil.day,
                   .tm_mon = civil.month - 1,
                   .tm_year = civil.year - FirstYear,
                   .tm_isdst = -1};
    return zone == Zone::Local ? std::mktime(&fields) : ::timegm(&fields);
}

std::string FormatTime(std::time_t time, const char* format, Zone zone) {
    // A host such as Qt sets the user's locale, and mail headers need English names.
    static const locale_t neutral = ::newlocale(LC_ALL_MASK, "C", nullptr);
    const std::tm fields = BreakDown(time, zone);
    std::array<char, 256> text{};
    // strftime_l returns 0 when the result does not fit the buffer, which makes the text empty.
    return {text.data(), ::strftime_l(text.data(), text.size(), format, &fields, neutral)};
}

std::string DisplayDate(std::time_t time) {
    return time < 1 ? std::string() : FormatTime(time, "%Y-%m-%d %H:%M:%S");
}

std::time_t DateStrToCtime(std::string_view text, Zone zone) {
    text = Trim(text);
    CivilTime civil;
    if (!TakeField(text, "", civil.year) || !TakeField(text, "/-.", civil.month) ||
        !TakeField(text, "/-.", civil.day)) {
        return 0;
    }
    // Short years count from 1900 without a pivot: 99 is 1999 and 24 is 1924.
    if (civil.year < 100) civil.year += FirstYear;
    // The time is optional, but an hour needs its minute, while seconds may be absent. In
    // "2024-05-01 +02:00" the blank is followed by no digit, so the offset stays in the text.
    if (TakeField(text, " .T", civil.hour)) {
        if (!TakeField(text, ":.", civil.minute)) return 0;
        TakeField(text, ":.", civil.second);
    }
    if (text.empty()) return FromCivil(civil, zone).value_or(0);

    // What is left must be a zone, and it overrides `zone`: the fields are read as UTC and the
    // offset is taken off, so 12:00 +02:00 is 10:00 UTC.
    const auto offset = ParseZoneOffset(TrimLeft(text));
    const auto time = FromCivil(civil, Zone::Utc);
    return offset && time ? *time - *offset : 0;
}

int GetMonthNum(std::string_view name) {
    constexpr std::array Months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto found = std::ranges::find_if(Months, [&](const char* month) { return StartsWithNoCase(name, month); });
    // January is at position 0, so one is added, which leaves 0 free to mean that no month
    // matched.
    return found == Months.end() ? 0 : static_cast<int>(found - Months.begin()) + 1;
}

int GetZoneBias() {
    return BiasAt(Now());
}

int GetStandardZoneBias() {
    // One of the two solstices is in winter, in either hemisphere, and daylight saving only lowers the bias.
    const int year = ToCivil(Now()).year;
    const auto biasIn = [year](int month) { return BiasAt(FromCivil({year, month, 21}, Zone::Utc).value_or(0)); };
    // In New York, June gives 14400 and December 18000, so the larger one is standard time.
    // Negative biases work alike: of -7200 and -3600, the result is -3600.
    return std::max(biasIn(6), biasIn(12));
}

}  // namespace orvane
