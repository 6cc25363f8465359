/*
 * Finds the hunks between two lists of lines by keeping one flag per line. Lines become class
 * numbers, confusing ones are flagged at once, the search runs over the rest, and its findings are
 * merged into the same flags. From then on both texts have equally many unflagged lines, so the
 * nth of one pairs with the nth of the other, even while runs are slid.
 */
#include "orvcore/compare/lines/LineDiffer.h"

#include <optional>

namespace orvane::lines {
namespace {

Classes KeptLines(const Classes& text, const ChangeFlags& discarded) {
    Classes kept;
    kept.reserve(text.size());
    for (std::size_t line = 0; line < text.size(); ++line) {
        if (!discarded[line]) kept.push_back(text[line]);
    }
    return kept;
}

/// Adds to the discarded lines what the search found among the kept ones.
void AddEdits(ChangeFlags& changed, const ChangeFlags& editsOfKept) {
    // The search returns one flag per kept line, in order, so the iterator moves on only at
    // unflagged lines. Discarded 0,1,0 with edits 1,0 gives 1,1,0.
    auto edit = editsOfKept.begin();
    for (std::size_t line = 0; line < changed.size(); ++line) {
        if (!changed[line]) changed[line] = *edit++;
    }
}

std::size_t EndOfRun(const ChangeFlags& changed, std::size_t line) {
    while (line < changed.size() && changed[line]) ++line;
    return line;
}

std::vector<Hunk> CollectHunks(const Both<ChangeFlags>& changed, std::size_t firstLine) {
    std::vector<Hunk> hunks;
    // Each round takes the runs in one gap, then the increments step over an unchanged pair. Flags
    // 0,1,0 and 0,0,1 give {1,2} against {1,1}, then {3,3} against {2,3}, before firstLine is
    // added.
    for (std::size_t x = 0, y = 0; x < changed.base.size() || y < changed.modified.size(); ++x, ++y) {
        const std::size_t xEnd = EndOfRun(changed.base, x);
        const std::size_t yEnd = EndOfRun(changed.modified, y);
        if (xEnd != x || yEnd != y) {
            hunks.push_back({{firstLine + x, firstLine + xEnd}, {firstLine + y, firstLine + yEnd}});
        }
        x = xEnd;
        y = yEnd;
    }
    return hunks;
}

/// The unchanged lines of the two texts pair off in order, so the gaps between them do too. This tells for each gap
/// whether the text has changed lines in it.
std::vector<bool> ChangedGaps(const ChangeFlags& changed) {
    // With n unchanged lines there are n + 1 gaps: flags 0,1,1,0 give false, true, false.
    std::vector<bool> gaps(1);
    for (const bool lineChanged : changed) {
        if (lineChanged) {
            gaps.back() = true;
        } else {
            gaps.push_back(false);
        }
    }
    return gaps;
}

/// A run of changed lines. It swallows any other run that it slides into.
class SlidingRun {
public:
    SlidingRun(ChangeFlags& changed, const Classes& text) : changed_(changed), text_(text) {}

    bool MoveToNextRun() {
        for (; end_ < text_.size() && !changed_[end_]; ++end_) ++gap_;
        begin_ = end_;
        end_ = EndOfRun(changed_, end_);
        return begin_ != end_;
    }

    bool SlideUp() {
        // The line above the run equals its last line, so swapping their flags leaves the sequence
        // of unchanged lines as it was. In 1,2,1,2 the run [2,4) slides to [0,2), and the gap
        // falls from 2 to 0.
        if (begin_ == 0 || text_[begin_ - 1] != text_[end_ - 1]) return false;
        changed_[--begin_] = true;
        changed_[--end_] = false;
        --gap_;
        while (begin_ > 0 && changed_[begin_ - 1]) --begin_;
        return true;
    }

    bool SlideDown() {
        if (end_ == text_.size() || text_[begin_] != text_[end_]) return false;
        changed_[begin_++] = false;
        changed_[end_] = true;
        ++gap_;
        end_ = EndOfRun(changed_, end_);
        return true;
    }

    std::size_t Size() const { return end_ - begin_; }
    std::size_t Gap() const { return gap_; }

private:
    ChangeFlags& changed_;
    const Classes& text_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t gap_ = 0;
};

}  // namespace

void ShiftBoundaries(ChangeFlags& changed, const Classes& text, const ChangeFlags& otherChanged) {
    const std::vector<bool> facesChange = ChangedGaps(otherChanged);
    for (SlidingRun run(changed, text); run.MoveToNextRun();) {
        std::optional<std::size_t> lastFacingGap;
        // Merging makes the run longer and so changes which lines must match. Both directions are
        // tried again until a pass leaves the size alone.
        for (std::size_t size = 0; size != run.Size();) {
            size = run.Size();
            while (run.SlideUp()) continue;
            lastFacingGap.reset();
            do {
                // The index is valid because a slide sets one flag and clears another, which keeps
                // the number of gaps.
                if (facesChange[run.Gap()]) lastFacingGap = run.Gap();
            } while (run.SlideDown());
        }
        while (lastFacingGap && run.Gap() > *lastFacingGap && run.SlideUp()) continue;
    }
}

std::vector<Hunk> Diff(LineList base, LineList modified, std::size_t firstLine) {
    const Both<Classes> classes = Classify(base, modified);
    Both<ChangeFlags> changed{FindConfusingLines(classes.base, classes.modified),
                              FindConfusingLines(classes.modified, classes.base)};

    const Both<ChangeFlags> edits =
        SearchEdits(KeptLines(classes.base, changed.base), KeptLines(classes.modified, changed.modified));
    AddEdits(changed.base, edits.base);
    AddEdits(changed.modified, edits.modified);

    // The base settles first; the modified text is then aligned with the base's moved flags.
    ShiftBoundaries(changed.base, classes.base, changed.modified);
    ShiftBoundaries(changed.modified, classes.modified, changed.base);
    return CollectHunks(changed, firstLine);
}

}  // namespace orvane::lines
