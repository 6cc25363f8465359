#pragma once

namespace orvane {

/// How a merge would go.
enum class MergeStatus {
    NotNeeded = 0,
    Automatic = 1,
    Conflict = 2,
    Manual = 3,  ///< A binary document, or the three-way comparison failed.
};

}  // namespace orvane
