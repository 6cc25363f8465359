#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// The CRC-32 of the bytes, as zip and gzip compute it. It tells damaged bytes from whole ones, not one writer from
/// another.
std::uint32_t Checksum(std::string_view bytes);

/// A digest that tells one content from another: 64 hexadecimal digits, the 32-byte BLAKE2b of the bytes. It is fed
/// piece by piece, so the pieces need not be in memory at once.
class ContentDigest {
public:
    ContentDigest();
    ~ContentDigest();
    ContentDigest(const ContentDigest&) = delete;
    ContentDigest& operator=(const ContentDigest&) = delete;

    void Add(std::string_view bytes);
    /// The digest of all bytes added so far.
    std::string Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The `ContentDigest` of a file; nothing when it cannot be read.
std::optional<std::string> DigestOfFile(std::string_view path);

}  // namespace orvane
