#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/setup/ExtensionData.h"

namespace orvane {

/// The short text that a binary document's archive holds in place of a revision's content (see docs/formats.md).
struct Descriptor {
    /// An XML part of a package, and the revision under which its own text archive holds it.
    struct Part {
        std::string path;
        std::string revision;
        bool operator==(const Part&) const = default;
    };

    /// `None` for a revision that is no descriptor but the content itself.
    BinFilesMode mode = BinFilesMode::None;
    std::vector<Part> parts{};

    /// Reads a revision as it was checked out; of one that is no descriptor only the beginning. Nothing when the file
    /// cannot be read.
    static std::optional<Descriptor> Read(std::string_view file);
    std::string Format() const;

    bool operator==(const Descriptor&) const = default;
};

}  // namespace orvane
