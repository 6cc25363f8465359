#pragma once

#include <string_view>

namespace orvane {

enum class SegmentKind { Unchanged = 0, Deleted = 1, Added = 2, ConflictMarker = 3 };

/// A stretch of a report's text that is shown in one way.
struct Segment {
    std::string_view text;
    SegmentKind kind;
};

}  // namespace orvane
