#pragma once

#include <string_view>

#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/setup/ExtensionData.h"

namespace orvane {

/// A merge that the user goes through in a tool: that of the target's type, or else the difference display, which shows
/// the second file against the merged text. `RCSFile::MergeFiles` is true when the result was saved over the target.
struct MergeFilesRequest {
    ThreeWay inputs;
    std::string_view target{};
    ExtensionData::RemoveCode remove{};
    bool wait = false;  ///< For the display to close. Only then can it save.
    /// With `wait`: a user who prefers to resolve conflicts in an editor gets the merged text, marks and all, at once.
    bool allowManualResolve = false;
};

}  // namespace orvane
