/*
 * Checks that SafeFileName replaces separators and other special characters, and names made of
 * dots alone, with underscores.
 */
#include "orvcore/util/SafeFileName.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

TEST(SafeFileName, CannotNameAnotherFolder) {
    EXPECT_EQ(SafeFileName("."), "_");
    EXPECT_EQ(SafeFileName(".."), "__");
    EXPECT_EQ(SafeFileName("..\\../c:"), ".._.._c_");
    EXPECT_EQ(SafeFileName("v1.2 *\"<>|\t"), "v1.2 ______");
}

TEST(SafeFileName, KeepsLettersBeyondAsciiUnlessTold) {
    EXPECT_EQ(SafeFileName("café"), "café");
    // The "é" is two bytes in UTF-8, and each becomes an underscore.
    EXPECT_EQ(SafeFileName("café", NonAscii::Replace), "caf__");
}

}  // namespace
}  // namespace orvane::test
