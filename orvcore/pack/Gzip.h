#pragma once

#include <string_view>

// Whole files to and from gzip. Both directions stream, may run in several threads at once, replace even a read-only
// target, and leave the target as it was when they fail. Source and target must be two files.
namespace orvane {

/// The target's folder must exist.
bool GzCompressFile(std::string_view source, std::string_view target);

/// Creates the target's folder. A source that is not gzip at all is copied as it is.
bool GzUncompressFile(std::string_view source, std::string_view target);

}  // namespace orvane
