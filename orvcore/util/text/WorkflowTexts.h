#pragma once

#include "platform/TextEntry.h"

// Workflow states, branches and symbolic names.
namespace orvane::Text {

inline constexpr TextEntry IllegalInSymbolicName{4, "'%1!c!' is illegal in RCS symbolic names."};
inline constexpr TextEntry SelectBranchTitle{44, "Select Branch"};
inline constexpr TextEntry SymbolicNameNeedsNonDigit{
    50, "RCS symbolic name must contain at least one non-digit character."};
inline constexpr TextEntry TrunkName{134, "<Trunk>"};
inline constexpr TextEntry AdminUnloadedYet{477, "Unloaded Yet"};

// The built-in states.
inline constexpr TextEntry StateUnknown{410, "Unknown"};
inline constexpr TextEntry StateUndetermined{411, "Undetermined"};
inline constexpr TextEntry StateUndone{439, "Undone"};
inline constexpr TextEntry StateRedone{440, "Redone"};
inline constexpr TextEntry StateDeleted{481, "Deleted"};

// The default workflow: abbreviation, TAB, name.
inline constexpr TextEntry StateExperimental{404, "Exp\tExperimental"};
inline constexpr TextEntry StateCodeReviewed{405, "Rev\tCode Reviewed"};
inline constexpr TextEntry StateTested{406, "Tst\tTested"};
inline constexpr TextEntry StateDocumented{407, "Doc\tDocumented"};
inline constexpr TextEntry StatePassedQa{408, "QA\tPassed QA"};
inline constexpr TextEntry StateReleased{409, "Rel\tReleased"};

}  // namespace orvane::Text
