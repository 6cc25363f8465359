/*
 * Holds the wording of merging: the descriptions of a merge, the labels and choices of the status
 * dialog, and the list and questions of the file merge dialog. The entries are grouped by the
 * place where they appear and not by number, so 3245 stands beside 450. The labels and the choices
 * run in parallel over the work, trunk, branch, archived and shelved versions, so a further kind
 * of version needs an entry in both groups.
 */
#pragma once

#include "platform/TextEntry.h"

// What is said about merges.
namespace orvane::Text {

inline constexpr TextEntry MergedFromTrunk{81, "Merged from Trunk"};
// %1 is the revision where the range starts and %2 the one where it ends; with 1.2 and 1.5 it
// reads "Merged changes between revision 1.2 and 1.5".
inline constexpr TextEntry MergedBetween{86, "Merged changes between revision %1 and %2"};
inline constexpr TextEntry MergeNotSaved{87, "The merged document was not saved and will therefore not be updated."};

// The "Merge Status" dialog.
inline constexpr TextEntry MergeStatusCaption{300, "%1 - Merge Status"};
inline constexpr TextEntry MergeStatusIs{301, "Merge Status: %1"};
// The value has no quotes around it, so it should read as part of the sentence: "Work File" gives
// "Press to View Work File". PressToCompare quotes both of its values.
inline constexpr TextEntry PressToView{303, "Press to View %1"};
inline constexpr TextEntry PressToCompare{304, "Press to Compare '%1' to '%2'"};

inline constexpr TextEntry BaseRevisionLabel{323, "Base Revision: %1"};
inline constexpr TextEntry BranchRevisionLabel{324, "Branch Revision: %1"};
inline constexpr TextEntry ArchivedRevisionLabel{325, "Archived Revision: %1"};
inline constexpr TextEntry TrunkRevisionLabel{326, "Trunk Revision: %1"};
// Takes no value, unlike the revision labels above, because a work file is named here without a
// revision number. ShelvedFileLabel is the same.
inline constexpr TextEntry WorkFileLabel{327, "Work File"};
inline constexpr TextEntry IncludingChange{449, "Including Change"};
inline constexpr TextEntry ChangeUndone{450, "Change Undone"};
inline constexpr TextEntry ShelvedFileLabel{3245, "Shelved File"};

inline constexpr TextEntry UseWorkVersion{380, "Use work version"};
inline constexpr TextEntry UseTrunkVersion{381, "Use trunk version"};
inline constexpr TextEntry UseBranchVersion{382, "Use branch version"};
inline constexpr TextEntry UseArchivedVersion{383, "Use archived version"};
inline constexpr TextEntry VisualMerge{385, "Visual Merge"};
inline constexpr TextEntry RawMerge{386, "Raw Merge"};
inline constexpr TextEntry UseShelvedVersion{3248, "Use shelved version"};

inline constexpr TextEntry ConfirmArchivedVersion{
    88, "You are about to retrieve the archived version of the current file.\n"
        "This will revert all changes in your work file.\n\nAre you sure ?"};
inline constexpr TextEntry ConfirmIgnoreRepository{
    384, "You selected to ignore changes made in the repository.\n"
         "Please make sure to review all changes before checking-in this revision to the repository.\n\n"
         "Would you like to continue?"};
// Warns only of changes made since the shelving, whereas ConfirmArchivedVersion warns of every
// change in the work file. The two are not interchangeable.
inline constexpr TextEntry ConfirmShelvedVersion{
    3246, "You are about to retrieve the shelved version of the current file.\n"
          "This will revert all changes in your work file since the shelving.\n\nWould you like to continue?"};
inline constexpr TextEntry ConfirmIgnoreShelved{
    3247, "You selected to ignore changes made in the shelved file.\n"
          "The changes in shelved file will be lost.\n\nWould you like to continue?"};

// The "File Merge" dialog.
inline constexpr TextEntry MergeListTitle{442, "Merge Branch to WorkArea"};
inline constexpr TextEntry MergeListFileName{443, "File Name"};
inline constexpr TextEntry MergeListStatus{444, "Status"};
// Four states parted by tabs and known by their place: Merged is 0, Automatic 1, Conflicts 2 and
// Manual 3. Reordering them would relabel the states for a reader that picks by index.
inline constexpr TextEntry MergeListStates{445, "Merged\tAutomatic\tConflicts\tManual"};
inline constexpr TextEntry FileMergeCaption{448, "File Merge - %1"};
inline constexpr TextEntry AnalyzeMerge{474, "Analyze Merge"};
inline constexpr TextEntry PerformMerge{475, "Perform Merge"};
inline constexpr TextEntry ConfirmCloseFileMerge{
    478, "You have chosen to close the File Merge dialog.\nDo you want to continue?"};
// The stronger form of ConfirmCloseFileMerge, for when files have been merged from the dialog: it
// adds that they now count as modified and block a second merge until they are restored.
inline constexpr TextEntry ConfirmCloseBranchMerge{
    479, "You are about to close the File Merge dialog.\n"
         "Please note that all files merged from this dialog will now appear as modified.\n"
         "The merge operation may not be performed again until all modified files have been restored.\n\n"
         "Do you want to continue?"};

}  // namespace orvane::Text
