#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane::cli {

/// A log message that the user writes in `$VISUAL`, `$EDITOR` or `vi`, as for other revision-control programs. Lines
/// that begin with "#" are left out. Nothing when the editor failed or the message is empty, which has been reported.
std::optional<std::string> EditMessage(const std::vector<std::string>& files);

}  // namespace orvane::cli
