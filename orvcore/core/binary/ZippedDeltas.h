#pragma once

#include <cstdint>
#include <string_view>

// The store mode `StoreZippedDelta`. Of a run of revisions with consecutive numbers the newest is kept whole, and each
// older one as the binary delta that makes it from the next. Every payload is zipped.
namespace orvane {

class RevisionStore;

/// Deltas are made in memory, so a larger file is zipped whole.
inline constexpr std::uint64_t LargestFileForDeltas = 1'050'000;

/// Stages `file` as the payload of `revision`, and the delta that is to replace its predecessor's.
bool CheckInStoreZippedDelta(const RevisionStore& store, std::string_view revision, std::string_view file);

/// A failure leaves `outFile` as it was.
bool CheckOutStoreZippedDelta(const RevisionStore& store, std::string_view revision, std::string_view outFile);

}  // namespace orvane
