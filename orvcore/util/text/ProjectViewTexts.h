/*
 * Names the commands of the project tree and the columns of the project report. Labels that end in
 * dots follow the usual menu convention that more input is asked for before anything happens;
 * Check-out and Update carry no dots.
 */
#pragma once

#include "platform/TextEntry.h"

// The project tree and the project report.
namespace orvane::Text {

inline constexpr TextEntry MenuOpenWorkFolder{90, "Open work folder"};
inline constexpr TextEntry MenuExploreWorkFolder{91, "Explore work folder"};
inline constexpr TextEntry MenuProjectProperties{210, "Project Properties ..."};
inline constexpr TextEntry MenuDefineProject{211, "Define project ..."};
inline constexpr TextEntry MenuCheckOut{212, "Check-out"};
inline constexpr TextEntry MenuCheckIn{213, "Check-in ..."};
inline constexpr TextEntry MenuUpdate{214, "Update"};
inline constexpr TextEntry MenuWorkFolderStatus{215, "Work folder status"};
inline constexpr TextEntry MenuRetrieveRevision{216, "Retrieve revision ..."};
inline constexpr TextEntry MenuSearch{217, "Search ..."};
// Has a colon but no mark for a value, so a project name has to be appended and cannot be filled
// in.
inline constexpr TextEntry ProjectNodeLabel{281, "Project:"};
inline constexpr TextEntry MenuWorkstationProperties{296, "Workstation Properties..."};

inline constexpr TextEntry ProjectReportTitle{510, "Project Definition Report"};
// Heads the archive side of a project, while WorkRootColumn and LocalWorkRootColumn keep the
// shared and the local work folder apart.
inline constexpr TextEntry RepositoryRootColumn{511, "Repository Root"};
inline constexpr TextEntry WorkRootColumn{512, "Work Root"};
inline constexpr TextEntry LocalWorkRootColumn{513, "Local Work Root"};
inline constexpr TextEntry AdministratorColumn{514, "Administrator"};

}  // namespace orvane::Text
