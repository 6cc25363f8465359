#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the check-in of a binary document's revision recorded of its content, beside the payload (see
// docs/formats.md). It tells damage in the store from the document, and the document from an edit of it, without
// the revision being written out.
namespace orvane {

struct Fingerprint {
    /// A part of a package, as the store gives it back.
    struct Part {
        std::string name;
        /// A body part: the store gives it back with other line breaks, so it is recorded with LF for each CR LF.
        bool isText = false;
        std::uint64_t size = 0;
        /// Of a text its `ContentDigest`, of any other part its CRC-32 as eight hexadecimal digits.
        std::string check;
        bool operator==(const Part&) const = default;
    };

    std::uint64_t length = 0;
    std::string digest;  ///< The `ContentDigest` of the bytes.
    /// Sorted by name, without folders. Recorded only for a package that the store gives back part by part, in other
    /// bytes than were checked in; empty otherwise.
    std::vector<Part> parts;

    /// Of `file` as it is. With `textParts`, which names the body parts, the file is a package whose parts are
    /// recorded too. Nothing when it cannot be read.
    static std::optional<Fingerprint> Of(std::string_view file, const std::vector<std::string>* textParts = nullptr);

    /// Ends with a line that carries the CRC-32 of all before it.
    std::string Format() const;
    /// Nothing for a text that is no record, that is not whole (its last line does not vouch for the others), or that
    /// has a part this build cannot check. Lines of other kinds are passed over, so that a newer build may add some.
    static std::optional<Fingerprint> Parse(std::string_view text);

    /// Whether `file` holds what was recorded: the same bytes or, for a package with parts, the same parts, whatever
    /// zip bytes hold them. Reads the file once for its digest and, where that differs, unpacks each part once, in
    /// memory.
    bool IsHeldBy(std::string_view file) const;
    /// Whether `file` holds the very bytes that were recorded. Reads the file once, where its size is the same.
    bool HasTheBytesOf(std::string_view file) const;
};

}  // namespace orvane
