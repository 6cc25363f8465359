// The linear-space search of E. W. Myers, "An O(ND) Difference Algorithm and Its Variations" (1986).
//
// A point (x, y) of the edit graph stands before line x of the base and line y of the modified text, on the diagonal
// x - y. A step right deletes a line, a step down inserts one, and equal lines are passed diagonally for free.

#include <algorithm>
#include <limits>
#include <optional>

#include "orvcore/compare/lines/LineDiffer.h"

namespace orvane::lines {
namespace {

using Index = std::ptrdiff_t;

constexpr Index MinimumCutOff = 256;

struct Point {
    Index x;
    Index y;

    Index Diagonal() const { return x - y; }
    Index Distance() const { return x + y; }
};

/// A part of the graph that is still to be crossed.
struct Box {
    Point from;
    Point to;
    bool exact;  ///< Whether the search must find a shortest path, whatever it costs.
};

/// Where a search stands after some rounds: the furthest x that it has reached on every second diagonal.
class Front {
public:
    /// `unreached` is an x that loses against any real one.
    Front(Point size, Index unreached)
        : reach_(static_cast<std::size_t>(size.Distance() + 3)), origin_(size.y + 1), unreached_(unreached) {}

    void StartAt(Point start) {
        low_ = high_ = start.Diagonal();
        (*this)[low_] = start.x;
    }

    /// Moves on to the diagonals that one more step reaches, turning back at the corners of the box.
    void Widen(const Box& box) {
        if (low_ > box.from.x - box.to.y) {
            (*this)[--low_ - 1] = unreached_;
        } else {
            ++low_;
        }
        if (high_ < box.to.x - box.from.y) {
            (*this)[++high_ + 1] = unreached_;
        } else {
            --high_;
        }
    }

    Index& operator[](Index diagonal) { return reach_[static_cast<std::size_t>(origin_ + diagonal)]; }
    bool Covers(Index diagonal) const { return low_ <= diagonal && diagonal <= high_; }
    Index Low() const { return low_; }
    Index High() const { return high_; }

private:
    std::vector<Index> reach_;
    Index origin_;
    Index unreached_;
    Index low_ = 0;
    Index high_ = 0;
};

/// About the square root of the number of lines, which bounds the whole search by their number to the power 1.5.
Index CutOff(Index lineCount) {
    Index rounds = 1;
    for (; lineCount != 0; lineCount /= 4) rounds *= 2;
    return std::max(rounds, MinimumCutOff);
}

class EditSearch {
public:
    EditSearch(const Classes& base, const Classes& modified)
        : base_(base.data()),
          modified_(modified.data()),
          size_{std::ssize(base), std::ssize(modified)},
          forward_(size_, -1),
          backward_(size_, std::numeric_limits<Index>::max()),
          cutOff_(CutOff(size_.Distance())),
          changed_{ChangeFlags(base.size()), ChangeFlags(modified.size())} {}

    Both<ChangeFlags> Run() && {
        pending_.push_back({{0, 0}, size_, false});
        while (!pending_.empty()) {
            Box box = pending_.back();
            pending_.pop_back();
            box.from = SlideForward(box.from, box);
            box.to = SlideBackward(box.to, box);
            if (box.from.x < box.to.x && box.from.y < box.to.y) {
                Split(box);
            } else {
                std::fill(changed_.base.begin() + box.from.x, changed_.base.begin() + box.to.x, true);
                std::fill(changed_.modified.begin() + box.from.y, changed_.modified.begin() + box.to.y, true);
            }
        }
        return std::move(changed_);
    }

private:
    Point SlideForward(Point p, const Box& box) const {
        while (p.x < box.to.x && p.y < box.to.y && base_[p.x] == modified_[p.y]) p = {p.x + 1, p.y + 1};
        return p;
    }

    Point SlideBackward(Point p, const Box& box) const {
        while (p.x > box.from.x && p.y > box.from.y && base_[p.x - 1] == modified_[p.y - 1]) p = {p.x - 1, p.y - 1};
        return p;
    }

    /// Searches from both corners until the fronts meet, and leaves the halves on either side of that point pending.
    void Split(const Box& box) {
        forward_.StartAt(box.from);
        backward_.StartAt(box.to);
        // The fronts share diagonals either after each forward step or after each backward one.
        const bool meetGoingForward = (box.from.Diagonal() - box.to.Diagonal()) % 2 != 0;
        for (Index round = 1;; ++round) {
            std::optional<Point> meeting = StepForward(box, meetGoingForward);
            if (!meeting) meeting = StepBackward(box, !meetGoingForward);
            if (meeting) return SplitAt(*meeting, box, true, true);
            if (!box.exact && round >= cutOff_) return SplitAtFurthestPoint(box);
        }
    }

    std::optional<Point> StepForward(const Box& box, bool mayMeet) {
        forward_.Widen(box);
        for (Index d = forward_.High(); d >= forward_.Low(); d -= 2) {
            const Index x = std::max(forward_[d - 1] + 1, forward_[d + 1]);
            const Point reached = SlideForward({x, x - d}, box);
            forward_[d] = reached.x;
            if (mayMeet && backward_.Covers(d) && backward_[d] <= reached.x) return reached;
        }
        return std::nullopt;
    }

    std::optional<Point> StepBackward(const Box& box, bool mayMeet) {
        backward_.Widen(box);
        for (Index d = backward_.High(); d >= backward_.Low(); d -= 2) {
            const Index x = std::min(backward_[d - 1], backward_[d + 1] - 1);
            const Point reached = SlideBackward({x, x - d}, box);
            backward_[d] = reached.x;
            if (mayMeet && forward_.Covers(d) && reached.x <= forward_[d]) return reached;
        }
        return std::nullopt;
    }

    /// Gives up on a shortest path and trusts the front that got further. The half it has crossed is known to be cheap.
    void SplitAtFurthestPoint(const Box& box) {
        Point ahead = box.from;
        for (Index d = forward_.High(); d >= forward_.Low(); d -= 2) {
            const Index x = std::min({forward_[d], box.to.x, box.to.y + d});
            if (const Point p{x, x - d}; p.Distance() > ahead.Distance()) ahead = p;
        }
        Point behind = box.to;
        for (Index d = backward_.High(); d >= backward_.Low(); d -= 2) {
            const Index x = std::max({backward_[d], box.from.x, box.from.y + d});
            if (const Point p{x, x - d}; p.Distance() < behind.Distance()) behind = p;
        }
        const bool forwardWins = ahead.Distance() - box.from.Distance() > box.to.Distance() - behind.Distance();
        SplitAt(forwardWins ? ahead : behind, box, forwardWins, !forwardWins);
    }

    void SplitAt(Point point, const Box& box, bool firstExact, bool secondExact) {
        pending_.push_back({point, box.to, secondExact});
        pending_.push_back({box.from, point, firstExact});
    }

    const std::uint32_t* base_;
    const std::uint32_t* modified_;
    Point size_;
    Front forward_;
    Front backward_;
    Index cutOff_;
    std::vector<Box> pending_;
    Both<ChangeFlags> changed_;
};

}  // namespace

Both<ChangeFlags> SearchEdits(const Classes& base, const Classes& modified) {
    return EditSearch(base, modified).Run();
}

}  // namespace orvane::lines
