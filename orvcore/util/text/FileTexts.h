#pragma once

#include "platform/TextEntry.h"

// What is said about a work file and its archive.
namespace orvane::Text {

inline constexpr TextEntry ArchiveHead{3, "Archive head (%1)"};
inline constexpr TextEntry WorkingCopy{5, "Working copy"};

inline constexpr TextEntry RenamedTo{132, "Outdated (renamed to '%1')."};
inline constexpr TextEntry InitialRevision{240, "Initial revision"};
inline constexpr TextEntry BranchAnchor{241, "Branch Anchor"};

inline constexpr TextEntry StatusNotInArchive{265, "Not In Archive"};
inline constexpr TextEntry StatusArchived{266, "Archived"};
inline constexpr TextEntry StatusBlocked{267, "Blocked by %1"};
inline constexpr TextEntry StatusLocked{268, "Locked"};
inline constexpr TextEntry StatusModified{269, "Modified"};
inline constexpr TextEntry StatusNew{270, "New"};
inline constexpr TextEntry StatusAddedOnBranch{271, "Added on Branch"};
inline constexpr TextEntry StatusDeleted{272, "Deleted"};
inline constexpr TextEntry StatusUpdated{273, "Updated"};
inline constexpr TextEntry StatusModifiedUnlocked{274, "Modified (Unlocked)"};
inline constexpr TextEntry StatusModifiedMerge{275, "Modified (%1)"};
inline constexpr TextEntry StatusUnknown{276, "Unknown"};

inline constexpr TextEntry MergeNotNeeded{277, "Merge Not Needed"};
inline constexpr TextEntry AutoMerge{278, "Auto Merge"};
inline constexpr TextEntry MergeConflict{279, "Merge Conflict"};
inline constexpr TextEntry ManualMerge{280, "Manual Merge"};

inline constexpr TextEntry ContinueWithoutFolder{
    108,
    "The folder '%1' could not be created.\nPlease verify that you have proper permission on the destination drive or "
    "select another folder name.\n\nWould you like to continue?"};
inline constexpr TextEntry CannotLoadFilter{116, "Can not load filter '%1'."};
inline constexpr TextEntry FilterVersionMismatch{135, "Filter version mismatch (needed %1!d! ; got %2!d!)."};
inline constexpr TextEntry ArchiveInUse{137, "%1 is in use!\n\nWould you like to re-try?"};
/// The holder's words begin with " by" or ":".
inline constexpr TextEntry ArchiveInUseBy{9990, "%1 is in use%2.\n\nWould you like to re-try?"};
inline constexpr TextEntry CannotCreateLockFile{
    138,
    "Unable to create RCS lock file for:\n%1\n\nPlease verify you have proper permission on the repository folder.\n\n"
    "Would you like to re-try?"};
inline constexpr TextEntry CannotCreateBranch{
    181, "Branch cannot be created. Please contact the Orvane technical support team.\nFile: %1\nError: %2"};
inline constexpr TextEntry NoEditableCopy{
    472, "There is no editable copy of the file you are trying to open. Would you like to check it out from the "
         "repository?"};
inline constexpr TextEntry FileNameTooLong{
    492, "The name of the file you selected exceeds the maximum amount of characters in a legal RCS name."};

}  // namespace orvane::Text
