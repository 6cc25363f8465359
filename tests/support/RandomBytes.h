#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace orvane::test {

/// Bytes that do not compress; the same for the same seed.
inline std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

}  // namespace orvane::test
