#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The Windows path of the user's desktop: `$XDG_DESKTOP_DIR`, else `~/Desktop`.
std::string DesktopFolder();

/// Puts a launcher, "`name`.desktop", on the desktop. `program` is named as for `RunProgram`, and need not be installed
/// yet. Each argument reaches it byte for byte.
bool CreateDesktopShortcut(std::string_view name, std::string_view program, const std::vector<std::string>& arguments);

/// Creates or replaces the file `link`: a desktop entry that leads to the file `target`.
bool CreateLinkToFile(std::string_view link, std::string_view target, std::string_view description);

}  // namespace orvane
