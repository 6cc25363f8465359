#pragma once

#include <string_view>

namespace orvane {

/// One entry of the string table. The entries live in `orvcore/util/text/` and are used by name.
struct TextEntry {
    int id;                 ///< Stable: hosts, logs and "don't ask again" settings know a text by it.
    std::string_view text;  ///< May hold inserts: "%1", or typed, "%1!d!".
};

}  // namespace orvane
