#include "orvcore/pack/ByteComparer.h"

#include <algorithm>
#include <cstring>

namespace orvane {
namespace {

/// Most agreements end within this many bytes, and a plain loop finds those fastest.
constexpr std::size_t ShortStretch = 32;
/// Up to this size comparing the bytes is as cheap as comparing fingerprints.
constexpr std::size_t AlwaysCompared = 256;
/// Computing the fingerprints costs about as much as this many comparisons of the whole text.
constexpr std::size_t PassesBeforeFingerprints = 64;

// A fingerprint is the bytes read as a number to the base `Radix`, modulo the prime 2^61 - 1.
constexpr unsigned PrimeBits = 61;
constexpr std::uint64_t Prime = (std::uint64_t{1} << PrimeBits) - 1;
constexpr std::uint64_t Radix = 0x0F3A'7C51'9D2B'E647;

std::uint64_t Reduce(std::uint64_t belowTwoPrimes) {
    return belowTwoPrimes >= Prime ? belowTwoPrimes - Prime : belowTwoPrimes;
}

std::uint64_t Multiply(std::uint64_t a, std::uint64_t b) {
    const auto product = static_cast<__uint128_t>(a) * b;
    return Reduce(static_cast<std::uint64_t>(product & Prime) + static_cast<std::uint64_t>(product >> PrimeBits));
}

}  // namespace

ByteComparer::ByteComparer(std::string_view text) : text_(text) {}

std::size_t ByteComparer::Forwards(std::size_t a, std::size_t b, std::size_t limit) {
    return Measure(a, b, limit, [](std::size_t place, std::size_t done, std::size_t) { return place + done; });
}

std::size_t ByteComparer::Backwards(std::size_t a, std::size_t b, std::size_t limit) {
    return Measure(a, b, limit,
                   [](std::size_t place, std::size_t done, std::size_t size) { return place - done - size; });
}

template <class Start>
std::size_t ByteComparer::Measure(std::size_t a, std::size_t b, std::size_t limit, Start start) {
    std::size_t done = 0;
    for (; done < std::min(limit, ShortStretch); ++done)
        if (text_[start(a, done, 1)] != text_[start(b, done, 1)]) return done;

    const auto advance = [&](unsigned sizeLog2) {
        const std::size_t size = std::size_t{1} << sizeLog2;
        if (size > limit - done || !Equal(start(a, done, size), start(b, done, size), sizeLog2)) return false;
        done += size;
        return true;
    };
    unsigned sizeLog2 = 0;
    while (advance(sizeLog2)) ++sizeLog2;
    while (sizeLog2 > 0) advance(--sizeLog2);
    return done;
}

bool ByteComparer::Equal(std::size_t a, std::size_t b, unsigned sizeLog2) {
    const std::size_t size = std::size_t{1} << sizeLog2;
    if (size > AlwaysCompared) {
        if (bytesCompared_ > PassesBeforeFingerprints * text_.size()) {
            if (prefixFingerprints_.empty()) ComputeFingerprints();
            return Fingerprint(a, sizeLog2) == Fingerprint(b, sizeLog2);
        }
        bytesCompared_ += size;
    }
    return std::memcmp(text_.data() + a, text_.data() + b, size) == 0;
}

std::uint64_t ByteComparer::Fingerprint(std::size_t start, unsigned sizeLog2) const {
    const std::uint64_t before = Multiply(prefixFingerprints_[start], shifts_[sizeLog2]);
    return Reduce(prefixFingerprints_[start + (std::size_t{1} << sizeLog2)] + Prime - before);
}

void ByteComparer::ComputeFingerprints() {
    prefixFingerprints_.resize(text_.size() + 1);
    for (std::size_t i = 0; i < text_.size(); ++i)
        prefixFingerprints_[i + 1] =
            Reduce(Multiply(prefixFingerprints_[i], Radix) + static_cast<unsigned char>(text_[i]));

    shifts_ = {Radix};
    while ((std::size_t{1} << shifts_.size()) <= text_.size())
        shifts_.push_back(Multiply(shifts_.back(), shifts_.back()));
}

}  // namespace orvane
