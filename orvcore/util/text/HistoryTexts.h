#pragma once

#include "platform/TextEntry.h"

// The revision list, viewing a revision, searching, and their reports.
namespace orvane::Text {

inline constexpr TextEntry RevisionNumberColumn{200, "Revision Number"};
inline constexpr TextEntry SymbolicNameColumn{201, "Symbolic Name"};
inline constexpr TextEntry CheckInDateColumn{202, "Check-in Date           "};
inline constexpr TextEntry AuthorNameColumn{203, "Author Name"};
inline constexpr TextEntry DocumentTitleLabel{207, "Document title:"};
inline constexpr TextEntry RevisionsUnreadable{234, "RCS File GetRevisionInfo error!\nWork file: '%1'\nRCS file: '%2'"};
inline constexpr TextEntry VssRevisionsUnreadable{235, "VSS File GetRevisionInfo error!\nWork file: '%1'\nError: '%2'"};
inline constexpr TextEntry RevisionHistoryTitle{239, "Revision History of '%1'"};
inline constexpr TextEntry NoAnnotationValues{322, "You have not defined any annotation values for the Breakdown "
                                                   "Revision Review.\nDo you want to continue ?"};
inline constexpr TextEntry RevisionBreakdown{432, "Revision Breakdown"};
inline constexpr TextEntry BreakdownAuthor{433, "Author"};
inline constexpr TextEntry BreakdownDate{434, "Date"};
inline constexpr TextEntry BreakdownBody{437, "Document body"};
inline constexpr TextEntry BreakdownRevision{438, "Revision"};
inline constexpr TextEntry StateColumn{470, "State"};
inline constexpr TextEntry UnableToLockFile{473, "Unable to lock file '%1'."};
inline constexpr TextEntry AccessReportTitle{509, "%1 - Server Access Report"};
inline constexpr TextEntry BadRegularExpression{9850, "'%1' is not a regular expression: %2."};

}  // namespace orvane::Text
