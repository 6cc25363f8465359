#pragma once

#include <ctime>
#include <string>

#include "orvcore/core/backend/HeadInfo.h"

namespace orvane {

/// What the server of an Internet repository tells of one file, in one line (see docs/formats.md).
struct FileData {
    std::string relativePath;  ///< Below the work root.
    std::time_t archiveTime = 0;
    HeadInfo head;
    bool binary = false;
    std::string description;

    bool operator==(const FileData&) const = default;
};

}  // namespace orvane
