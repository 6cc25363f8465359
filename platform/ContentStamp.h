#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

class File;

/// What proves that a file still holds what was read from it, without reading it again: its identity, size and
/// times. A stamp is given only where a later change is bound to leave another: once the file's last change lies
/// behind the file system's clock, and on a file system that keeps a change time of its own and that only this
/// machine's kernel changes (another machine's change to a network share may be seen late).
struct ContentStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  ///< Nanoseconds since the epoch.
    std::int64_t changed = 0;   ///< Of the inode, which nobody can set.

    bool operator==(const ContentStamp&) const = default;

    /// Of a file just opened, to be taken before it is read.
    static std::optional<ContentStamp> Of(const File& file);
    /// Whether the file that `path` names now is the one stamped, unchanged.
    bool Holds(std::string_view path) const;
};

}  // namespace orvane
