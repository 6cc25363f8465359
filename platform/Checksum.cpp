/*
 * Computes a CRC-32 with zlib in one call, and a BLAKE2b digest with libsodium in steps: the
 * constructor starts the hash state, `Add` extends it and `Finish` closes it. `DigestOfFile` runs
 * those steps over a file, one buffer at a time.
 */
#include "platform/Checksum.h"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>
#include <sodium.h>
#include <zlib.h>

#include "platform/File.h"

namespace orvane {

std::uint32_t Checksum(std::string_view bytes) {
    uLong crc = ::crc32(0, nullptr, 0);
    while (!bytes.empty()) {
        // zlib takes the length as a `uInt`, which may be narrower than `size_t`: longer input
        // goes in several calls, each continuing the last one's crc.
        const std::size_t size = std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(size));
        bytes.remove_prefix(size);
    }
    return static_cast<std::uint32_t>(crc);
}

struct ContentDigest::State {
    static constexpr std::size_t Size = 32;
    crypto_generichash_state hash{};
};

ContentDigest::ContentDigest() : state_(std::make_unique<State>()) {
    [[maybe_unused]] static const bool ready = sodium_init() >= 0;
    // No key, so equal bytes give equal digests in every process. The length is part of the hash,
    // and `Finish` must ask for the same one.
    crypto_generichash_init(&state_->hash, nullptr, 0, State::Size);
}

ContentDigest::~ContentDigest() = default;

void ContentDigest::Add(std::string_view bytes) {
    crypto_generichash_update(&state_->hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string ContentDigest::Finish() {
    std::array<unsigned char, State::Size> digest{};
    // This ends the state: call `Finish` once, after the last `Add`.
    crypto_generichash_final(&state_->hash, digest.data(), digest.size());
    std::string text;
    // Padded to two digits, so that byte 10 gives "0a" and the text keeps its fixed length.
    for (const unsigned char byte : digest) text += fmt::format("{:02x}", byte);
    return text;
}

std::optional<std::string> DigestOfFile(std::string_view path) {
    auto file = File::Open(path);
    if (!file) return std::nullopt;
    ContentDigest digest;
    std::string buffer(File::ChunkSize, '\0');
    for (;;) {
        const auto count = file->Read(buffer);
        // A read that fails midway gives nothing, not the digest of a part.
        if (!count) return std::nullopt;
        if (*count == 0) return digest.Finish();
        // A read may fill only part of the buffer; what follows is left from earlier.
        digest.Add(std::string_view(buffer).substr(0, *count));
    }
}

}  // namespace orvane
