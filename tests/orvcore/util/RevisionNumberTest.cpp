/*
 * Checks the helpers for revision numbers and symbolic names by calling them with fixed texts.
 * Numbers are first ordered and classified, then turned into related numbers such as the next
 * revision, the trunk or the anchor of a branch. Most tests loop over a table and print or trace
 * the input, so a failure names the row that caused it. The symbolic name tests also read back the
 * messages that a refusal shows the user.
 */
#include "orvcore/util/RevisionNumber.h"

#include <gmock/gmock.h>

#include "tests/support/ScriptedUser.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

TEST(RevisionNumber, ComparesNumbersAndNotText) {
    // The list must stay strictly ascending, because the positions give the expected results.
    // Compared as text, "1.10" would come before "1.9"; the empty text comes before every number.
    const std::vector<std::string_view> ascending = {"",        "1.0", "1.2",  "1.2.1.1", "1.2.1.10",
                                                     "1.2.2.1", "1.9", "1.10", "2.1"};
    for (std::size_t a = 0; a < ascending.size(); ++a) {
        for (std::size_t b = 0; b < ascending.size(); ++b) {
            // Yields -1, 0 or 1, so CompareRevNum must return exactly these and not just any
            // number of the right sign.
            EXPECT_EQ(CompareRevNum(ascending[a], ascending[b]), (a > b) - (a < b))
                << ascending[a] << " " << ascending[b];
        }
    }
    // Missing parts count as zero. Equal numbers like these cannot both stand in the ascending
    // list.
    EXPECT_EQ(CompareRevNum("1.2", "1.2.0.0"), 0);
}

TEST(RevisionNumber, TellsTrunkBranchAndAnchorApart) {
    const struct {
        std::string_view rev;
        bool trunk, branch, anchor, branchAnchor;
    } cases[] = {
        {"", true, true, false, false},           {"1", true, false, false, false},
        {"1.2", true, false, false, false},       {"1.0", true, false, true, false},
        {"1.10", true, false, false, false},      {"1.2.1", false, true, false, false},
        {"1.2.1.0", false, false, true, true},    {"1.2.1.20", false, false, false, false},
        {"1.2.1.3.1", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rev);
        EXPECT_EQ(IsTrunk(c.rev), c.trunk);
        EXPECT_EQ(IsBranchRev(c.rev), c.branch);
        EXPECT_EQ(IsAnchor(c.rev), c.anchor);
        EXPECT_EQ(IsBranchAnchor(c.rev), c.branchAnchor);
    }
}

TEST(RevisionNumber, ABranchHoldsOnlyItsOwnRevisions) {
    EXPECT_TRUE(IsSameBranch("1.5.2", "1.5.2.7"));
    EXPECT_TRUE(IsSameBranch("", "1.5"));
    for (const char* other : {"1.5.2.7.1.1", "1.5.21.1", "1.5.2", "1.5.2.x", "1.5", ""}) {
        EXPECT_FALSE(IsSameBranch("1.5.2", other)) << other;
    }
    EXPECT_FALSE(IsSameBranch("", "1.5.2.7"));
}

TEST(RevisionNumber, DerivesItsRelatives) {
    const struct {
        std::string (*derive)(std::string_view);
        std::string_view from, expected;
    } cases[] = {
        {GetNextRev, "1.5.2.9", "1.5.2.10"},
        {GetNextRev, "", ""},
        {GetPrevRev, "1.1", "1.0"},
        {GetPrevRev, "1.0", ""},
        {GetTrunkIffBranch, "1.5.2", "1.5"},
        {GetTrunkIffBranch, "1.5.2.3", "1.5.2.3"},
        {GetBranchAnchor, "1.5.2.4", "1.5.2.0"},
        {GetBranchAnchor, "1", ""},
        {GetBaseOfAnchor, "1.0.3.0", "1.0"},
        {GetBaseOfAnchor, "1.0.3.1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.derive(c.from), c.expected) << c.from;

    EXPECT_EQ(GetTrunkOfBranch("1.5.2.3", false), "1.5");
    EXPECT_EQ(GetTrunkOfBranch("1.5.2", true), "1.5");
    EXPECT_EQ(GetTrunkOfBranch("1.5", false), "");
    EXPECT_EQ(GetParentOfBranch("1.5.2.3.1.4", false), "1.5.2");
    EXPECT_EQ(GetParentOfBranch("1.5.2.3.1", true), "1.5.2");
    EXPECT_EQ(GetParentOfBranch("1.5.2.3", false), "");
    EXPECT_EQ(GetBaseRev("1.2.3.4", "1.2"), "1.2");
    EXPECT_EQ(GetBaseRev("1.2", "1.2.3.4"), "1.2");
}

TEST(RevisionNumber, AnAnchorStandsForItsBase) {
    EXPECT_TRUE(SimilarRevisions("1.4.1.0", "1.4"));
    // Both anchors reduce to 1.4, so they match each other although their branches differ.
    EXPECT_TRUE(SimilarRevisions("1.4.1.0", "1.4.2.0"));
    EXPECT_FALSE(SimilarRevisions("1.4.1.1", "1.4"));
    EXPECT_FALSE(SimilarRevisions("1.0", "2.0"));
    EXPECT_FALSE(SimilarRevisions("1.0", ""));
}

TEST(SymbolicName, TheUserLearnsWhyANameIsRefused) {
    const TestHome home;
    ScriptedUser user;
    EXPECT_TRUE(IsValidSymName("release_1"));
    EXPECT_TRUE(IsValidSymName("-r1.2", true));

    EXPECT_FALSE(IsValidSymName("-r1.2"));
    EXPECT_EQ(user.LastText(), "'.' is illegal in RCS symbolic names.");
    for (const char* name : {"1.2", "123", ""}) EXPECT_FALSE(IsValidSymName(name));
    // Each refusal reports once, in order: "-r1.2" and "1.2" give 4, "123" and the empty name give
    // 50. The accepted names add nothing.
    EXPECT_THAT(user.Ids(), testing::ElementsAre(4, 4, 50, 50));
}

TEST(SymbolicName, AnyTextCanBeMadeOne) {
    EXPECT_EQ(MakeValidSymName("v 1.2"), "v_1_2");
    EXPECT_EQ(MakeValidSymName("12"), "S12");
    EXPECT_EQ(MakeValidSymName("1.2"), "S1_2");
    EXPECT_EQ(MakeValidSymName(""), "S");
    // The eight characters between "a" and "/" become eight underscores, while the slash and the
    // byte 0xE9 stay.
    EXPECT_EQ(MakeValidSymName("a$,:;@\n\x7f\x9f/\xe9"), "a________/\xe9");
}

}  // namespace
}  // namespace orvane::test
