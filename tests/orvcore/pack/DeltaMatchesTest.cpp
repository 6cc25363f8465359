/*
 * Holds FindDeltaMatches to the results of PlainMatcher, a reference that is slow but easy to
 * follow. The reference puts the items of the original into a tree, looks up each item of the
 * changed text there, and then extends, sorts and trims what it found. Random, repetitive and
 * edited texts go through both, and the lists must be equal down to the choice between equally
 * long matches. Megabyte inputs are too slow for the reference and are only checked by applying
 * the delta.
 */
#include "orvcore/pack/DeltaMatches.h"

#include <algorithm>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "orvcore/pack/BinDiff.h"

namespace orvane {
namespace {

using namespace std::string_literals;

/// The slow and obvious way to the same matches: an unbalanced search tree, and comparisons byte by byte.
class PlainMatcher {
public:
    // The delimiter is chosen from the original alone and then splits both texts. The matcher
    // keeps views, so both texts must outlive it.
    PlainMatcher(std::string_view original, std::string_view changed)
        : original_(original), changed_(changed), delimiter_(ChooseDelimiter(original)) {}

    std::vector<DeltaMatch> Find() {
        // The whole original goes into the tree before the first lookup. Of equal items the first
        // one inserted stays, because Descend then returns a place that is already taken.
        for (const std::size_t start : ItemStarts(original_)) {
            DeltaMatch ignored;
            if (auto& place = Descend(original_, start, ignored); !place) place = std::make_unique<Node>(Node{start});
        }
        for (const std::size_t start : ItemStarts(changed_)) {
            // Starting from length 0, even one common byte makes a candidate. The minimum of 128
            // is applied in Add, after the match has been extended.
            DeltaMatch best{0, start, 0};
            Descend(changed_, start, best);
            if (best.length > 0) Add(best);
        }
        // The matches are sorted and none holds another, so an overlap is cut off at the start of
        // the next one. With matches at 0 of length 300 and at 200, the first shrinks to 200; were
        // the next one at 100, it would shrink to 100 and be erased below.
        for (std::size_t i = 0; i + 1 < matches_.size(); ++i)
            matches_[i].length = std::min(matches_[i].length, matches_[i + 1].newStart - matches_[i].newStart);
        std::erase_if(matches_, [](const DeltaMatch& match) { return match.length < 128; });
        return matches_;
    }

private:
    struct Node {
        std::size_t start;
        std::unique_ptr<Node> smaller, greater;
    };

    // An item starts at each chunk, which ends with the delimiter or the text, and at each run of
    // 132 or more equal bytes that another byte follows in the same chunk. With a newline as
    // delimiter, "ab\ncd\n" gives 0 and 3. Runs are listed before the chunk they lie in, and this
    // order shapes the tree. Delimiter 0 is no special case: zero bytes then end the chunks.
    std::vector<std::size_t> ItemStarts(std::string_view text) const {
        std::vector<std::size_t> starts;
        for (std::size_t at = 0, chunk = 0, run = 0; at < text.size(); ++at) {
            if (text[at] != text[run] && at - run >= 132) starts.push_back(run);
            if (text[at] != text[run]) run = at;
            if (text[at] != delimiter_ && at + 1 < text.size()) continue;
            starts.push_back(chunk);
            chunk = run = at + 1;
        }
        return starts;
    }

    /// The end of a chunk sorts before every byte.
    int Rank(std::string_view text, std::size_t at) const {
        // The end is tested first, so that no byte past the text is read. The cast makes 0xFF rank
        // as 255 where char is signed, instead of being taken for the end.
        return at == text.size() || text[at] == delimiter_ ? -1 : static_cast<unsigned char>(text[at]);
    }

    // Returns the place where an equal item hangs, or the empty place where it would go, so one
    // walk serves both inserting and searching. On the way it keeps the longest common beginning
    // it has seen in best.
    std::unique_ptr<Node>& Descend(std::string_view text, std::size_t start, DeltaMatch& best) {
        for (auto* place = &root_;;) {
            if (!*place) return *place;
            Node& node = **place;
            std::size_t common = 0;
            while (Rank(text, start + common) >= 0 &&
                   Rank(text, start + common) == Rank(original_, node.start + common))
                ++common;
            // Only a longer match replaces the best, so among equals the node nearest to the root
            // wins. The tested code has to make the same choice.
            if (common > best.length) best = {node.start, start, common};
            // The loop above stops at equal ranks only if both are -1, so zero means that both
            // chunks ended together.
            const int order = Rank(text, start + common) - Rank(original_, node.start + common);
            if (order == 0) return *place;
            place = order < 0 ? &node.smaller : &node.greater;
        }
    }

    // Extends a match in both directions, across delimiters too, and files it. Keeps matches_
    // sorted by newStart, with no match inside another.
    void Add(DeltaMatch m) {
        while (m.NewEnd() < changed_.size() && m.originalStart + m.length < original_.size() &&
               changed_[m.NewEnd()] == original_[m.originalStart + m.length])
            ++m.length;
        // Both starts move back by one and the length grows by one, so the end stays where it was.
        while (m.newStart > 0 && m.originalStart > 0 && changed_[m.newStart - 1] == original_[m.originalStart - 1])
            m = {m.originalStart - 1, m.newStart - 1, m.length + 1};
        const auto holds = [](const DeltaMatch& a, const DeltaMatch& b) {
            return a.newStart <= b.newStart && a.NewEnd() >= b.NewEnd();
        };
        // A match with the same span counts as held, so the one found first stays. The new match
        // drives out old ones only after it has passed this test.
        if (m.length < 128 || std::ranges::any_of(matches_, [&](const DeltaMatch& old) { return holds(old, m); }))
            return;
        std::erase_if(matches_, [&](const DeltaMatch& old) { return holds(m, old); });
        matches_.insert(std::ranges::lower_bound(matches_, m.newStart, {}, &DeltaMatch::newStart), m);
    }

    std::string_view original_, changed_;
    char delimiter_;
    std::unique_ptr<Node> root_;
    std::vector<DeltaMatch> matches_;
};

std::string Repeated(const std::string& piece, std::size_t size) {
    // Whole pieces are added until the size is reached, so the text can be longer than asked:
    // 20,000 bytes of a 31-byte line become 20,026. An empty piece would never end the loop.
    std::string text;
    while (text.size() < size) text += piece;
    return text;
}

std::string WithByteChanged(std::string text, std::size_t at) {
    text[at] = '#';
    return text;
}

TEST(DeltaMatches, TheMostRegularByteIsTheDelimiter) {
    std::mt19937 random(1);
    std::string lines;
    while (lines.size() < 4000) lines += lines.size() % 40 == 39 ? '\n' : static_cast<char>('a' + random() % 26);
    EXPECT_EQ(ChooseDelimiter(lines), '\n');
    // Two lines are too few for a choice, and 0 stands for none.
    EXPECT_EQ(ChooseDelimiter(lines.substr(0, 80)), 0);
    // A "b" at every 471st byte is still accepted, while one at every 491st is too rare.
    EXPECT_EQ(ChooseDelimiter(Repeated(std::string(470, 'a') + "b", 50'000)), 'b');
    EXPECT_EQ(ChooseDelimiter(Repeated(std::string(490, 'a') + "b", 50'000)), 0);
}

TEST(DeltaMatches, AreThoseOfThePlainAlgorithm) {
    for (unsigned seed = 0; seed < 300; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::string> words(2 + random() % 8);
        // A quarter of the runs have 125 to 139 bytes and so fall on both sides of the limits 128
        // and 132; the others have 1 to 12.
        for (std::string& word : words)
            for (unsigned runs = 1 + random() % 6; runs > 0; --runs)
                word.append(random() % 4 == 0 ? 125 + random() % 15 : 1 + random() % 12, "ab\n\0\xFF"[random() % 5]);
        const auto compose = [&](unsigned count) {
            std::string text;
            while (count-- > 0) text += words[random() % words.size()];
            return text;
        };
        const std::string original = compose(1 + random() % 40);
        // No word is empty, so the original has at least one byte and the remainder is defined.
        const std::string changed =
            compose(random() % 10) + original.substr(random() % original.size()) + compose(random() % 10);
        ASSERT_EQ(FindDeltaMatches(original, changed), PlainMatcher(original, changed).Find()) << "seed " << seed;
    }
}

TEST(DeltaMatches, StayThoseOfThePlainAlgorithmWhenFingerprintsTakeOver) {
    const std::string changed = Repeated("the same line, again and again\n", 20'000);
    // The new text has no "#", so no match can cover offset 12,345 of the original.
    const std::string original = WithByteChanged(changed, 12'345);
    EXPECT_EQ(FindDeltaMatches(original, changed), PlainMatcher(original, changed).Find());
}

TEST(DeltaMatches, StayThoseOfThePlainAlgorithmWhereTheNewFileRepeatsItself) {
    std::mt19937 random(1);
    // The generator is shared by reference, so each call makes different edits, and the pair with
    // two edited texts differs on both sides.
    const auto edited = [&](std::string text) {
        for (int edits = 0; edits < 4; ++edits)
            text.replace(random() % text.size(), random() % 20, std::string(random() % 20, "#\0"[random() % 2]));
        return text;
    };
    // The s suffix keeps the zero bytes, at which a plain literal would end.
    for (const std::string& unit : {"a\0"s, "a\0b\0"s, "a\0a\0b\0"s, "ab\0"s, "line\n"s}) {
        const std::string plain = Repeated(unit, 6000);
        const std::pair<std::string, std::string> pairs[] = {
            {edited(plain), plain}, {plain, edited(plain)}, {edited(plain), edited(plain)}};
        for (const auto& [original, changed] : pairs)
            ASSERT_EQ(FindDeltaMatches(original, changed), PlainMatcher(original, changed).Find()) << unit;
    }
}

/// Each of these keeps the plain algorithm busy for hours.
TEST(DeltaMatches, SortedAndRepetitiveMegabytesAreNoTrouble) {
    constexpr std::size_t Size = 1'000'000;
    std::string sorted;
    // Counting from 100,000 keeps the numbers at six digits, so the lines are in byte order too.
    // Sorted items would turn an unbalanced tree into one long list.
    for (int line = 100'000; sorted.size() < Size; ++line)
        sorted += "sorted line number " + std::to_string(line) + "\n";
    const COXBinDiffCalculator calculator;
    for (const std::string& plain :
         {sorted, std::string(Size, '\0'), Repeated("the same line, again and again\n", Size),
          Repeated(std::string(132, 'a') + std::string(132, 'b'), Size), Repeated("a\0"s, Size)}) {
        const std::string edited = WithByteChanged(plain, Size / 2);
        EXPECT_TRUE(calculator.ApplyDiff(plain, calculator.CreateDiff(plain, edited)) == edited);
        EXPECT_TRUE(calculator.ApplyDiff(edited, calculator.CreateDiff(edited, plain)) == plain);
    }
}

}  // namespace
}  // namespace orvane
