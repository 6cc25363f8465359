/*
 * Words the failures to update revision tags in Office documents. DocumentIsOpen and
 * WorkbookIsOpen report a file in use and end in a question, so they need a dialog that can return
 * an answer. WordTagsFailed and ExcelTagsFailed offer no new try and point to the help pages
 * instead.
 */
#pragma once

#include "platform/TextEntry.h"

// Revision tags in Office documents.
namespace orvane::Text {

inline constexpr TextEntry DocumentIsOpen{83, "Unable to update RCS tags in document because file is open in another "
                                              "application.\nFile: %1\n\nWould you like to re-try?"};
inline constexpr TextEntry WordTagsFailed{84, "Unable to update RCS tags in MS-Word document.\nFile: %1\n\n"
                                              "See \"Revision tags\" in the Orvane help pages."};
inline constexpr TextEntry ExcelTagsFailed{422, "Unable to update RCS tags in MS-Excel document.\nFile: %1\n\n"
                                                "See \"Revision tags\" in the Orvane help pages."};
inline constexpr TextEntry WorkbookIsOpen{
    423, "Unable to update RCS tags in MS-Excel document.\nPlease make sure the file is "
         "not currently open by MS-Excel or another application.\nFile: %1\n\n"
         "Would you like to re-try?"};

}  // namespace orvane::Text
