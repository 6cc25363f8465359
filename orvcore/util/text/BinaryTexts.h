#pragma once

#include "platform/TextEntry.h"

// Converting a binary archive, storing its revisions and reading them back.
namespace orvane::Text {

inline constexpr TextEntry UnnamedBranchSkipped{521, "Cannot locate symbolic name for branch  '%1'. Branch skipped!\n"
                                                     "Please contact the Orvane technical support team.\nFile: %2"};
/// With the work file and `RevisionCopyDamaged`, `RevisionCopyMissing` or `RevisionCopiesDamaged`.
inline constexpr TextEntry DamagedRevision{9870, "'%1' was not checked out: %2."};
inline constexpr TextEntry RevisionCopyDamaged{9875, "revision %1 cannot be read back whole: its stored copy '%2' is "
                                                     "damaged"};
inline constexpr TextEntry RevisionCopyMissing{9876, "revision %1 cannot be read back whole: its stored copy '%2' is "
                                                     "missing"};
inline constexpr TextEntry RevisionFolderMissing{9878, "revision %1 cannot be read back whole: the folder '%2' that "
                                                       "keeps the content of the revisions is missing; put it back, "
                                                       "from a backup if need be"};
/// Of a revision that builds on others, where the look at each copy shows nothing: with the side folder.
inline constexpr TextEntry RevisionCopiesDamaged{9877, "revision %1 cannot be read back whole: what '%2' stores of "
                                                       "it is damaged"};

inline constexpr TextEntry NoRoomToCheckOut{9872, "Revision %1 of '%2' was not checked out: the disk that holds '%3' "
                                                  "is full. Make room there and check it out again."};
inline constexpr TextEntry SideFolderMissing{9874, "The revisions of '%1' keep their content in the folder '%2', "
                                                   "which is missing: it has been moved or deleted. Put it back, from "
                                                   "a backup if need be; until then they can be neither read nor "
                                                   "added to."};

// Storing a revision.
inline constexpr TextEntry RevisionNotStored{9301, "The new revision of '%1' could not be stored in '%2':\n%3"};
inline constexpr TextEntry NoRoomToStore{9873, "The new revision of '%1' could not be stored: the disk that holds '%2' "
                                               "is full. Make room there and store it again."};
inline constexpr TextEntry BaseRevisionDamaged{9871, "revision %1, on which it builds, cannot be read back whole: its "
                                                     "stored copy is damaged or missing"};

}  // namespace orvane::Text
