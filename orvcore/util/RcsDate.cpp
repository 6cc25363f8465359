/*
 * Formats a time as an RCS date, choosing the year's width by the civil year, not by seconds.
 */
#include "orvcore/util/RcsDate.h"

#include "platform/Dates.h"

namespace orvane {

std::string FormatRcsDate(std::time_t time) {
    constexpr int FirstFourDigitYear = 2000;
    if (time < 1) return "0";
    return FormatTime(time, ToCivil(time).year < FirstFourDigitYear ? "%y.%m.%d.%H.%M.%S" : "%Y.%m.%d.%H.%M.%S");
}

}  // namespace orvane
