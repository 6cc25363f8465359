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

    /// What no writer, Orvane or a person at an editor, leaves in a hive.
    enum class Damage {
        None,
        CutShort,  ///< It ends in the middle of a key or a value, as a write or a copy cut short leaves it.
        /// It begins with `OpeningLine` but lacks `ClosingLine`: it was cut short at the end of a line.
        Unclosed,
        ForeignBytes,  ///< It holds control bytes, which a hive writes as "%" escapes: it holds something else.
    };
    /// `Format` begins with this line and ends with the other. A hive without the first, as earlier builds and people
    /// write it, reads whole without the last. Neither is kept as a key's line.
    static constexpr std::string_view OpeningLine = "; Orvane registry: it ends with the line \"; end\"";
    static constexpr std::string_view ClosingLine = "; end";
    static Damage DamageOf(std::string_view text);

    /// Accepts any text.
    static HiveContent Parse(std::string_view text);
    /// What can still be read of a damaged hive: its lines, but the one cut short and those with control bytes.
    static HiveContent Salvage(std::string_view text);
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
