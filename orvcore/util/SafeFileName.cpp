/*
 * Replaces unsafe bytes one for one, so the length stays the same and different names can meet:
 * "a:b" and "a/b" both become "a_b".
 */
#include "orvcore/util/SafeFileName.h"

#include <algorithm>

namespace orvane {

std::string SafeFileName(std::string_view name, NonAscii nonAscii) {
    // Dots are kept in other names, so these two need their own case.
    if (name == "." || name == "..") return std::string(name.size(), '_');

    const auto isUnsafe = [nonAscii](unsigned char c) {
        constexpr std::string_view Reserved = "\\/:*\"<>|";
        if (c >= 0x80) return nonAscii == NonAscii::Replace;
        return c < ' ' || Reserved.find(static_cast<char>(c)) != Reserved.npos;
    };
    std::string safe(name);
    std::ranges::replace_if(safe, isUnsafe, '_');
    return safe;
}

}  // namespace orvane
