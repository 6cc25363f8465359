#pragma once

#include "platform/TextEntry.h"

// Converting a binary archive, and storing its revisions.
namespace orvane::Text {

inline constexpr TextEntry UnnamedBranchSkipped{521, "Cannot locate symbolic name for branch  '%1'. Branch skipped!\n"
                                                     "Please contact the Orvane technical support team.\nFile: %2"};

// Storing a revision.
inline constexpr TextEntry RevisionNotStored{9301, "The new revision of '%1' could not be stored in '%2':\n%3"};

}  // namespace orvane::Text
