/*
 * Holds the messages about projects reached over the web, as compile-time constants that pair a
 * number with a text. Being inline, a constant is one object however many sources include the
 * header, and its name must be unique among the headers that share this namespace.
 */
#pragma once

#include "platform/TextEntry.h"

// Internet repositories.
namespace orvane::Text {

inline constexpr TextEntry WebLoginFailed{
    3223, "Login to Lunder failed.\n\nPlease verify your password and user name and re-try!"};
// The URL stands at the very end with no full stop after it, so that it can be copied whole, as
// the text asks.
inline constexpr TextEntry WebAnswerUnreadable{
    3224, "Error parsing the Lunder server response.\nThis error may be caused by incorrect server URL.\n"
          "To troubleshoot it, copy the URL below and paste in your Internet Explorer address box.\n"
          "You should see the Lunder login screen. If you don't see it, please fix the error.\nServer URL: %1"};
inline constexpr TextEntry CreateWebProject{3228,
                                            "The project '%1' you entered does not exist on the Lunder repository.\n"
                                            "Would you like to create a new project on the Lunder repository?"};
// %1 is the refused new path and %2 the project folder; swapped, the text would blame the wrong
// path.
inline constexpr TextEntry RenameLeavesProject{
    3229, "Cannot rename file to '%1'.\nThe new file path is not under the project directory '%2'."};
inline constexpr TextEntry CreateDemoProject{
    3233, "The project you entered does not exist on Varnholt demo repository.\n"
          "Would you like to create a new demo project now?\n\n"
          "Note: You have to fill your details on a web-form. Then, you'll get the demo project details by email."};
inline constexpr TextEntry NoWebProjectList{3235, "Cannot get remote project module listing!"};
inline constexpr TextEntry InvalidWebSession{
    3237, "Invalid session on the server!\nPlease reopen the project or increase the Session timeout on the IIS."};

}  // namespace orvane::Text
