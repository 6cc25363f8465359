#pragma once

#include "platform/TextEntry.h"

namespace orvane::Text {

inline constexpr TextEntry TemporarilyInaccessible{187, "%1 is temporarily inaccessible!\n\nWould you like to re-try?"};
inline constexpr TextEntry EnterUserId{196, "Please enter user ID!"};
inline constexpr TextEntry FtpLoginFailed{197,
                                          "Login to FTP server failed.\n\nPlease verify your password and re-try!"};
inline constexpr TextEntry CannotAccessRemoteFolder{198, "Unable to access remote host directory '%1'"};
inline constexpr TextEntry ConnectionToServerFailed{
    199, "Connection to server '%1' failed.\n\nPlease verify your connection and server name and re-try!"};
inline constexpr TextEntry CannotAccessFtp{232, "Unable to access ftp!"};
inline constexpr TextEntry CannotWriteToFtpFolder{
    371, "Unable to write to ftp directory.\nPlease make sure you have write and read permissions."};
inline constexpr TextEntry CannotRemoveFtpTestFile{
    372, "Unable to remove test file.\nPlease make sure you have the relevant permissions for the FTP directory."};

}  // namespace orvane::Text
