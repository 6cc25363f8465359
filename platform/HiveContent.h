#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Ascii.h"

namespace orvane {

/// The keys and values of one registry hive, and their text form (see docs/formats.md). Use `RegKey` to reach them.
class HiveContent {
public:
    struct Binary {
        std::string bytes;
        bool operator==(const Binary&) const = default;
    };
    using Value = std::variant<std::string, std::uint32_t, Binary>;

    struct Key {
        std::map<std::string, Value, LessNoCase> values;
        /// Comments and mistyped lines, which are kept so that the person who wrote them loses nothing.
        std::vector<std::string> otherLines;
        bool operator==(const Key&) const = default;
    };

    /// Accepts any text.
    static HiveContent Parse(std::string_view text);
    std::string Format() const;

    /// Paths have single backslashes, and none at either end.
    const Key* Find(std::string_view path) const;
    /// Creates the key and its parents where they are missing.
    Key& Create(std::string_view path);
    /// Removes the key and all below it.
    void Remove(std::string_view path);
    std::vector<std::string> SubKeyNames(std::string_view path) const;

    bool operator==(const HiveContent&) const = default;

private:
    std::map<std::string, Key, LessNoCase> keys_;  ///< By path. A key's parents are always present.
};

}  // namespace orvane
