/*
 * Saves a made-up Word document as text, one line per paragraph, and searches it.
 */
#include "platform/office/WordUtils.h"

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "tests/support/TestHome.h"
#include "tests/support/WordDocument.h"

namespace orvane::test {
namespace {

TEST(WordUtils, ReadsAndSearchesTheTextOfADocument) {
    const TestHome home;
    const std::string document = home.Path("--lease.tmp");
    PutWordDocument(document, {"The “Tenant” pays.", "Subletting is barred."});

    ASSERT_TRUE(WordUtils::SaveDocAsTxt(document, home.Path("text")));
    EXPECT_EQ(files::ReadText(home.Path("text")), "The “Tenant” pays.\nSubletting is barred.\n");
    // Case is ignored here: the document has "Tenant".
    EXPECT_TRUE(WordUtils::WordFind(document, "tenant", false, true));
    // The third argument asks for whole words, and "letting" occurs only inside "Subletting".
    EXPECT_FALSE(WordUtils::WordFind(document, "letting", true, true));
    EXPECT_FALSE(WordUtils::SaveDocAsTxt(home.Path("missing.doc"), home.Path("text")));
}

}  // namespace
}  // namespace orvane::test
