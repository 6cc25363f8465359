#include "platform/Names.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/HostPath.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

// "é" composed (U+00E9) and as "e" with a combining acute accent (U+0301); the same for "Å" and the Angstrom sign
// (U+212B), whose composed form is U+00C5; and a Hangul syllable, composed by rule rather than by table.
constexpr std::string_view CafeComposed = "caf\xc3\xa9.txt";
constexpr std::string_view CafeDecomposed = "cafe\xcc\x81.txt";

TEST(Names, AreOneWhenEqualOnceComposedAndFoldedForAToZ) {
    struct Case {
        std::string_view a, b;
        NameDifference difference;
    };
    const Case cases[] = {
        {"Report.txt", "Report.txt", NameDifference::None},
        {"Report.txt", "report.TXT", NameDifference::LetterCase},
        {CafeComposed, CafeDecomposed, NameDifference::NormalForm},
        {"CAF\xc3\x89.txt", CafeDecomposed, NameDifference::None},
        {"Caf\xc3\xa9.txt", CafeDecomposed, NameDifference::LetterCaseAndNormalForm},
        {"\xc3\x85ngstr\xc3\xb6m", "\xe2\x84\xabngstro\xcc\x88m", NameDifference::NormalForm},
        {"\xea\xb0\x80.txt", "\xe1\x84\x80\xe1\x85\xa1.txt", NameDifference::NormalForm},
        // Only A to Z have a case, in every locale.
        {"\xc3\xa9.txt", "\xc3\x89.txt", NameDifference::None},
        {"Report.txt", "Report2.txt", NameDifference::None},
        // Bytes that are not UTF-8 are their own name.
        {"caf\xe9.txt", CafeComposed, NameDifference::None},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(HowNamesDiffer(each.a, each.b), each.difference) << each.a << " against " << each.b;
        EXPECT_EQ(HowNamesDiffer(each.b, each.a), each.difference) << each.b << " against " << each.a;
        EXPECT_EQ(NameKey(each.a) == NameKey(each.b), each.difference != NameDifference::None || each.a == each.b)
            << each.a << " against " << each.b;
    }
    EXPECT_EQ(Composed(CafeDecomposed), CafeComposed);
    EXPECT_EQ(Composed(CafeComposed), CafeComposed);
    EXPECT_EQ(Composed("caf\xe9\xcc\x81"), "caf\xe9\xcc\x81");
    EXPECT_EQ(NameKey("Plan.TXT"), "plan.txt");
}

TEST(Names, AreLookedUpInTheOtherNormalFormAndTheStoredOneIsPreferred) {
    TestHome home;
    Put("C:\\Docs\\" + std::string(CafeComposed), "composed");
    EXPECT_EQ(Content("C:\\docs\\" + std::string(CafeDecomposed)), "composed");
    EXPECT_EQ(ToHostPath("C:\\Docs\\" + std::string(CafeDecomposed)),
              home.HostPath("home/drive_c/Docs/") + std::string(CafeComposed));

    std::ofstream(OnHost("C:\\Docs") + "/" + std::string(CafeDecomposed)) << "decomposed";
    EXPECT_EQ(Content("C:\\Docs\\" + std::string(CafeDecomposed)), "decomposed");
    EXPECT_EQ(Content("C:\\Docs\\" + std::string(CafeComposed)), "composed");
}

}  // namespace
}  // namespace orvane::test
