#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dates.h"

namespace orvane {

struct FtpDirEntry {
    std::string name;
    std::uint64_t size = 0;
    CivilTime modified;  ///< As the server shows it: to the minute, in a zone that it does not name.
    bool isFolder = false;
};

/// Reads the answer to LIST, in the form of `ls -l` or of DOS. A line in neither form is passed over, as are "." and
/// "..". A date without a year is the latest such date that is not more than a day after `now`.
std::vector<FtpDirEntry> ParseFtpListing(std::string_view listing, std::time_t now);

}  // namespace orvane
