/*
 * Pins the bytes of the delta format: the header, the tags of literals and copies, and the closing
 * End. Records makes a delta, checks that applying it gives the changed text back, and hands on
 * what follows the header, so that the tests compare records alone. The later tests damage a delta
 * or its files and expect an exact error message for each kind of damage.
 */
#include "orvcore/pack/BinDiff.h"

#include <gmock/gmock.h>

#include "tests/support/RandomBytes.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;
using testing::StrEq;
using testing::ThrowsMessage;

// The 11 characters of "BinDiff0001" and four numbers of four bytes: 11 + 4 * 4 = 27.
constexpr std::size_t RecordsOffset = 27;
const std::string End = "\x0F\x0F";
const COXBinDiffCalculator Calculator;

/// The records of the delta, which is checked to do its job.
std::string Records(const std::string& original, const std::string& changed) {
    const std::string delta = Calculator.CreateDiff(original, changed);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, and some
    // have megabytes.
    EXPECT_TRUE(Calculator.ApplyDiff(original, delta) == changed);
    return delta.substr(RecordsOffset);
}

TEST(BinDiff, TheHeaderHoldsLengthsAndByteSums) {
    // Numbers have their high byte first. The original has 3 bytes that add up to 255 + 255 + 2 =
    // 512, written as 00 00 02 00; the empty new text gives two zeros.
    EXPECT_EQ(Calculator.CreateDiff("\xFF\xFF\2", ""), "BinDiff0001\0\0\0\3\0\0\2\0\0\0\0\0\0\0\0\0"s + End);
}

TEST(BinDiff, LiteralsTakeTheShortestLengthForm) {
    // The low half of a literal's tag tells how many length bytes follow, and the high half holds
    // the top bits of the length. Each form starts where the shorter one ends: 16 is F0 (16 - 1 =
    // 15), 17 starts the second form at zero, 534 is 21 05 (534 - 17 = 0x205), and 4113 starts the
    // third.
    const std::pair<std::size_t, std::string> cases[] = {{1, "\0"s},
                                                         {16, "\xF0"},
                                                         {17, "\1\0"s},
                                                         {534, "\x21\5"},
                                                         {4112, "\xF1\xFF"},
                                                         {4113, "\2\0\0"s},
                                                         {1'052'688, "\xF2\xFF\xFF"}};
    for (const auto& [length, tag] : cases) {
        const std::string bytes(length, 'x');
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): the expectation reads as the records' layout.
        EXPECT_TRUE(Records("", bytes) == tag + bytes + End) << length;
    }
    // A literal longer than 1,052,688 bytes is split. The 12 bytes left over get a record of their
    // own, with the tag B0 for 12 - 1 = 11.
    EXPECT_TRUE(Records("", std::string(1'052'700, 'x')).ends_with("x\xB0xxxxxxxxxxxx" + End));
}

TEST(BinDiff, WhatTheOriginalHoldsIsCopied) {
    const std::string original = RandomBytes(20'000, 1);
    const std::string inserted = RandomBytes(1000, 2);
    // Tag 05 is a copy with a 20-bit length and a two-byte offset: 10,000 - 4113 = 0x16FF, first
    // from offset 0, then from 0x2710 = 10,000. Between them stands the literal of 1000 bytes,
    // 1000 - 17 = 0x3D7.
    EXPECT_EQ(Records(original, original.substr(0, 10'000) + inserted + original.substr(10'000)),
              "\x05\x16\xFF\0\0"s + "\x31\xD7" + inserted + "\x05\x16\xFF\x27\x10" + End);
}

TEST(BinDiff, OffsetsWidenAsALongCopyGoesOn) {
    // Sixteen copies of the greatest length and one of 5 bytes. The second starts at 1,052,688 =
    // 0x101010 and needs three offset bytes (tag F8); the last starts at 0x01010100 and needs four
    // (tag 49).
    const std::string original = std::string(16 * 1'052'688 + 5, 'x');
    const std::string records = Records(original, original);
    EXPECT_TRUE(records.starts_with("\xF5\xFF\xFF\0\0\xF8\xFF\xFF\x10\x10\x10"s));
    EXPECT_TRUE(records.ends_with("\x49\x01\x01\x01\0"s + End));
}

TEST(BinDiff, EveryKindOfDamageHasItsMessage) {
    const std::string original = RandomBytes(1000, 1);
    const std::string delta = Calculator.CreateDiff(original, original + "added");
    const std::string header = delta.substr(0, RecordsOffset);
    const char* const corrupt = "CRC failure : New derived file is corrupt.\nPatch file could be invalid";
    // The last two cases reach the final check by different ways. Turning the closing "d" into "D"
    // keeps the length but changes the byte sum. Two zero bytes in place of End are a literal of
    // one zero byte, which keeps the sum but makes the file one byte too long.
    const std::pair<std::string, const char*> cases[] = {
        {"BinDiff", "Incorrect difference header"},
        {"BinDiff0002" + delta.substr(11), "Incorrect difference header"},
        {header.substr(0, 20), "Unexpected end of file"},
        {header + "\x0C", "Unknown tag in diff file - possibly created by a more recent BinDiff"},
        {header + "\x30xyz", "Unexpected end of file"},
        {header + "\x39\xFF\xFF\xFF\xFF", "Unexpected end of file"},
        {header + "\x02\x01", corrupt},
        {delta.substr(0, delta.size() - 3) + "D", corrupt},
        {delta.substr(0, delta.size() - 2) + "\0\0"s, corrupt},
    };
    for (const auto& damaged : cases)
        EXPECT_THAT([&] { Calculator.ApplyDiff(original, damaged.first); },
                    ThrowsMessage<BinDiffError>(StrEq(damaged.second)));
}

TEST(BinDiff, FilesThatAreMissingOrWrongAreReported) {
    const TestHome home;
    const std::string original = home.Path("original"), changed = home.Path("changed"), delta = home.Path("delta");
    const auto errorOf = [&](const std::string& result) -> std::string {
        try {
            Calculator.ApplyDiffFile(original, result, delta);
        } catch (const BinDiffError& error) {
            return error.what();
        }
        return "";
    };
    Put(original, "old");
    // The changed file does not exist yet. The failed call leaves no delta behind, as the next
    // message shows.
    EXPECT_FALSE(Calculator.CreateDiffFile(original, changed, delta));
    EXPECT_EQ(errorOf(home.Path("result")), "Cannot open file " + delta);

    Put(changed, "new");
    ASSERT_TRUE(Calculator.CreateDiffFile(original, changed, delta));
    EXPECT_EQ(errorOf(home.Path("no\\folder")), " Cannot open file " + home.Path("no\\folder"));

    // As long as "old" but with a byte sum smaller by 8, so the sum alone gives the wrong original
    // away.
    Put(original, "odd");
    EXPECT_EQ(errorOf(home.Path("result")), "Original file is not the file the diff was created with.");
    // The result is written before the wrong original is reported; "new" shares nothing with the
    // original and travels as a literal.
    EXPECT_EQ(Content(home.Path("result")), "new");
}

}  // namespace
}  // namespace orvane::test
