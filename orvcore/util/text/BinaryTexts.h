#pragma once

#include "platform/TextEntry.h"

// Converting a binary archive, and reading its revisions back.
namespace orvane::Text {

inline constexpr TextEntry UnnamedBranchSkipped{521, "Cannot locate symbolic name for branch  '%1'. Branch skipped!\n"
                                                     "Please contact the Orvane technical support team.\nFile: %2"};
inline constexpr TextEntry DamagedRevision{9870, "Revision %1 of '%2' cannot be read back whole from the repository, "
                                                 "and was not checked out. Its stored copy is damaged or missing."};

}  // namespace orvane::Text
