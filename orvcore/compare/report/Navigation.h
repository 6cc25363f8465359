#pragma once

#include <string>

// The button at the top of a report, and the small window it opens to jump from change to change.
namespace orvane {

/// Goes first in the page's body, which calls the script's `exit()` when it unloads.
std::string NavigationForm();
/// The attribute of the body tag that closes the small window with the page.
inline constexpr const char* NavigationUnload = "onunload=exit()";

/// Goes last in the page's body, whose anchors are "c0" up to but not including `changeCount`.
std::string NavigationScript(int changeCount);

}  // namespace orvane
