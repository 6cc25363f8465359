#include "orvcore/pack/DeltaMatches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>

#include "orvcore/pack/ByteComparer.h"

namespace orvane {
namespace {

constexpr std::size_t ShortestMatch = 128;
constexpr std::size_t ShortestRun = 132;

// A delimiter's mean gap is sought in a range that widens step by step.
constexpr double LowestMeanGap = 20;
constexpr int FirstHighestMeanGap = 80;
constexpr int MeanGapStep = 50;
constexpr int MeanGapLimit = 500;

/// The distances between the occurrences of one byte value.
class Gaps {
public:
    void OccursAt(std::int64_t position) {
        const auto gap = static_cast<double>(position - last_);
        squareSum_ += gap * gap;
        last_ = position;
        ++count_;
    }
    double Mean() const { return static_cast<double>(last_ + 1) / count_; }
    double Deviation() const { return std::sqrt(squareSum_ / count_ - Mean() * Mean()); }

private:
    std::int64_t last_ = -1;
    double squareSum_ = 0;
    std::uint32_t count_ = 0;
};

/// The bytes from the start of a chunk, or of a long run within it, up to but without the chunk's delimiter.
struct Item {
    std::size_t start = 0;
    std::size_t length = 0;
};

/// Visits the items of `text` from `start` on: of each chunk first its runs, then the chunk itself.
template <class Visit>
void ForEachItem(std::string_view text, std::size_t start, char delimiter, Visit visit) {
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(delimiter, start), text.size());
        if (end - start >= ShortestRun) {
            // A run counts when another byte ends it: the delimiter does, the end of the text does not.
            for (std::size_t run = start, at = start + 1; at <= end && at < text.size(); ++at) {
                if (text[at] == text[run]) continue;
                if (at - run >= ShortestRun) visit(Item{run, end - run});
                run = at;
            }
        }
        if (end > start) visit(Item{start, end - start});
        start = end + 1;
    }
}

/// Finds, among the items added, the first that shares the longest beginning with a given one.
///
/// Each item hangs off the earliest one that it resembles most, at the byte where the two part. A search follows those
/// forks and never looks at a byte twice, whatever the order in which the items came.
class ItemIndex {
public:
    struct Hit {
        Item item;
        std::size_t common = 0;
    };

    ItemIndex(std::string_view text, ByteComparer& comparer) : text_(text), comparer_(comparer) {}

    void Add(Item item) {
        const Hit nearest = Nearest(item);
        // An item that only repeats the beginning of an earlier one can never be the better hit.
        if (nearest.common < item.length) forks_.emplace(ForkFrom(nearest, item), item);
    }

    /// `common` is 0 when no item begins with the same byte.
    Hit Nearest(Item sought) {
        Hit hit;
        while (hit.common < sought.length) {
            const auto fork = forks_.find(ForkFrom(hit, sought));
            if (fork == forks_.end()) break;
            hit.item = fork->second;
            const std::size_t limit = std::min(hit.item.length, sought.length) - hit.common;
            hit.common += comparer_.Forwards(hit.item.start + hit.common, sought.start + hit.common, limit);
        }
        return hit;
    }

private:
    struct Fork {
        std::size_t itemStart;
        std::size_t depth;
        char next;
        bool operator==(const Fork&) const = default;
    };
    struct ForkHash {
        std::size_t operator()(const Fork& fork) const noexcept {
            constexpr std::size_t Mixer = 0x9E37'79B9'7F4A'7C15;
            return (fork.itemStart * Mixer + fork.depth) * Mixer + static_cast<unsigned char>(fork.next);
        }
    };

    Fork ForkFrom(const Hit& hit, Item item) const {
        return {hit.item.start, hit.common, text_[item.start + hit.common]};
    }

    std::string_view text_;
    ByteComparer& comparer_;
    std::unordered_map<Fork, Item, ForkHash> forks_;
};

/// Works on both files as one text, the old one first; positions are positions in that text.
class MatchFinder {
    /// Where a seed lay in the new file, and the match it grew into.
    struct Growth {
        std::size_t seedStart = 0;
        DeltaMatch match;
    };
    /// The last few seeds grown from one item of the old file. A short stretch repeated can hold the item more than
    /// once, and then the seed that lies one whole stretch back is not the last one.
    class RecentGrowths {
    public:
        static constexpr std::size_t Kept = 4;

        auto begin() const { return growths_.begin(); }
        auto end() const { return growths_.begin() + static_cast<std::ptrdiff_t>(std::min(added_, Kept)); }
        void Add(const Growth& growth) { growths_[added_++ % Kept] = growth; }

    private:
        std::array<Growth, Kept> growths_;
        std::size_t added_ = 0;
    };
    /// Each byte of the new file from `from` to before `to` equals the byte a shift earlier.
    struct Repeat {
        std::size_t from = 0;
        std::size_t to = 0;
    };

public:
    MatchFinder(std::string_view text, std::size_t originalSize)
        : text_(text), border_(originalSize), comparer_(text) {}

    std::vector<DeltaMatch> Find() {
        const std::string_view original = text_.substr(0, border_);
        const char delimiter = ChooseDelimiter(original);
        ItemIndex index(text_, comparer_);
        ForEachItem(original, 0, delimiter, [&](Item item) { index.Add(item); });
        ForEachItem(text_, border_, delimiter, [&](Item item) {
            const ItemIndex::Hit hit = index.Nearest(item);
            if (hit.common == 0) return;
            const DeltaMatch seed{hit.item.start, item.start, hit.common};
            if (!CannotOutgrowLastMatch(seed)) Keep(GrowOrShift(seed));
        });
        return Trimmed();
    }

private:
    /// Seeds mostly come in the order of the new file, so this is mostly the end, which is found at once.
    template <class Matches>
    static auto FirstMatchFrom(Matches& matches, std::size_t position) {
        if (matches.empty() || matches.rbegin()->first < position) return matches.end();
        return matches.lower_bound(position);
    }

    /// The match that starts last at or before `position`. No match lies inside another, so it also reaches furthest.
    const DeltaMatch* LastMatchAt(std::size_t position) const {
        const auto after = FirstMatchFrom(matches_, position + 1);
        return after == matches_.begin() ? nullptr : &std::prev(after)->second;
    }

    /// A seed inside a match is only worth growing when the files agree, in its alignment, just outside that match.
    bool CannotOutgrowLastMatch(const DeltaMatch& seed) const {
        const DeltaMatch* match = LastMatchAt(seed.newStart);
        if (!match || seed.newStart >= match->NewEnd()) return false;
        const std::size_t shift = seed.newStart - seed.originalStart;
        const auto agreesAt = [&](std::size_t at) {
            const bool inBoth = at >= border_ && at < text_.size() && at >= shift && at - shift < border_;
            return inBoth && text_[at] == text_[at - shift];
        };
        return !agreesAt(match->NewEnd()) && !agreesAt(match->newStart - 1);
    }

    /// `Grow`, answered without comparing the files where the new file repeats itself: when the new file, shifted by
    /// the distance from an earlier seed of the same item to this one, equals itself around the earlier seed's match,
    /// this seed grows into that match, shifted likewise. One pair of bytes repeated through a file makes a seed of
    /// every second byte.
    DeltaMatch GrowOrShift(const DeltaMatch& seed) {
        RecentGrowths& recent = grownFrom_[seed.originalStart];
        const auto earlier =
            std::ranges::find_if(recent, [&](const Growth& growth) { return RepeatsAround(growth, seed); });
        DeltaMatch match;
        if (earlier == recent.end()) {
            match = Grow(seed);
        } else {
            match = earlier->match;
            match.newStart += seed.newStart - earlier->seedStart;
        }
        recent.Add({seed.newStart, match});
        return match;
    }

    /// Whether the new file, shifted from `earlier` onto `seed`, equals itself over the earlier match and the byte on
    /// each side: then every byte that stopped the earlier growth stops this one too. A stop at either end of the new
    /// file might not, so both bytes must lie within it.
    bool RepeatsAround(const Growth& earlier, const DeltaMatch& seed) {
        if (earlier.seedStart >= seed.newStart || earlier.match.newStart <= border_) return false;
        const std::size_t shift = seed.newStart - earlier.seedStart;
        const std::size_t from = earlier.match.newStart - 1 + shift;
        const std::size_t to = earlier.match.NewEnd() + shift;
        // Where the new file does not repeat, its ends mostly show it at once.
        if (to >= text_.size() || text_[from] != text_[from - shift] || text_[to] != text_[to - shift]) return false;

        Repeat& repeat = repeats_[shift];
        if (from < repeat.from || from >= repeat.to) {
            // The stretch known for this shift ends where the new file stops repeating, so it is only measured anew
            // from outside it.
            repeat.from = from;
            repeat.to = from + comparer_.Forwards(from, from - shift, text_.size() - from);
        }
        return to < repeat.to;
    }

    DeltaMatch Grow(const DeltaMatch& seed) {
        const std::size_t originalEnd = seed.originalStart + seed.length;
        const std::size_t after = comparer_.Forwards(originalEnd, seed.NewEnd(),
                                                     std::min(border_ - originalEnd, text_.size() - seed.NewEnd()));
        const std::size_t before = comparer_.Backwards(seed.originalStart, seed.newStart,
                                                       std::min(seed.originalStart, seed.newStart - border_));
        return {seed.originalStart - before, seed.newStart - before, before + seed.length + after};
    }

    void Keep(const DeltaMatch& match) {
        if (match.length < ShortestMatch) return;
        if (const DeltaMatch* earlier = LastMatchAt(match.newStart); earlier && earlier->NewEnd() >= match.NewEnd())
            return;
        auto inside = FirstMatchFrom(matches_, match.newStart);
        while (inside != matches_.end() && inside->second.NewEnd() <= match.NewEnd()) inside = matches_.erase(inside);
        matches_.emplace_hint(inside, match.newStart, match);
    }

    /// Each match gives way to the next where they overlap.
    std::vector<DeltaMatch> Trimmed() const {
        std::vector<DeltaMatch> kept;
        for (auto at = matches_.begin(); at != matches_.end();) {
            DeltaMatch match = at->second;
            if (++at != matches_.end()) match.length = std::min(match.length, at->first - match.newStart);
            if (match.length < ShortestMatch) continue;
            // The comparer's word is not enough for bytes that will be stored.
            if (text_.substr(match.originalStart, match.length) != text_.substr(match.newStart, match.length)) continue;
            kept.push_back({match.originalStart, match.newStart - border_, match.length});
        }
        return kept;
    }

    std::string_view text_;
    std::size_t border_;
    ByteComparer comparer_;
    /// Gives no place back: no more matches are ever made than the new file has items.
    std::pmr::monotonic_buffer_resource places_;
    std::pmr::map<std::size_t, DeltaMatch> matches_{&places_};  ///< by `newStart`

    std::unordered_map<std::size_t, RecentGrowths> grownFrom_;  ///< by the item's position in the old file

    std::unordered_map<std::size_t, Repeat> repeats_;  ///< the last stretch measured for each shift
};

}  // namespace

char ChooseDelimiter(std::string_view original) {
    std::array<Gaps, 256> gapsOfByte;
    std::int64_t length = 0;
    for (const char byte : original) gapsOfByte[static_cast<unsigned char>(byte)].OccursAt(length++);
    for (Gaps& gaps : gapsOfByte) gaps.OccursAt(length + 1);

    for (int highest = FirstHighestMeanGap; highest < MeanGapLimit && highest < length; highest += MeanGapStep) {
        std::optional<std::size_t> best;
        for (std::size_t byte = 0; byte < gapsOfByte.size(); ++byte) {
            const Gaps& gaps = gapsOfByte[byte];
            if (gaps.Mean() < LowestMeanGap || gaps.Mean() > highest) continue;
            if (!best || gaps.Deviation() < gapsOfByte[*best].Deviation()) best = byte;
        }
        if (best) return static_cast<char>(*best);
    }
    return 0;
}

std::vector<DeltaMatch> FindDeltaMatches(std::string_view original, std::string_view changed) {
    std::string both;
    both.reserve(original.size() + changed.size());
    both.append(original).append(changed);
    return MatchFinder(both, original.size()).Find();
}

}  // namespace orvane
