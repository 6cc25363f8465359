#pragma once

#include "platform/TextEntry.h"

// Installing the product, its add-ons and its place on the desktop.
namespace orvane::Text {

inline constexpr TextEntry AddOnNotInstalled{
    421, "Orvane was unable to install '%1'.\nPlease contact your Orvane Administrator.\nError #%2!d! ."};
inline constexpr TextEntry OfferCvsAddOn{426, "In order to access CVS remote projects, you should download and install "
                                              "Keldrin.\n\n\nDo you want to install now ?"};

inline constexpr TextEntry DesktopFolderName{100, "Document Archive"};
inline constexpr TextEntry PropertiesVerb{105, "Properties"};
inline constexpr TextEntry IntegrationFileMissing{436, "Unable to enable '%1' integration.\nFile not found: '%2'\n\n"
                                                       "To recover, please copy it from the distribution ZIP file."};
inline constexpr TextEntry IntegrationInUse{3203,
                                            "Unable to change '%1' integration.\n"
                                            "Make sure the application is closed before performing this operation."};
inline constexpr TextEntry IntegrationPathUnknown{3205,
                                                  "Unable to enable '%1' integration.\nApplication path not found."};

inline constexpr TextEntry FolderNotCreated{107,
                                            "The folder '%1' could not be created.\nPlease verify that you have proper "
                                            "permission on the destination drive or select another folder name."};
inline constexpr TextEntry FileNotCopied{
    111, "Unable to copy the file: '%1' to '%2'.\nCheck that the source and destination are valid."};
inline constexpr TextEntry LibraryNotLoaded{117, "ActiveX Register: Cannot load library '%1'."};
inline constexpr TextEntry CopyNotQueued{120, "SetupQueueCopy error.\nSource: %1"};
inline constexpr TextEntry LibraryNotRegistered{136, "ActiveX Register: Cannot register library '%1'."};
inline constexpr TextEntry SystemFileInstalledLocally{143, "System file '%1' cannot be updated.\n"
                                                           "System file installed on local product directory.\n"
                                                           "To avoid future problems, it is recommended to %2."};
inline constexpr TextEntry AdviseReinstall{145, "assign proper permissions to your account and re-install Orvane."};
inline constexpr TextEntry SystemFileInUse{160, "System file '%1' is in use and cannot be updated.\n"
                                                "Please close all other Windows applications.\n"
                                                "(When you click 'OK' setup will retry to update it.)"};
inline constexpr TextEntry SystemFileMissing{164, "System file '%1' does not exist."};
inline constexpr TextEntry SystemFileOutdated{165, "System file '%1' is outdated."};

}  // namespace orvane::Text
