/*
 * Turns two texts into an edit script. Both are cut into lines, and equal lines get equal numbers
 * from one shared map; a comparison of the numbers marks the old lines to delete and the new ones
 * to add, and a single walk over both lists writes the commands. The lines are views into the two
 * texts, which must outlive them.
 */
#include "runners/rcs/EditScript.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Strings.h"

namespace orvane::rcs {
namespace {

std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Without another "\n" the search gives npos, and the minimum then takes all that is left:
        // "a\nb" yields "a\n" and "b".
        const std::size_t length = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

/// Finds which lines of `a` to delete and which of `b` to add, fewest in all, by halving the problem at the middle of
/// an optimal path (Myers' linear space refinement), so that memory grows with the texts and not with their product.
class Comparison {
public:
    // The flags are declared before a_ and b_ and so are initialised first, while the parameters
    // still hold their lines. Declared after them, they would take their sizes from emptied
    // vectors.
    Comparison(std::vector<int> a, std::vector<int> b)
        : deleted_(a.size()), added_(b.size()), a_(std::move(a)), b_(std::move(b)) {
        Compare(0, static_cast<int>(a_.size()), 0, static_cast<int>(b_.size()));
    }

    std::vector<bool> deleted_;
    std::vector<bool> added_;

private:
    void Compare(int aBegin, int aEnd, int bBegin, int bEnd) {
        while (aBegin < aEnd && bBegin < bEnd && a_[aBegin] == b_[bBegin]) ++aBegin, ++bBegin;
        while (aBegin < aEnd && bBegin < bEnd && a_[aEnd - 1] == b_[bEnd - 1]) --aEnd, --bEnd;
        const std::optional<std::pair<int, int>> middle =
            aBegin == aEnd || bBegin == bEnd ? std::nullopt : MiddleOf(aBegin, aEnd, bBegin, bEnd);
        if (!middle) {
            std::fill(deleted_.begin() + aBegin, deleted_.begin() + aEnd, true);
            std::fill(added_.begin() + bBegin, added_.begin() + bEnd, true);
            return;
        }
        // The point lies strictly inside the range, so both halves are smaller and the recursion
        // ends. MiddleOf relies on the trimming above for that.
        Compare(aBegin, middle->first, bBegin, middle->second);
        Compare(middle->first, aEnd, middle->second, bEnd);
    }

    /// A point of an optimal path from (aBegin, bBegin) to (aEnd, bEnd) that lies strictly between the two, given that
    /// the texts differ in their first and last lines. Empty when they have no line in common.
    std::optional<std::pair<int, int>> MiddleOf(int aBegin, int aEnd, int bBegin, int bEnd) {
        const int n = aEnd - aBegin;
        const int m = bEnd - bBegin;
        const int maxD = (n + m + 1) / 2;
        const int offset = maxD + 1;
        const int length = 2 * offset + 1;
        forward_.assign(static_cast<std::size_t>(length), -1);
        backward_.assign(static_cast<std::size_t>(length), -1);
        // Seeds round 0, where k == -d makes diagonal 0 read the entry above it and start at x =
        // 0.
        forward_[offset + 1] = 0;
        backward_[offset + 1] = 0;
        const int delta = n - m;
        // An edit count has the parity of n - m, so the paths first meet in the forward pass when
        // delta is odd and in the backward pass when it is even.
        const bool checkForward = delta % 2 != 0;
        int forwardStart = 0, forwardEnd = 0, backwardStart = 0, backwardEnd = 0;
        for (int d = 0; d < maxD; ++d) {
            for (int k = -d + forwardStart; k <= d - forwardEnd; k += 2) {
                const int at = offset + k;
                int x = k == -d || (k != d && forward_[at - 1] < forward_[at + 1]) ? forward_[at + 1]
                                                                                   : forward_[at - 1] + 1;
                int y = x - k;
                while (x < n && y < m && a_[aBegin + x] == b_[bBegin + y]) ++x, ++y;
                forward_[at] = x;
                if (x > n) {
                    forwardEnd += 2;
                } else if (y > m) {
                    forwardStart += 2;
                } else if (checkForward) {
                    // The backward search counts from the far corner, so its diagonal delta - k is
                    // the forward diagonal k: with n = 3 and m = 2, forward 0 faces backward 1.
                    // The paths meet once x reaches n less the backward x.
                    const int other = offset + delta - k;
                    if (other >= 0 && other < length && backward_[other] != -1 && x >= n - backward_[other]) {
                        return std::pair(aBegin + x, bBegin + y);
                    }
                }
            }
            for (int k = -d + backwardStart; k <= d - backwardEnd; k += 2) {
                const int at = offset + k;
                int x = k == -d || (k != d && backward_[at - 1] < backward_[at + 1]) ? backward_[at + 1]
                                                                                     : backward_[at - 1] + 1;
                int y = x - k;
                while (x < n && y < m && a_[aEnd - 1 - x] == b_[bEnd - 1 - y]) ++x, ++y;
                backward_[at] = x;
                if (x > n) {
                    backwardEnd += 2;
                } else if (y > m) {
                    backwardStart += 2;
                } else if (!checkForward) {
                    const int other = offset + delta - k;
                    if (other >= 0 && other < length && forward_[other] != -1) {
                        const int forwardX = forward_[other];
                        const int forwardY = forwardX - (other - offset);
                        if (forwardX >= n - x) return std::pair(aBegin + forwardX, bBegin + forwardY);
                    }
                }
            }
        }
        return std::nullopt;
    }

    std::vector<int> a_;
    std::vector<int> b_;
    // The furthest x reached on each diagonal, at offset + k, or -1 where none was. MiddleOf
    // refills both on entry and Compare needs neither afterwards, so the recursion can share them.
    std::vector<int> forward_;
    std::vector<int> backward_;
};

}  // namespace

std::string EditScript(std::string_view from, std::string_view to) {
    const std::vector<std::string_view> old = LinesOf(from);
    const std::vector<std::string_view> lines = LinesOf(to);
    std::unordered_map<std::string_view, int> ids;
    const auto idsOf = [&](const std::vector<std::string_view>& text) {
        std::vector<int> result;
        result.reserve(text.size());
        for (const std::string_view line : text) result.push_back(ids.try_emplace(line, int(ids.size())).first->second);
        return result;
    };
    std::vector<int> oldIds = idsOf(old);
    const Comparison comparison(std::move(oldIds), idsOf(lines));

    std::string script;
    for (std::size_t i = 0, j = 0; i < old.size() || j < lines.size();) {
        // Unmarked lines are the common ones, equally many and in the same order on both sides, so
        // they pass in pairs. If their numbers differed, the loop would stop advancing.
        if (i < old.size() && j < lines.size() && !comparison.deleted_[i] && !comparison.added_[j]) {
            ++i, ++j;
            continue;
        }
        const std::size_t firstDeleted = i, firstAdded = j;
        while (i < old.size() && comparison.deleted_[i]) ++i;
        while (j < lines.size() && comparison.added_[j]) ++j;
        if (i > firstDeleted)
            script += Concat("d", std::to_string(firstDeleted + 1), " ", std::to_string(i - firstDeleted), "\n");
        if (j > firstAdded) {
            // Positions count lines of the old text, and i already stands past the deleted ones:
            // changing the second of three lines gives "d2 1" and "a2 1", and adding before the
            // first gives "a0 1".
            script += Concat("a", std::to_string(i), " ", std::to_string(j - firstAdded), "\n");
            for (std::size_t added = firstAdded; added < j; ++added) script += lines[added];
        }
    }
    return script;
}

}  // namespace orvane::rcs
