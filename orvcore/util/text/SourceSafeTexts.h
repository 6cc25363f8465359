#pragma once

#include "platform/TextEntry.h"

namespace orvane::Text {

inline constexpr TextEntry ImportingFiles{43, "Importing %1!d! file(s)..."};
inline constexpr TextEntry EnterDatabasePath{221, "Please enter the database path!"};
inline constexpr TextEntry EnterRemoteProject{222, "Please enter the project name!"};
inline constexpr TextEntry NoSourceSafeIni{
    223, "Unable to find the file SRCSAFE.INI on the specified database path\nPath: %1"};
inline constexpr TextEntry SelectSourceSafeDatabase{
    224, "Select SourceSafe database (select the folder contains the SRCSAFE.INI file)"};
inline constexpr TextEntry CannotOpenSourceSafe{
    225, "Unable to open the SourceSafe database.\n\n(Please verify the user name and password parameters.)"};
inline constexpr TextEntry SourceSafeProjectNotFound{226, "Project not found in database."};
inline constexpr TextEntry SelectSourceSafeProject{229, "Select VSS Project"};
inline constexpr TextEntry ImportIncomplete{9520,
                                            "Some versions or labels of these items could not be imported:\n\n%1"};
inline constexpr TextEntry AndMoreItems{9521, "... and %1 more"};

}  // namespace orvane::Text
