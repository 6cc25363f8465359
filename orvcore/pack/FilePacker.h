#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvane {

/// Makes files small for a transfer: the gzip of a file or, given a base that both sides have, the gzip of its binary
/// delta against that base. Nothing here throws or shows a message, and a failure leaves the target as it was.
class FilePacker {
public:
    FilePacker() = default;
    explicit FilePacker(std::string baseFile) : baseFile_(std::move(baseFile)) {}

    /// Packs into `source` + ".gz", and answers that name.
    std::optional<std::string> PackFile(std::string_view source) const;
    /// Unpacks into `packed` less its extension, and answers that name. Fails for a name without one.
    std::optional<std::string> UnpackFile(std::string_view packed) const;

    /// With a base, and only then, `size` receives the size of `source`.
    bool Pack(std::string_view source, std::string_view target, std::uint64_t* size = nullptr) const;
    bool Unpack(std::string_view packed, std::string_view target) const;

    /// Plain gzip, whatever the base.
    static bool Compress(std::string_view source, std::string_view target);
    static bool Uncompress(std::string_view packed, std::string_view target);

private:
    std::string baseFile_;
};

}  // namespace orvane
