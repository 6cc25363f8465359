#pragma once

#include "platform/TextEntry.h"

// Difference tools and the comparison add-ons.
namespace orvane::Text {

inline constexpr TextEntry ExternalCommandFailed{205, "Error while launching external command.\nCommand: '%1'\n"};
inline constexpr TextEntry PimbrelNotInstalled{
    236, "The Pimbrel tool is not installed on your system!\nPlease install it from the Add-ons tab."};
inline constexpr TextEntry TavrishNotInstalled{
    237, "The Tavrish tool is not installed on your system!\nPlease install it from the Add-ons tab."};
inline constexpr TextEntry ReinstallAddOn{
    420, "Unable to find vital data for '%1'.\nDo you want to try to reinstall this application now ?"};
inline constexpr TextEntry MakeAddOnDefaultTool{
    424, "Do you wish to set %1 as the default comparison tool for extensions associated with this tool (%2) ?"};
inline constexpr TextEntry InstallSelectedAddOn{
    425, "You have selected to analyze this file type with an add-on which is not installed.\n"
         "Do you want to install %1 now ?"};
inline constexpr TextEntry RecommendPimbrelForHtml{
    428, "In order to get the best output when comparing 'html' files\n"
         "we recommend that you download and install Pimbrel.\n\nDo you want to install now ?"};
inline constexpr TextEntry RecommendTavrish{
    429, "In order to get the best output when comparing MS-Excel files\n"
         "we recommend that you download and install Tavrish.\n\nDo you want to install now ?"};
inline constexpr TextEntry RecommendPimbrelForXml{
    430, "In order to get the best output when comparing 'xml' files\n"
         "we recommend that you download and install Pimbrel.\n\nDo you want to install now ?"};

}  // namespace orvane::Text
