#pragma once

#include <string_view>

// Addresses that are chosen when the library is built; see the ORVANE_ variables of CMakeLists.txt.
namespace orvane {

extern const std::string_view SupportUrl;
/// The default of the system parameter `downloadUrl`.
extern const std::string_view DefaultDownloadUrl;
/// The maker's demonstration of Internet repositories: its server, and the page that creates a project there.
extern const std::string_view DemoServerUrl;
extern const std::string_view DemoProjectPageUrl;

}  // namespace orvane
