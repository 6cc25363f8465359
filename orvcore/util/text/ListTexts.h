/*
 * Supplies the wording for removing list items, writing and opening reports, and choosing folders,
 * as constants in which %1 and %2 mark the values to fill in.
 */
#pragma once

#include "platform/TextEntry.h"

// Lists, their reports, and the pickers.
namespace orvane::Text {

inline constexpr TextEntry RemoveListItem{173, "Do you wish to remove the item '%1' from the list?"};

inline constexpr TextEntry BadReportCommand{9700, "'%1' is not a valid report command."};
inline constexpr TextEntry CannotWriteReport{9701, "The report '%1' could not be written.\n%2"};
// Speaks of a report that is already on disk, so it fits only after the write succeeded;
// CannotWriteReport covers the earlier failure.
inline constexpr TextEntry CannotShowReport{9702, "The report was saved as '%1', but no program could open it."};
inline constexpr TextEntry ReportNeedsColumn{9703, "Please select at least one column."};
inline constexpr TextEntry ReplaceReportFile{9704, "'%1' already exists.\nDo you want to replace it?"};
inline constexpr TextEntry ChooseFolder{9705, "Choose a folder."};
inline constexpr TextEntry FolderOutsideRoot{9706, "Please choose a folder within '%1'."};

}  // namespace orvane::Text
