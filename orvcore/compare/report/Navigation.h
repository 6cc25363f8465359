#pragma once

#include <string>
#include <string_view>

// The button at the top of a report, and the small window it opens to jump from change to change.
namespace orvane {

/// The string value of the product's machine key that holds the address to which reports link the product's name.
inline constexpr std::string_view WebAddressValue = "WebAddress";

/// Goes before the page.
std::string NavigationForm();

/// Goes after the page, whose anchors are "c0" up to but not including `changeCount`.
std::string NavigationScript(int changeCount);

}  // namespace orvane
