/*
 * Compares two generated Word documents through the fixture that ReportTest supplies, and checks
 * the page Report() returns together with the flag `result`. One test covers a comparison that
 * succeeds, the other the reasons given when a document cannot be converted.
 */
#include "orvcore/compare/WordDiffEngine.h"
#include "platform/Files.h"
#include "platform/TempFiles.h"
#include "tests/orvcore/compare/ReportTest.h"
#include "tests/support/WordDocument.h"

namespace orvane::test {
namespace {

using WordReport = ReportTest<WordDiffEngine>;

TEST_F(WordReport, MarksTheOneSentenceThatDiffers) {
    PutWordDocument(base, {"Lease", "The rent is 500 €. Pets are welcome. Notices go by post."});
    PutWordDocument(modified, {"Lease", "The rent is 500 €. No animal may enter. Notices go by post."});
    const std::string page = Report();
    EXPECT_TRUE(result);
    EXPECT_EQ(engine.ChangeCount(), 1);
    EXPECT_THAT(page, HasSubstr("Navigate Changes"));
    EXPECT_THAT(Marks(page), HasSubstr("The rent is 500 €. @[-Pets are welcome.-]{+No animal may enter.+} Notices"));
    // A finished comparison leaves nothing in the temporary folder, while `old` holds exactly one
    // entry.
    EXPECT_THAT(files::Find(GetSystemTempFolder(), "*"), ::testing::IsEmpty());
    EXPECT_EQ(files::Find(home.Path("old"), "*").size(), 1u);
}

TEST_F(WordReport, ADocumentThatCannotBeConvertedGivesTheReason) {
    const auto page = [](std::string_view reason) {
        return Concat("<html>CANNOT COMPARE!!!<br><br>REASON: ", reason, ".</html>");
    };
    PutWordDocument(base, {"Lease"});
    const std::string whole = Content(base);
    EXPECT_EQ(Report(whole, "garbage"), page("'" + OnHost(modified) + "' is not a Word document"));
    // Half of a real document still starts like one, so it gets past the first check and fails in
    // the conversion instead.
    EXPECT_EQ(Report(whole, whole.substr(0, whole.size() / 2)),
              page("LibreOffice cannot convert '" + OnHost(modified) + "'"));
    EXPECT_FALSE(result);

    // Both inputs are whole here, so the missing program is the one reason left to report.
    const ScopedEnvironment noPrograms("PATH", home.HostPath());
    EXPECT_EQ(Report(whole, whole), page("LibreOffice is needed to read Word documents, and is not installed"));
    EXPECT_FALSE(result);
}

}  // namespace
}  // namespace orvane::test
