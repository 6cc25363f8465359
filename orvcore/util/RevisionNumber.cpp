/*
 * Takes revision numbers apart and builds new ones by working on their text, and checks or repairs
 * symbolic names. Most of the number functions cut at dots through TrimRevs, and the parity of the
 * dot count tells a branch from a revision. An empty result means that there is no such number, so
 * callers test for it before going on. Only IsValidSymName has an effect outside its result: it
 * reports errors to the user.
 */
#include "orvcore/util/RevisionNumber.h"

#include <algorithm>
#include <cstdint>

#include "orvcore/util/text/WorkflowTexts.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr auto npos = std::string_view::npos;

/// Consumes the first number of `rev` with its dot. 0 when `rev` is used up.
std::int64_t TakeNumber(std::string_view& rev) {
    const std::size_t dot = rev.find('.');
    const std::int64_t number = LeadingInt64(rev.substr(0, dot));
    // The last number has no dot behind it, so all that remains is consumed; this is what ends the
    // loop in CompareRevNum.
    rev.remove_prefix(dot == npos ? rev.size() : dot + 1);
    return number;
}

/// `rev` without its last `count` numbers; empty when that leaves none.
std::string_view TrimRevs(std::string_view rev, int count) {
    for (; count > 0; --count) {
        const std::size_t dot = rev.rfind('.');
        if (dot == npos) return {};
        rev = rev.substr(0, dot);
    }
    return rev;
}

/// `rev` with `step` added to its last number; empty when there is no such revision.
std::string StepRev(std::string_view rev, std::int64_t step) {
    const std::size_t dot = rev.rfind('.');
    if (dot == npos) return {};
    const std::int64_t last = LeadingInt(rev.substr(dot + 1)) + step;
    // Stepping 1.0 down gives -1 and so no revision. The prefix keeps its dot: 1.9 stepped up is
    // "1." and "10".
    return last < 0 ? std::string() : Concat(rev.substr(0, dot + 1), std::to_string(last));
}

std::string BaseIfAnchor(std::string_view rev) {
    return IsBranchAnchor(rev) ? GetBaseOfAnchor(rev) : std::string(rev);
}

/// RCS reads names as ISO 8859-1, and takes every visible character that is not part of its own syntax.
bool IsSymNameChar(char c) {
    constexpr std::string_view Syntax = "$,.:;@";
    // Where char is signed, bytes from 0x80 up would be negative and fail the range tests. 0x7F to
    // 0x9F are control characters in ISO 8859-1.
    const auto byte = static_cast<unsigned char>(c);
    const bool visible = (byte > ' ' && byte < 0x7F) || byte >= 0xA0;
    return visible && Syntax.find(c) == npos;
}

bool HasNonDigit(std::string_view name) {
    return std::ranges::any_of(name, [](char c) { return IsSymNameChar(c) && !IsDigit(c); });
}

}  // namespace

int CompareRevNum(std::string_view a, std::string_view b) {
    while (!a.empty() || !b.empty()) {
        const std::int64_t left = TakeNumber(a);
        const std::int64_t right = TakeNumber(b);
        if (left != right) return left < right ? -1 : 1;
    }
    return 0;
}

RevisionShape AnalyzeRev(std::string_view rev) {
    const auto dots = static_cast<int>(std::ranges::count(rev, '.'));
    if (dots == 0) return {.isBranch = rev.empty()};
    return {.depth = dots / 2, .isBranch = dots % 2 == 0, .lastDot = rev.rfind('.')};
}

bool IsTrunk(std::string_view rev) {
    return AnalyzeRev(rev).depth == 0;
}

bool IsBranchRev(std::string_view rev) {
    return AnalyzeRev(rev).isBranch;
}

bool IsSameBranch(std::string_view branch, std::string_view rev) {
    if (branch.empty()) return IsTrunk(rev);
    // The comparison must come first: a match with a non-empty branch proves that `rev` has a
    // further dot, which keeps substr in range. 1.5.2.3.1.4 trims to 1.5.2.3.1 and so is not on
    // 1.5.2.
    return TrimRevs(rev, 1) == branch && std::ranges::all_of(rev.substr(branch.size() + 1), IsDigit);
}

std::string GetNextRev(std::string_view rev) {
    return StepRev(rev, +1);
}

std::string GetPrevRev(std::string_view rev) {
    return StepRev(rev, -1);
}

std::string GetTrunkIffBranch(std::string_view rev) {
    return std::string(IsBranchRev(rev) ? TrimRevs(rev, 1) : rev);
}

std::string GetTrunkOfBranch(std::string_view rev, bool isBranch) {
    return std::string(TrimRevs(rev, isBranch ? 1 : 2));
}

std::string GetParentOfBranch(std::string_view rev, bool isBranch) {
    const std::string_view parent = TrimRevs(rev, isBranch ? 2 : 3);
    return parent.find('.') == npos ? std::string() : std::string(parent);
}

bool IsAnchor(std::string_view rev) {
    return rev.ends_with(BranchAnchorRevNum);
}

bool IsBranchAnchor(std::string_view rev) {
    return !GetBaseOfAnchor(rev).empty();
}

std::string GetBranchAnchor(std::string_view rev) {
    // Expects a revision, not a branch number: the last number is replaced whatever it is.
    const std::string_view line = TrimRevs(rev, 1);
    return line.empty() ? std::string() : Concat(line, BranchAnchorRevNum);
}

std::string GetBaseOfAnchor(std::string_view rev) {
    // 1.0 also ends in ".0", but trimming two numbers leaves nothing; IsBranchAnchor relies on
    // that to tell it from a branch anchor.
    return IsAnchor(rev) ? std::string(TrimRevs(rev, 2)) : std::string();
}

bool SimilarRevisions(std::string_view a, std::string_view b) {
    // One step only is resolved: an anchor whose base is itself an anchor is not followed further.
    return BaseIfAnchor(a) == BaseIfAnchor(b);
}

std::string GetBaseRev(std::string_view a, std::string_view b) {
    return {a.begin(), std::ranges::mismatch(a, b).in1};
}

bool IsValidSymName(std::string_view name, bool allowRevisionOption) {
    if (allowRevisionOption && name.starts_with("-r")) return true;

    if (const auto illegal = std::ranges::find_if_not(name, IsSymNameChar); illegal != name.end()) {
        ShowError(Text::IllegalInSymbolicName, *illegal);
        return false;
    }
    // An empty name has no illegal character and is refused here.
    if (!HasNonDigit(name)) {
        ShowError(Text::SymbolicNameNeedsNonDigit);
        return false;
    }
    return true;
}

std::string MakeValidSymName(std::string_view name) {
    // Judged on the name as given, so "1.5" becomes "S1_5" and "v1.5" becomes "v1_5". An empty
    // name gives "S".
    std::string valid = HasNonDigit(name) ? "" : "S";
    for (const char c : name) valid += IsSymNameChar(c) ? c : '_';
    return valid;
}

}  // namespace orvane
