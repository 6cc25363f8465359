#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Claim.h"

namespace orvane {

/// Keeps other creators of an archive, in any process and on any workstation that shares the archive's folder, from
/// making one whose name is this one's once letter case is folded and both are composed (see `NameKey`), for as long
/// as it lives. A file system that tells those names apart would otherwise let two documents be made that the
/// repository takes for one; the lock file of each archive is named by its own bytes and keeps out only its own
/// writers.
class ArchiveNameClaim {
public:
    /// Waits for as long as another creator of a name alike works with it, within a bound. Empty when it cannot be had:
    /// `holder`, where given, then says whose it is, unless it could not be made at all.
    static std::optional<ArchiveNameClaim> Take(std::string_view archive, ClaimHolder* holder = nullptr);
    /// Who holds the claim on names alike to `archive` now; empty when nobody does.
    static std::optional<ClaimHolder> HolderOf(std::string_view archive);

    /// An archive of the folder, as the folder lists it now, whose name is this one's in other bytes, other than
    /// `other`; empty when there is none. While the claim lives, none can come.
    std::string NamedAlike(std::string_view other = {}) const;

private:
    ArchiveNameClaim(std::vector<Claim> claims, std::string archive)
        : claims_(std::move(claims)), archive_(std::move(archive)) {}

    std::vector<Claim> claims_;
    std::string archive_;
};

}  // namespace orvane
