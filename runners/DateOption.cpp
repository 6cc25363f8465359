/*
 * Turns dotted local dates into UTC text and hands every other date back as it came.
 */
#include "runners/DateOption.h"

#include "platform/Dates.h"
#include "runners/CommandError.h"
#include "runners/History.h"

namespace orvane::runners {

std::string StockDate(std::time_t time) {
    return FormatTime(time, "%Y-%m-%d %H:%M:%S +0000", Zone::Utc);
}

std::string TranslateDate(std::string_view date) {
    if (!IsNumber(date) || !Contains(date, ".")) return std::string(date);
    const std::time_t time = DateStrToCtime(date, Zone::Local);
    // Zero means that the text could not be read as a date.
    if (time == 0) throw CommandError(Concat("invalid date ", date));
    return StockDate(time);
}

}  // namespace orvane::runners
