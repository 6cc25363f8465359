/*
 * Puts the addresses together at compile time from build macros; `constinit` guarantees that they
 * are ready before any dynamic initialiser runs.
 */
#include "orvcore/setup/BuildSettings.h"

#include "orvcore/setup/RcsSetup.h"

namespace orvane {

constinit const std::string_view SupportUrl = "https://www." ORVANE_MAKER_DOMAIN "/support";
constinit const std::string_view DefaultDownloadUrl = "https://www." ORVANE_MAKER_DOMAIN "/download";
constinit const std::string_view DemoServerUrl = "https://demo." ORVANE_MAKER_DOMAIN "/lunder";
constinit const std::string_view DemoProjectPageUrl = "https://www." ORVANE_MAKER_DOMAIN "/lunder/asp/createdemo.asp";

constinit const std::string_view RCSSetup::ProductUrl = ORVANE_PRODUCT_URL;
// True when the product's address does not contain the maker's domain, so changing either macro
// can flip it.
constinit const bool RCSSetup::isGerman =
    std::string_view(ORVANE_PRODUCT_URL).find(ORVANE_MAKER_DOMAIN) == std::string_view::npos;

}  // namespace orvane
