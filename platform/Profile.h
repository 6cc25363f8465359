#pragma once

#include <string_view>

namespace orvane {

/// Sets `key=value` in a section of an INI file, adding whichever of the three is missing and keeping every other line.
/// Names are compared without regard to case.
bool WriteProfileString(std::string_view file, std::string_view section, std::string_view key, std::string_view value);

}  // namespace orvane
