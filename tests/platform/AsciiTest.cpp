#include "platform/Ascii.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace orvane {
namespace {

/// Letter by letter, as the order is defined.
int ReferenceOrder(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return static_cast<unsigned char>(ToLower(c)); };
    for (std::size_t at = 0; at < std::min(a.size(), b.size()); ++at) {
        if (lower(a[at]) != lower(b[at])) return lower(a[at]) < lower(b[at]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Long shared prefixes are compared in words, so a difference is tried at every place in and around one.
TEST(LetterCase, ComparesLikeLetterByLetterWhereverTheTextsDiffer) {
    const std::string base = "Z:\\Work\\Plans\\Budget 2026\\draft.txt";
    for (std::size_t at = 0; at < base.size(); ++at) {
        for (const char other : {'a', 'A', 'z', '\\', '\xe9', '\x01'}) {
            std::string changed = base;
            changed[at] = other;
            for (const std::string& shorter : {base.substr(0, at), changed.substr(0, at + 1)}) {
                for (const auto& [a, b] :
                     {std::pair{base, changed}, {changed, base}, {base, shorter}, {shorter, base}}) {
                    ASSERT_EQ(CompareNoCase(a, b), ReferenceOrder(a, b)) << a << " against " << b;
                    ASSERT_EQ(EqualsNoCase(a, b), ReferenceOrder(a, b) == 0) << a << " against " << b;
                }
            }
        }
    }
}

TEST(LetterCase, OnlyAToZHaveACase) {
    EXPECT_TRUE(EqualsNoCase("Z:\\WORK\\PLAN.TXT", "z:\\work\\plan.txt"));
    EXPECT_FALSE(EqualsNoCase("caf\xc3\xa9", "CAF\xc3\x89"));
    EXPECT_LT(CompareNoCase("plan_b", "PLANB"), 0);
    EXPECT_GT(CompareNoCase("\xe9t\xe9", "zoo"), 0);  // bytes above 127 come last
    EXPECT_EQ(CompareNoCase("", ""), 0);
}

}  // namespace
}  // namespace orvane
