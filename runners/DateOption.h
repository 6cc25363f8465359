#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace orvane::runners {

/// A time as `rcs` and `cvs` read it, whatever their time zone.
std::string StockDate(std::time_t time);

/// The library writes local times with dots throughout ("2004.03.05.12.00.00"), which `rcs` misreads and `cvs`
/// refuses. Such a date becomes a `StockDate`; any other stays as it is.
std::string TranslateDate(std::string_view date);

}  // namespace orvane::runners
