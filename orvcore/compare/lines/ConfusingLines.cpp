#include <algorithm>
#include <iterator>

#include "orvcore/compare/lines/LineDiffer.h"

namespace orvane::lines {
namespace {

enum class Verdict : std::uint8_t {
    Keep,
    Unmatched,  ///< The other text has no such line.
    Frequent,   ///< The other text has many. Discarded only well inside a run of unmatched lines.
};

using Run = std::span<Verdict>;

/// A line is frequent from five matches on in a small text; the limit grows with the square root of the text's size.
constexpr std::size_t FrequentInSmallText = 5;
constexpr std::size_t SmallText = 64;
/// A run is trusted only while at most one line in this many is a frequent one.
constexpr std::size_t RunLinesPerFrequentLine = 4;
/// The edge of a run ends after so many unmatched lines in a row, or at the first one this deep into the run.
constexpr std::size_t SolidStretch = 3;
constexpr std::size_t EdgeDepth = 8;

/// The largest power of two whose square is at most `n`; 1 for 0.
std::size_t RoughSquareRoot(std::size_t n) {
    std::size_t root = 1;
    while ((n /= 4) > 0) root *= 2;
    return root;
}

std::vector<Verdict> JudgeByMatches(const Classes& text, const Classes& other) {
    std::vector<std::uint32_t> matches(text.size() + other.size() + 1);
    for (const std::uint32_t line : other) ++matches[line];

    const std::size_t threshold = FrequentInSmallText * RoughSquareRoot(text.size() / SmallText);
    std::vector<Verdict> verdicts(text.size());
    std::ranges::transform(text, verdicts.begin(), [&](std::uint32_t line) {
        if (matches[line] == 0) return Verdict::Unmatched;
        return matches[line] > threshold ? Verdict::Frequent : Verdict::Keep;
    });
    return verdicts;
}

void KeepFrequent(Run run) {
    std::ranges::replace(run, Verdict::Frequent, Verdict::Keep);
}

void KeepLongFrequentStretches(Run run) {
    const auto shortest = static_cast<std::ptrdiff_t>(RoughSquareRoot(run.size() / RunLinesPerFrequentLine) + 1);
    for (auto end = run.begin(); end != run.end();) {
        const auto begin = std::find(end, run.end(), Verdict::Frequent);
        end = std::find(begin, run.end(), Verdict::Unmatched);
        if (end - begin >= shortest) KeepFrequent({begin, end});
    }
}

template <class Iterator>
void KeepFrequentAtEdge(Iterator line, Iterator end) {
    for (std::size_t depth = 0, solid = 0; line != end && solid < SolidStretch; ++line, ++depth) {
        if (*line != Verdict::Unmatched) {
            *line = Verdict::Keep;
            solid = 0;
        } else if (depth >= EdgeDepth) {
            return;
        } else {
            ++solid;
        }
    }
}

/// `stretch` is a longest sequence without a kept line. Its run reaches from its first unmatched line to its last.
void Settle(Run stretch) {
    const auto first = std::ranges::find(stretch, Verdict::Unmatched);
    const auto last = std::find(stretch.rbegin(), std::reverse_iterator(first), Verdict::Unmatched).base();
    KeepFrequent({stretch.begin(), first});
    KeepFrequent({last, stretch.end()});

    const Run run(first, last);
    const auto frequent = static_cast<std::size_t>(std::ranges::count(run, Verdict::Frequent));
    if (frequent * RunLinesPerFrequentLine > run.size()) return KeepFrequent(run);
    KeepLongFrequentStretches(run);
    KeepFrequentAtEdge(run.begin(), run.end());
    KeepFrequentAtEdge(run.rbegin(), run.rend());
}

bool IsDiscarded(Verdict verdict) {
    return verdict != Verdict::Keep;
}

}  // namespace

ChangeFlags FindConfusingLines(const Classes& text, const Classes& other) {
    std::vector<Verdict> verdicts = JudgeByMatches(text, other);
    for (auto end = verdicts.begin(); end != verdicts.end();) {
        const auto begin = std::find_if(end, verdicts.end(), IsDiscarded);
        end = std::find(begin, verdicts.end(), Verdict::Keep);
        Settle({begin, end});
    }
    ChangeFlags discarded(text.size());
    std::transform(verdicts.begin(), verdicts.end(), discarded.begin(), IsDiscarded);
    return discarded;
}

}  // namespace orvane::lines
