/*
 * Spots web addresses within a text and turns paths into file addresses.
 */
#include "platform/Url.h"

#include <optional>

#include "platform/HostPath.h"
#include "platform/Strings.h"

namespace orvane {

bool IsUrl(std::string_view text) {
    return Contains(text, "http://") || Contains(text, "https://") || Contains(text, "ftp://");
}

std::string FileUrl(std::string_view path) {
    const std::optional<std::string> hostPath = ToHostPath(path);
    return hostPath ? "file://" + PercentEncode(*hostPath, "/") : "";
}

}  // namespace orvane
