/*
 * Builds zip files in a test home, alters the bytes of some, and checks what the zip functions
 * then read, extract or leave alone. The fixture holds the paths that the tests share: a source
 * folder, the zip and a place to extract to. Two tests also let the stock unzip program judge the
 * result, so that reader and writer cannot merely agree with each other.
 */
#include "platform/Zip.h"

#include <cstdlib>

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "platform/Strings.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::Optional;

class Zip : public testing::Test {
protected:
    bool StockUnzipAccepts() const { return std::system(Concat("unzip -tqq '", OnHost(zip), "'").c_str()) == 0; }

    /// A zip of "first.txt" and a second entry, whose name is changed afterwards as no writer would allow.
    void MakeZipWithEntry(const std::string& name) {
        // The harmless name is as long as the wanted one, so swapping them in the finished zip
        // leaves its recorded lengths and offsets right.
        const std::string harmless(name.size(), 'q');
        Put(folder + "\\first.txt", "first");
        Put(folder + "\\" + harmless, "second");
        ASSERT_TRUE(ZipEntries(zip, folder, {"first.txt", harmless}));
        Put(zip, ReplaceAll(Content(zip), harmless, name));
    }

    TestHome home;
    std::string folder = home.Path("folder");
    std::string zip = home.Path("zips\\a.zip");
    std::string out = home.Path("out");
};

TEST_F(Zip, AFolderComesBackWithEmptyAndDotFiles) {
    Put(folder + "\\_rels\\.rels", "relations");
    Put(folder + "\\empty", "");
    Put(folder + "\\mimetype", "application/vnd.oasis.opendocument.text");
    files::CreateDirectory(folder + "\\Pictures");
    ASSERT_TRUE(ZipDir(zip, folder));

    EXPECT_TRUE(StockUnzipAccepts());
    // A local header takes 30 bytes and the name follows it: 8 bytes of "mimetype" and 15 of
    // contents make 23. The entry therefore comes first, uncompressed, with no extra field
    // between.
    EXPECT_EQ(Content(zip).substr(30, 23), "mimetypeapplication/vnd");
    EXPECT_TRUE(Contains(Content(zip), "_rels/.rels"));
    EXPECT_THAT(Unzip(zip, out),
                Optional(testing::UnorderedElementsAre("mimetype", "_rels\\.rels", "empty", "Pictures\\")));
    EXPECT_EQ(Content(out + "\\_rels\\.rels"), "relations");
    EXPECT_EQ(Content(out + "\\empty"), "");
    EXPECT_TRUE(files::IsFolder(out + "\\Pictures"));
}

TEST_F(Zip, AZipWithoutEntriesIsReadableButNotOk) {
    ASSERT_TRUE(ZipEntries(zip, folder, {}));
    EXPECT_THAT(ListZip(zip), Optional(testing::IsEmpty()));
    EXPECT_FALSE(IsZipFileOk(zip));
}

TEST_F(Zip, HostileNamesAreRefusedBeforeAnythingIsWritten) {
    // The last two names stay inside the folder but would land on the file of the first entry,
    // where case does not count.
    for (const char* name :
         {"../escaped", "a\\..\\..\\escaped", "/tmp/escaped", "C:/escaped", "FIRST.TXT", "./first.txt"}) {
        MakeZipWithEntry(name);
        EXPECT_EQ(Unzip(zip, out), std::nullopt) << name;
        // The first entry is acceptable by itself, so a missing folder shows that the names are
        // checked before extraction starts.
        EXPECT_FALSE(files::Exists(out)) << name;
    }
}

TEST_F(Zip, DamageIsNoticedAndOverwritesNothing) {
    Put(folder + "\\mimetype", "stored as it is");
    ASSERT_TRUE(ZipFile(zip, folder + "\\mimetype"));
    const std::string sound = Content(zip);
    Put(out, "precious");

    // A change of equal length that only the checksum reveals, a cut through the end record, and
    // an empty file.
    for (const std::string& damaged :
         {ReplaceAll(sound, "stored", "Stored"), sound.substr(0, sound.size() - 5), std::string()}) {
        Put(zip, damaged);
        EXPECT_FALSE(UnzipSingleFile(zip, out));
        EXPECT_EQ(ReadZipEntry(zip, "mimetype"), std::nullopt);
        EXPECT_EQ(Content(out), "precious");
    }
    Put(zip, sound);
    EXPECT_TRUE(UnzipSingleFile(zip, out));
    EXPECT_EQ(Content(out), "stored as it is");
}

TEST_F(Zip, AFailedWriteKeepsTheOldZip) {
    MakeZipWithEntry("second.txt");
    const std::string before = Content(zip);
    EXPECT_FALSE(ZipFile(zip, folder + "\\missing"));
    {
        // The fault ends with this block, so the checks below use a working disk.
        const DiskFault full([](FileChange change, std::string_view) { return change == FileChange::Write; });
        EXPECT_FALSE(ZipFile(zip, folder + "\\first.txt"));
    }
    EXPECT_EQ(Content(zip), before);
    // One file in the folder means that no half-written zip was left beside the old one.
    EXPECT_EQ(files::List(home.Path("zips"))->size(), 1U);
}

TEST_F(Zip, EntriesAreRewrittenInTheirPlace) {
    MakeZipWithEntry("word/second.xml");
    // "FIRST.txt" replaces "first.txt", which keeps its place and its spelling; a name not found
    // goes to the end.
    ASSERT_TRUE(WriteZipEntries(zip, {{"FIRST.txt", "changed"}, {"docProps/added.xml", "added"}}));

    EXPECT_TRUE(StockUnzipAccepts());
    EXPECT_THAT(ListZip(zip), Optional(ElementsAre("first.txt", "word\\second.xml", "docProps\\added.xml")));
    EXPECT_EQ(ReadZipEntry(zip, "first.txt"), "changed");
    EXPECT_EQ(ReadZipEntry(zip, "word/second.xml"), "second");
}

}  // namespace
}  // namespace orvane::test
