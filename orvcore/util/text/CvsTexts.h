#pragma once

#include "platform/TextEntry.h"

// CVS repositories, logins and server definitions.
namespace orvane::Text {

inline constexpr TextEntry CvsLogUnreadable{45, "Error while parsing CVS server log response.\nPlease zip and send the "
                                                "files '%1' and '%2' to Varnholt technical support."};
inline constexpr TextEntry EnterCvsRoot{110, "Please enter the CVSROOT path!"};
inline constexpr TextEntry CvsAdminNotAllowed{
    178, "Unable to perform administrator operations on CVS files.\nPlease ask the CVS administrator to add your user "
         "name (%1) to 'CVSROOT/Admin' file.\n\nWork file: %2"};
inline constexpr TextEntry RetryLogin{189, "%1\n\nDo you want to re-try?"};
inline constexpr TextEntry EnterHostName{192, "Please enter the host name!"};
inline constexpr TextEntry EnterCvsModule{193, "Please enter the CVS module name!"};
inline constexpr TextEntry DownloadCvsProject{
    195, "Keldrin will now download the project from the CVS server.\nThis operation may be time consuming but is "
         "essential for proper operation.\nYou may only skip this operation if you plan to work with a sub-project or "
         "sub-folder.\n\nWould you like to continue?"};
inline constexpr TextEntry CvsCheckOutFailed{
    208,
    "Connection to CVS server failed!\nPlease verify the project parameters and network connection.\n\n%1\n\n\n%2"};
inline constexpr TextEntry CvsCheckOutDetails{209, "Server: %1\nModule: %2\nWork path: %3"};
inline constexpr TextEntry CvsConnectionFailed{
    412, "Connection to CVS repository: '%1' failed!\n\nPlease fix the errors below and re-try!\n\n%2"};
inline constexpr TextEntry VerifyCvsRepository{
    415, "%1\n\nPlease verify that:\n- The repository was created on the server.\n      (You may create it by typing "
         "'cvs -d%2 init')\n- You have proper access permissions to the repository."};
inline constexpr TextEntry CvsCallFailed{416, "CVS call failed!\n\n%1"};
inline constexpr TextEntry ListCvsModules{441, "Would you like to get a list of all available modules from CVS "
                                               "server?\nRepository: %1\n\n(This operation may be time consuming.)"};
inline constexpr TextEntry OfferReadOnlyCvs{
    447, "Cannot create Keldrin project on repository: '%1'\nPlease make sure that you have write access "
         "permissions.\n\nWould you like to connect using Keldrin read-only mode?"};
inline constexpr TextEntry SlowCvsLogin{
    460, "Logging in to '%1' took %2 seconds, and every operation may take as long.\nPlease check the network "
         "connection and the server's name resolution.\n\nWould you like to continue? (No repeats the login.)"};
inline constexpr TextEntry TooManyModules{3206, "Please note that this command can support up to %1!d! modules."};
inline constexpr TextEntry ServerHasNoLs{
    3208, "Cannot get remote project module listing!\n\n Reason: server does not support the 'ls' command."};
inline constexpr TextEntry CreateCvsModule{
    3209, "The module '%1' does not exist in the repository!\nWould you like to create a new module? "};
inline constexpr TextEntry NoSuchCvsModule{3210, "The module you entered does not exist in the repository!"};
inline constexpr TextEntry UrlNotResolved{3211, "The url could not be resolved!"};
inline constexpr TextEntry UnknownDownloadError{3212, "Unknown error!"};
inline constexpr TextEntry InvalidServerDefinition{
    3213,
    "The predefined xml file which you attempted to load is not valid.\nPlease contact the provider of this file."};
inline constexpr TextEntry ModuleListingFailed{3214, "Unable to retrieve remote project module listing!\n\nReason: %1"};
inline constexpr TextEntry FillInPasswordElsewhere{
    3215, "Please fill in the password in the command line window and press 'OK'"};
inline constexpr TextEntry SelectThirdPartyProgram{3216, "Please select the third party program to run."};
inline constexpr TextEntry CvsVersionUnknown{3217, "Unable to retrieve CVS server version number.\n\nReason: %1"};
inline constexpr TextEntry InvalidCvsHostOrModule{9800,
                                                  "Neither the host nor a part of the module may be \".\" or \"..\"."};
inline constexpr TextEntry CvsFileOnAnotherLine{
    9801,
    "'%1' was checked out from another branch or revision.\nPlease merge it with the head before you check it in."};

}  // namespace orvane::Text
