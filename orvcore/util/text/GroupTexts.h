#pragma once

#include "platform/TextEntry.h"

// What the rights and workflow actions of a group are called.
namespace orvane::Text {

inline constexpr TextEntry DailyOperations{246, "Daily Operations"};
inline constexpr TextEntry AdministratorOperations{247, "Administrator Operations"};
inline constexpr TextEntry MilestoneOperations{248, "Milestone Operations"};

inline constexpr TextEntry RightRead{245, "Read"};
inline constexpr TextEntry RightModify{249, "Modify"};
inline constexpr TextEntry RightCreate{250, "Create"};
inline constexpr TextEntry RightDelete{251, "Delete"};
inline constexpr TextEntry RightRename{252, "Rename"};
inline constexpr TextEntry RightPermanentDelete{253, "Permanent Delete"};
inline constexpr TextEntry RightBreakLock{254, "Break Lock"};
inline constexpr TextEntry RightChangeHistory{255, "Change History"};
inline constexpr TextEntry RightCreateMilestone{256, "Create Milestone"};
inline constexpr TextEntry RightEditMilestone{257, "Edit Milestone"};
inline constexpr TextEntry RightMarkRevision{258, "Mark Revision"};
inline constexpr TextEntry RightCreateBranch{259, "Create Branch"};
inline constexpr TextEntry RightMergeBranch{260, "Merge Branch"};
inline constexpr TextEntry RightSetTitle{451, "Set Title"};
inline constexpr TextEntry RightAddProject{452, "Add Project"};
inline constexpr TextEntry RightViewLog{454, "View Log"};

inline constexpr TextEntry StateActionView{398, "View"};
inline constexpr TextEntry StateActionDemote{400, "Demote"};
inline constexpr TextEntry StateActionNotify{401, "Notify"};
inline constexpr TextEntry StateActionSetStates{402, "Set States"};
inline constexpr TextEntry StateActionUndo{403, "Undo"};
inline constexpr TextEntry StateActionPromote{417, "Promote"};

}  // namespace orvane::Text
