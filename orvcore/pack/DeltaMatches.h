#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvane {

/// A stretch of the new file that the old file holds too.
struct DeltaMatch {
    std::size_t originalStart = 0;
    std::size_t newStart = 0;
    std::size_t length = 0;

    std::size_t NewEnd() const { return newStart + length; }
    bool operator==(const DeltaMatch&) const = default;
};

/// The byte at which both files are cut into chunks: of those that recur in `original` at about the length of a line,
/// the one that does so most regularly. 0 when there is none.
char ChooseDelimiter(std::string_view original);

/// The stretches of `changed` that are worth copying from `original`: in order, apart, and each at least 128 bytes.
///
/// Each chunk of `changed`, and each long run of one byte within a chunk, is looked up among those of `original`. The
/// hit that shares the longest beginning (the first such) is grown in both directions as far as the files agree.
/// No input makes the time much worse than linear, and nothing recurses.
std::vector<DeltaMatch> FindDeltaMatches(std::string_view original, std::string_view changed);

}  // namespace orvane
