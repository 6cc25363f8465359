#pragma once

#include <string>
#include <string_view>

/// Revision numbers and symbolic names, as pure functions of their text.
///
///     1.5        a revision on the trunk
///     1.5.2      a branch that grows from 1.5
///     1.5.2.0    the branch's anchor: its first revision, which holds the content of 1.5
///     1.5.2.3    a revision on that branch

namespace orvane {

/// What turns a branch number into the number of its anchor.
inline constexpr std::string_view BranchAnchorRevNum = ".0";

/// -1, 0 or 1 as `a` is below, equal to or above `b`, number by number. Missing numbers count as 0, so
/// 1.2 < 1.2.1.1 and 1.9 < 1.10.
int CompareRevNum(std::string_view a, std::string_view b);

struct RevisionShape {
    int depth = 0;            ///< How many branchings away from the trunk.
    bool isBranch = false;    ///< Names a line of development. The empty number does: it is the trunk itself.
    std::size_t lastDot = 0;  ///< Position of the last "."; 0 when there is none.
};
RevisionShape AnalyzeRev(std::string_view rev);

/// True for a trunk revision, a single number and the empty number.
bool IsTrunk(std::string_view rev);
/// True for a branch number (1.5.2), false for a revision on it.
bool IsBranchRev(std::string_view rev);
/// True when `rev` lies directly on `branch`, not on a branch of it. An empty `branch` is the trunk.
bool IsSameBranch(std::string_view branch, std::string_view rev);

/// 1.5 gives 1.6. Empty for a number without ".".
std::string GetNextRev(std::string_view rev);
/// 1.5 gives 1.4 and 1.1 gives 1.0. Empty when the last number is 0, and for a number without ".".
std::string GetPrevRev(std::string_view rev);

/// The revision from which a branch grows (1.5.2 gives 1.5); any other number comes back as it is.
std::string GetTrunkIffBranch(std::string_view rev);
/// The branch point of 1.5.2.3, or, with `isBranch`, of 1.5.2: both are 1.5. Empty on the trunk.
std::string GetTrunkOfBranch(std::string_view rev, bool isBranch);
/// The branch that holds the branch point of 1.5.2.3.1.4, or, with `isBranch`, of 1.5.2.3.1: both are 1.5.2.
/// Empty when that is the trunk.
std::string GetParentOfBranch(std::string_view rev, bool isBranch);

/// True when the number ends in ".0". The first trunk revision, 1.0, does too; see IsBranchAnchor.
bool IsAnchor(std::string_view rev);
/// True for the anchor of a branch only.
bool IsBranchAnchor(std::string_view rev);
/// The anchor of the line that holds `rev`: 1.5.2.4 gives 1.5.2.0. Empty for a number without ".".
std::string GetBranchAnchor(std::string_view rev);
/// The revision whose content a branch anchor holds: 1.5.2.0 gives 1.5. Empty for any other number.
std::string GetBaseOfAnchor(std::string_view rev);
/// True when the two are one revision, a branch anchor standing for its base.
bool SimilarRevisions(std::string_view a, std::string_view b);

/// The text with which both numbers begin: of a revision and one on a branch of it, the first.
std::string GetBaseRev(std::string_view a, std::string_view b);

/// Whether RCS accepts `name` as a symbolic name; when it does not, the user is told why.
/// With `allowRevisionOption` any text that begins with "-r" passes.
bool IsValidSymName(std::string_view name, bool allowRevisionOption = false);
/// `name` with "_" for each character that RCS refuses, and "S" in front when it held no other than digits and those.
std::string MakeValidSymName(std::string_view name);

}  // namespace orvane
