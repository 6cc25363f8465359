#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "orvcore/compare/lines/TextDifference.h"

// The stages of the line differ. None keeps any state between calls.
namespace orvane::lines {

using LineList = std::span<const std::string_view>;

/// For each line a number that it shares with exactly the lines equal to it. Numbers are dense and start at 1.
using Classes = std::vector<std::uint32_t>;

/// For each line, whether it is deleted or inserted.
using ChangeFlags = std::vector<bool>;

/// Something that each of the two texts has.
template <class T>
struct Both {
    T base;
    T modified;
};

/// All stages in turn. Each line ends with an LF; `firstLine` is the number that the first of each list goes by.
std::vector<Hunk> Diff(LineList base, LineList modified, std::size_t firstLine);

/// Lines are equal when they differ only in the length and kind of their runs of white space, or in white space at
/// their end.
Both<Classes> Classify(LineList base, LineList modified);

/// Picks the lines of a text that are better taken as changed without a search: those that the other text lacks and,
/// in the midst of such, those that it has so often that a match would be chance.
ChangeFlags FindConfusingLines(const Classes& text, const Classes& other);

/// The lines outside a longest common subsequence. Where finding the longest would cost too much, a long one does.
Both<ChangeFlags> SearchEdits(const Classes& base, const Classes& modified);

/// Slides runs of changed lines over equal lines, so that they merge where they can and face a change of the other
/// text where they can; any other run ends up as far down as it goes.
void ShiftBoundaries(ChangeFlags& changed, const Classes& text, const ChangeFlags& otherChanged);

}  // namespace orvane::lines
