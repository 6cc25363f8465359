#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace orvane {

/// A delta cannot be applied. `what()` says why.
class BinDiffError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a delta begins with.
struct COXDiffFileHeader {
    std::string signature = "BinDiff0001";
};

/// Makes and applies binary deltas: lists of records that either carry bytes of a new file or copy them from an
/// original (see docs/formats.md). The same two files always give the same delta. Files must be smaller than 4 GiB.
class COXBinDiffCalculator {
public:
    using Sink = std::function<void(std::string_view bytes)>;

    explicit COXBinDiffCalculator(COXDiffFileHeader header = {}) : header_(std::move(header)) {}

    /// The delta that turns `original` into `changed`.
    std::string CreateDiff(std::string_view original, std::string_view changed) const;

    /// Hands the new file to `write`, piece by piece, and never more of it than the delta announces.
    /// Throws `BinDiffError`; a wrong original or a wrong result is noticed only after all has been written.
    void ApplyDiff(std::string_view original, std::string_view delta, const Sink& write) const;
    /// The same, answering the new file.
    std::string ApplyDiff(std::string_view original, std::string_view delta) const;

    /// `CreateDiff` from files to a file. False when one cannot be read or written.
    [[nodiscard]] bool CreateDiffFile(std::string_view original, std::string_view changed,
                                      std::string_view delta) const;
    /// `ApplyDiff` from files to a file. After a `BinDiffError` the result is the caller's to delete.
    void ApplyDiffFile(std::string_view original, std::string_view result, std::string_view delta) const;

private:
    COXDiffFileHeader header_;
};

}  // namespace orvane
