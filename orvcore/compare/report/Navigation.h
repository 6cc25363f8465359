#pragma once

#include <string>

// The button at the top of a report, and the small window it opens to jump from change to change.
namespace orvane {

/// Goes before the page.
std::string NavigationForm();

/// Goes after the page, whose anchors are "c0" up to but not including `changeCount`.
std::string NavigationScript(int changeCount);

}  // namespace orvane
