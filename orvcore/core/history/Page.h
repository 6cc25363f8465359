#pragma once

#include <string>

#include "platform/Strings.h"
#include "platform/Unicode.h"

namespace orvane {

/// An HTML page that declares no character set, marked so that a browser reads it as UTF-8 when that is what it holds.
inline std::string WithEncodingMark(const std::string& page) {
    return IsUtf8(page) ? Concat(Utf8ByteOrderMark, page) : page;
}

}  // namespace orvane
