#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// Measures how far two places of one text agree, quickly however often it is asked.
///
/// It compares bytes until that has cost many passes over the text, which only highly repetitive text brings about.
/// From then on long stretches are compared by fingerprint, in logarithmic time. A fingerprint can in theory overstate
/// an agreement, so whoever stores an answer checks it first.
class ByteComparer {
public:
    explicit ByteComparer(std::string_view text);

    /// The number of equal bytes from `a` and from `b` onwards, at most `limit`.
    std::size_t Forwards(std::size_t a, std::size_t b, std::size_t limit);
    /// The number of equal bytes just before `a` and `b`, at most `limit`.
    std::size_t Backwards(std::size_t a, std::size_t b, std::size_t limit);

private:
    /// `start(place, done, size)` is where the `size` bytes begin that lie `done` bytes away from `place`.
    template <class Start>
    std::size_t Measure(std::size_t a, std::size_t b, std::size_t limit, Start start);
    bool Equal(std::size_t a, std::size_t b, unsigned sizeLog2);
    std::uint64_t Fingerprint(std::size_t start, unsigned sizeLog2) const;
    void ComputeFingerprints();

    std::string_view text_;
    std::size_t bytesCompared_ = 0;
    std::vector<std::uint64_t> prefixFingerprints_;  ///< [n] covers the first n bytes; empty until needed
    std::vector<std::uint64_t> shifts_;              ///< [k] moves a fingerprint past 2^k bytes
};

}  // namespace orvane
