#pragma once

#include <string>

namespace orvane {

/// The report, declared as UTF-8 whatever the page that it was made from declared.
std::string FixCharset(std::string report);

}  // namespace orvane
