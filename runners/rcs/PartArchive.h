#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runners/rcs/StockArchive.h"

// An archive with the suffix ",x" holds one XML part of an Office package, under the revision numbers of the package's
// own archive. It has gaps where the package lacked the part, its keywords are never expanded, and its locks mean
// nothing: the package's lock is what counts.
namespace orvane::rcs {

/// Gives the archive all that the stock program wants before it takes `revision`: the archive itself and the branch
/// points on the way. Answers the history that the revision's date has to follow: the stock program dates the branch
/// points that it adds by its own clock.
runners::History PreparePart(StockArchive& archive, const Call& call, std::string_view revision);

/// Checks in `archive.WorkCopy()` as `revision` into an archive that `PreparePart` made ready and whose history it
/// answered, taking the lock that the stock program wants. Leaves no lock of this user.
void CheckInPart(StockArchive& archive, const Call& call, std::string_view revision, const runners::History& history,
                 const std::vector<std::string>& options);

}  // namespace orvane::rcs
