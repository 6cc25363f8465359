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

TEST(Names, AreOneWhenEqualOnceComposedAndFoldedInCase) {
    struct Case {
        std::string_view a, b;
        NameDifference difference;
    };
    const Case cases[] = {
        {"Report.txt", "Report.txt", NameDifference::None},
        {"Report.txt", "report.TXT", NameDifference::LetterCase},
        {CafeComposed, CafeDecomposed, NameDifference::NormalForm},
        {"CAF\xc3\x89.txt", CafeDecomposed, NameDifference::LetterCaseAndNormalForm},
        {"Caf\xc3\xa9.txt", CafeDecomposed, NameDifference::LetterCaseAndNormalForm},
        {"\xc3\x85ngstr\xc3\xb6m", "\xe2\x84\xabngstro\xcc\x88m", NameDifference::NormalForm},
        {"\xea\xb0\x80.txt", "\xe1\x84\x80\xe1\x85\xa1.txt", NameDifference::NormalForm},
        // Letters beyond A to Z have a case too: Ü and ü, É and é (also decomposed), Σ, σ and ς, Cyrillic, a letter
        // beyond the first plane (Deseret), and the Kelvin sign, which is K once composed.
        {"\xc3\x9c.txt", "\xc3\xbc.txt", NameDifference::LetterCase},
        {"\xc3\xa9.txt", "\xc3\x89.txt", NameDifference::LetterCase},
        {"E\xcc\x81.txt", "e\xcc\x81.txt", NameDifference::LetterCase},
        {"\xc3\x89.txt", "e\xcc\x81.txt", NameDifference::LetterCaseAndNormalForm},
        {"\xce\xa3\xce\xbf\xcf\x86\xce\xaf\xce\xb1", "\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1",
         NameDifference::LetterCase},
        {"\xce\xb1\xcf\x82.txt", "\xce\x91\xce\xa3.txt", NameDifference::LetterCase},
        {"\xd0\x9f\xd0\xbb\xd0\xb0\xd0\xbd.txt", "\xd0\xbf\xd0\xbb\xd0\xb0\xd0\xbd.txt", NameDifference::LetterCase},
        {"\xf0\x90\x90\x80.txt", "\xf0\x90\x90\xa8.txt", NameDifference::LetterCase},
        {"\xe2\x84\xaa.txt", "k.txt", NameDifference::LetterCase},
        // Letter for letter: "ß" is not "ss", nor a ligature its letters, and a dotted capital I is not i.
        {"Stra\xc3\x9f"
         "e.txt",
         "Strasse.txt", NameDifference::None},
        {"\xef\xac\x81le.txt", "file.txt", NameDifference::None},
        {"\xc4\xb0.txt", "i.txt", NameDifference::None},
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
    EXPECT_EQ(NameKey("\xc3\x9c"
                      "BER.txt"),
              "\xc3\xbc"
              "ber.txt");
    EXPECT_EQ(NameKey("CAFE\xcc\x81.TXT"), "caf\xc3\xa9.txt");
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
