#pragma once

namespace orvane {

/// The status of a work file, as stored in its saved record.
enum class RCSStatus {
    NotInArchive = 0,
    Archived = 1,
    Blocked = 2,  ///< Locked by another user.
    Locked = 3,
    Modified = 4,
    New = 5,      ///< In the archive, but there is no work file.
    Updated = 6,  ///< The archive has a newer revision. The work file may be modified as well.
    ModifiedUnlocked = 7,
    Deleted = 8,  ///< The head is dead: the file was deleted, or added on a branch.
    Unknown = 9,
    ModifiedMerge = 10,  ///< A merge left conflicts, and the work file still holds their marks.
};

enum class RCSLockState { NotLocked = 0, LockedByUser = 1, LockedByOther = 2 };

/// The status as lists sort it and choose its picture.
enum class DisplayRCSStatus {
    NotInArchive = 0,
    Deleted = 1,
    Archived = 2,
    Blocked = 3,
    Locked = 4,
    New = 5,
    AddedOnBranch = 6,
    Modified = 7,
    ModifiedUnlocked = 8,
    Updated = 9,
    MergeNotNeeded = 10,
    AutoMerge = 11,
    MergeConflict = 12,
    ManualMerge = 13,
    Unknown = 14,
};

}  // namespace orvane
