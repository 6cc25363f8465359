#include "platform/Checksum.h"

#include <algorithm>
#include <limits>

#include <zlib.h>

namespace orvane {

std::uint32_t Checksum(std::string_view bytes) {
    uLong crc = ::crc32(0, nullptr, 0);
    while (!bytes.empty()) {
        const std::size_t size = std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(size));
        bytes.remove_prefix(size);
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace orvane
