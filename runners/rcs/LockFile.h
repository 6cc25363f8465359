#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Claim.h"
#include "platform/Files.h"
#include "runners/rcs/Archive.h"

namespace orvane::rcs {

/// The file that a writer holds beside an archive, named as the stock program names it: ",a.txt," for "a.txt,v", and
/// with an empty suffix "a.tx_" for "a.txt".
std::string LockFileName(std::string_view archive, std::string_view suffix);

/// A writer that dies leaves its lock file behind, and the stock program then takes the archive for in use for good.
/// Orvane's writers hold theirs as a `Claim`, which tells at once when the writer has ended. A lock file of the stock
/// program, or of another machine's writer, counts as left once it has not changed for five minutes; one with a time
/// in the future does not.
bool IsLeft(std::string_view lockFile);
/// Deletes the lock file at `path` if it is left. True when it was there and left, and now is gone.
bool RemoveIfLeft(std::string_view path);
/// "ARCHIVE is in use", and whose lock file keeps it so, since when, and when it will be taken over.
std::string InUse(std::string_view archive, std::string_view suffix);

/// Keeps other writers away from an archive for as long as it lives.
class LockFile {
public:
    /// Empty when another writer holds the archive or its folder cannot be written.
    static std::optional<LockFile> TryAcquire(std::string_view archive, std::string_view suffix);

private:
    explicit LockFile(Claim claim) : claim_(std::move(claim)) {}

    Claim claim_;
};

/// The library's quick lock overwrites blank lines in an archive's list of locks, and the stock program drops those
/// lines whenever it writes. This puts them back. When it cannot, the archive stays as it is, which costs only speed.
void RestoreLockSlots(std::string_view archive, std::string_view suffix);

/// What stands between "locks" and ";" in an archive that has those blank lines: a line for each lock, then the slots.
std::string LocksWithSlots(const std::vector<Archive::Lock>& locks);

}  // namespace orvane::rcs
