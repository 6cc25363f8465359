#pragma once

#include "platform/TextEntry.h"

// Converting a binary archive.
namespace orvane::Text {

inline constexpr TextEntry UnnamedBranchSkipped{521, "Cannot locate symbolic name for branch  '%1'. Branch skipped!\n"
                                                     "Please contact the Orvane technical support team.\nFile: %2"};

}  // namespace orvane::Text
