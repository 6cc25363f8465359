#pragma once

#include <ctime>
#include <string>

namespace orvane {

/// `time` in the local zone as RCS spells a date: "2024.03.09.14.05.00", with a two-digit year before 2000.
/// "0" for a time below 1.
std::string FormatRcsDate(std::time_t time);

}  // namespace orvane
