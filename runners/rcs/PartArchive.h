#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runners/rcs/StockArchive.h"

// An archive with the suffix ",x" holds one XML part of an Office package, under the revision numbers of the package's
// own archive. It has gaps where the package lacked the part, its keywords are never expanded, and its locks mean
// nothing: the package's lock is what counts.
namespace orvane::rcs {

/// Checks in `archive.WorkCopy()` as `revision`, with all that the stock program wants first: the archive itself, the
/// branch points on the way, and the lock. Leaves no lock of this user.
void CheckInPart(StockArchive& archive, const Call& call, std::string_view revision,
                 const std::vector<std::string>& options);

}  // namespace orvane::rcs
