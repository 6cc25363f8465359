#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// Whether the text holds "http://", "https://" or "ftp://" anywhere.
bool IsUrl(std::string_view text);

/// The "file:" address under which a browser on the host opens a Windows path; empty when it has no host path.
std::string FileUrl(std::string_view path);

}  // namespace orvane
