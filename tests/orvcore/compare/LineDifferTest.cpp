/*
 * Checks the line comparison from its parts up to whole files: the classes that say which lines
 * are equal, the search that picks the lines to change, the hunks with their normal diff output,
 * and the comparison of two files on disk. Tables fix the exact output for small texts. Random
 * texts are held against a rule or a plain reference instead: the hunks must rebuild the modified
 * text, and the search must keep as many lines as a longest common subsequence. The generators
 * have fixed seeds so that a failing round can be run again.
 */
#include "orvcore/compare/lines/LineDiffer.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "orvcore/compare/lines/TextDifference.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// A small distinctLines makes lines repeat often: 2 gives nothing but "clause 0" and "clause 1".
// It must not be zero, as it is a divisor.
std::string RandomText(std::mt19937& random, std::size_t lines, unsigned distinctLines) {
    std::string text;
    while (lines-- > 0) text += "clause " + std::to_string(random() % distinctLines) + "\n";
    return text;
}

/// The base with the hunks applied.
std::string Applied(const TextDifference& difference) {
    std::string text;
    const auto copy = [&](const TextLines& from, std::size_t begin, std::size_t end) {
        for (std::size_t line = begin; line < end; ++line) text += from[line];
    };
    // The first base line not yet copied or skipped. The hunks have to come in ascending order
    // without overlap for this to work.
    std::size_t next = 0;
    for (const Hunk& hunk : difference.Hunks()) {
        copy(difference.Base(), next, hunk.deleted.begin);
        copy(difference.Modified(), hunk.inserted.begin, hunk.inserted.end);
        // Deleted lines are skipped by moving past them; for a pure insertion begin equals end and
        // nothing is skipped.
        next = hunk.deleted.end;
    }
    copy(difference.Base(), next, difference.Base().Count());
    return text;
}

// The plain quadratic method, as a reference. After each line of a, row[y + 1] is the best length
// for the lines of a so far and the first y + 1 lines of b. For a = {1, 2} and b = {2, 1} the row
// goes from {0, 0, 0} to {0, 0, 1} and then {0, 1, 1}, so the answer is 1.
std::size_t LongestCommonSubsequence(const lines::Classes& a, const lines::Classes& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (const std::uint32_t line : a) {
        // The copy is needed because row is overwritten from the left while the old above[y] is
        // still read.
        const std::vector<std::size_t> above = row;
        for (std::size_t y = 0; y < b.size(); ++y) {
            row[y + 1] = line == b[y] ? above[y] + 1 : std::max(row[y], above[y + 1]);
        }
    }
    // Column 0 exists even for an empty b, so the result is then 0.
    return row.back();
}

TEST(LineDiffer, WritesTheNormalFormat) {
    const struct {
        std::string base, modified, expected;
    } cases[] = {
        {"a\nb", "a\nb\n", ""},
        {"x  y\nz\r\n", "x\ty \t\nz\n", ""},
        {"xy\n", "x y\n", "1c1\n< xy\n---\n> x y\n"},
        {"x\n", " x\n", "1c1\n< x\n---\n>  x\n"},
        {"x\n", "X\n", "1c1\n< x\n---\n> X\n"},
        {"", "a\nb\n", "0a1,2\n> a\n> b\n"},
        {"a\nb\nc\n", "a\nc\n", "2d1\n< b\n"},
        {"a\nb\n", "a\nc", "2c2\n< b\n---\n> c\n\\ No newline character at end of file\n"},
        // A run that could stand in several places faces the other text's change, or else goes last.
        {"1\nx\nb\nc\n2\n", "1\nb\nb\nc\n4\n", "2c2\n< x\n---\n> b\n5c5\n< 2\n---\n> 4\n"},
        {"1\na\nb\nc\n2\n", "3\na\nb\nb\nc\n4\n", "1c1\n< 1\n---\n> 3\n3a4\n> b\n5c6\n< 2\n---\n> 4\n"},
    };
    for (const auto& [base, modified, expected] : cases) {
        const TextDifference difference(base, modified);
        EXPECT_EQ(difference.NormalFormat(), expected) << base;
        EXPECT_EQ(difference.Result(), expected.empty() ? Comparison::Same : Comparison::Different);
    }
}

TEST(LineDiffer, LinesAreOneClassExactlyWhenTheyDifferOnlyInWhiteSpace) {
    // Lines are read eight bytes at a time, so runs of white space sit on either side of those bounds.
    const struct {
        std::string_view a, b;
        bool same;
    } cases[] = {
        {"abcdefg h\n", "abcdefg  h\n", true},
        {"abcdefgh i\n", "abcdefgh\t\t i\n", true},
        {"abcdefg\vh\n", "abcdefg\fh\n", true},
        {"a b\r\n", "a b\n", true},
        {"abcdefgh \n", "abcdefgh\n", true},
        {" abcdefgh\n", "\t abcdefgh\n", true},
        {" \t \n", "\n", true},
        {"abcdefghijklmnop\n", "abcdefghijklmnop\n", true},
        {"abcdefgh i\n", "abcdefghi\n", false},
        {" abcdefgh\n", "abcdefgh\n", false},
        {"abcdefghijklmnop\n", "abcdefghijklmnoq\n", false},
        {"abcdefgh\0\n"sv, "abcdefgh\n", false},
    };
    for (const auto& [a, b, same] : cases) {
        // The pair stands at different places beside different neighbours, so that equal classes
        // cannot come from equal positions or from a shared start or end of the texts.
        const std::vector<std::string_view> base{a, "x\n"}, modified{"y\n", b};
        const lines::Both<lines::Classes> classes = lines::Classify(base, modified);
        EXPECT_EQ(classes.base[0] == classes.modified[1], same) << a << b;
    }
}

TEST(LineDiffer, ClassesHoldWhereverTheModifiedTextRepeatsTheBase) {
    std::mt19937 random(4);
    // Up to two leading blanks and eight numbers. One and two blanks count as the same, which
    // leaves 2 * 8 = 16 classes of lines.
    const auto someLine = [&] { return std::string(random() % 3, ' ') + "l" + std::to_string(random() % 8) + "\n"; };
    // What a line is compared by: whether white space leads it, and the rest.
    const auto key = [](std::string_view line) { return Concat(line.starts_with(' ') ? " " : "", Trim(line)); };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> base(random() % 60), modified;
        std::ranges::generate(base, someLine);
        for (const std::string& line : base) {
            // Of the eight values, 0 puts a new line before the old one, 1 drops the line and 2
            // adds a blank in front. The other five copy it, so the modified text repeats long
            // stretches of the base.
            const unsigned edit = random() % 8;
            if (edit == 0) modified.push_back(someLine());
            if (edit != 1) modified.push_back(edit == 2 ? " " + line : line);
        }
        // The views point into the strings above, so neither list may change from here on.
        const std::vector<std::string_view> baseLines(base.begin(), base.end());
        const std::vector<std::string_view> modifiedLines(modified.begin(), modified.end());
        const lines::Both<lines::Classes> classes = lines::Classify(baseLines, modifiedLines);

        // The lines of both texts are pooled, so that the rule is checked within each text as well
        // as between the two.
        std::vector<std::pair<std::string, std::uint32_t>> all;
        for (std::size_t line = 0; line < base.size(); ++line) all.emplace_back(key(base[line]), classes.base[line]);
        for (std::size_t line = 0; line < modified.size(); ++line) {
            all.emplace_back(key(modified[line]), classes.modified[line]);
        }
        for (const auto& [keyA, classA] : all) {
            for (const auto& [keyB, classB] : all) ASSERT_EQ(classA == classB, keyA == keyB) << "round " << round;
        }
    }
}

TEST(LineDiffer, AFrequentLineDoesNotCutARewrittenPassageInTwo) {
    // Six more empty lines make the empty line a frequent one. If the one in the middle of the
    // passage were matched, the passage would fall into 1,3c1,3 and 5,7c5,7.
    const std::string blanks(6, '\n');
    const std::string base = "a\nb\nc\n\nd\ne\nf\nkept\n" + blanks + "old end\n";
    const std::string modified = "g\nh\ni\n\nj\nk\nl\nkept\n" + blanks + "new end\n";
    EXPECT_THAT(TextDifference(base, modified).NormalFormat(), ::testing::StartsWith("1,7c1,7\n"));
}

TEST(LineDiffer, TheSearchFindsALongestCommonSubsequence) {
    std::mt19937 random(1);
    for (int round = 0; round < 2000; ++round) {
        lines::Classes a(random() % 25), b(random() % 25);
        // With four classes for up to 24 lines there are many equally long ways to match, which is
        // where a search can go wrong.
        for (lines::Classes* text : {&a, &b}) std::ranges::generate(*text, [&] { return random() % 4 + 1; });
        const lines::Both<lines::ChangeFlags> edits = lines::SearchEdits(a, b);
        // Unflagged base lines are the ones kept, and their number must equal the reference
        // length. One less would mean that the search changed more lines than it had to.
        const auto kept = std::count(edits.base.begin(), edits.base.end(), false);
        ASSERT_EQ(static_cast<std::size_t>(kept), LongestCommonSubsequence(a, b)) << "round " << round;
    }
}

TEST(LineDiffer, HunksAlwaysLeadFromTheBaseToTheModifiedText) {
    std::mt19937 random(2);
    for (unsigned round = 0; round < 2000; ++round) {
        // The first rounds are large enough for the search to give up on a shortest path.
        const std::size_t size = round < 8 ? 4000 : 40;
        // The number of distinct lines varies with the round, from 2 to 2 + 49 * 3 = 149 here and
        // up to 2 + 39 * 5 = 197 below, so both crowded and sparse matches occur.
        const std::string base = RandomText(random, random() % size, 2 + round % 50 * 3);
        const std::string modified = RandomText(random, random() % size, 2 + round % 40 * 5);
        // Kept lines are copied from the base, so exact equality works because equal clauses are
        // spelled alike in both texts.
        ASSERT_EQ(Applied(TextDifference(base, modified)), modified) << "round " << round;
    }
}

class TextFiles : public ::testing::Test {
protected:
    Comparison Compare(std::string_view baseContent, std::string_view modifiedContent) {
        Put(base, baseContent);
        Put(modified, modifiedContent);
        // The output file stays in place after the call, so that a test can read it or hand it to
        // another program.
        return CompareTextFiles(base, modified, output);
    }

    TestHome home;
    // The paths are built from home, which must stay declared before them.
    const std::string base = home.Path("base"), modified = home.Path("modified"), output = home.Path("output");
};

TEST_F(TextFiles, StockPatchTurnsTheBaseIntoTheModifiedFile) {
    std::mt19937 random(3);
    // A two-byte character and a line of 30,000 letters must reach the output unharmed, or the
    // patched file would differ.
    const std::string newer = "caf\xC3\xA9\n" + RandomText(random, 300, 40) + std::string(30'000, 'x') + "\n";
    ASSERT_EQ(Compare(RandomText(random, 300, 40), newer), Comparison::Different);
    // The patch program changes the base in place, so the base is read again afterwards.
    const ProcessResult patch = RunProgram({.program = "patch", .arguments = {OnHost(base), OnHost(output)}});
    ASSERT_TRUE(patch.Succeeded()) << patch.output << patch.errors;
    EXPECT_EQ(Content(base), newer);
}

TEST_F(TextFiles, BinaryDataAndTroubleAreNoDifferences) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Compare("a\0b"s, "a b"), Comparison::Trouble);
    // In binary data a different line end is a difference, although in text it is none.
    EXPECT_EQ(Compare("a\0\r\n"s, "a\0\n"s), Comparison::Trouble);
    EXPECT_EQ(Compare("a\0b"s, "a\0b"s), Comparison::Same);
    const std::string told = Concat("Binary files '", base, "' and '", modified, "' differ\n");
    // Two notices for three comparisons: equal bytes are Same and print nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), told + told);

    testing::internal::CaptureStderr();
    EXPECT_EQ(CompareTextFiles(base, home.Path("missing"), output), Comparison::Trouble);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith(home.Path("missing") + ": "));
    // Neither the missing file nor the binary pairs before it have left an output file.
    EXPECT_FALSE(files::Exists(output));

    EXPECT_EQ(Compare("a\n", "a\n"), Comparison::Same);
    // Equal texts do write the output, and leave it empty.
    EXPECT_EQ(Content(output), "");
    const DiskFault full("output");
    // The texts differ, but a difference that could not be written down must come back as Trouble.
    EXPECT_EQ(Compare("a\n", "b\n"), Comparison::Trouble);
}

}  // namespace
}  // namespace orvane::test
