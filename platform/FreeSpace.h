#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How much room the volumes have, to tell which of them a write that found none was meant for.
namespace orvane::files {

/// The bytes that may still be written on the volume of `path`, a Windows path of something that exists; empty when
/// that cannot be told.
std::optional<std::uint64_t> FreeSpace(std::string_view path);

/// Of `folders`, the one whose volume has the least room; after a write failed for want of room, the one that is full.
/// Of folders that share a volume, the first is named.
/// Empty when none can be told.
std::string FullestFolder(const std::vector<std::string>& folders);

}  // namespace orvane::files
