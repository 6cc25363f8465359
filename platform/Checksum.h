#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

/// The CRC-32 of the bytes, as zip and gzip compute it. It tells damaged bytes from whole ones, not one writer from
/// another.
std::uint32_t Checksum(std::string_view bytes);

}  // namespace orvane
