/*
 * Checks how packages are stored part by part: body parts go as XML into text archives of their
 * own, and the payload of an older revision keeps just what differs from its successor. The tests
 * look at the stored files directly, then read revisions back to see that unusual parts, leftover
 * revisions and names pointing outside the folder are handled.
 */
#include "orvcore/core/binary/BodyParts.h"
#include "platform/Process.h"
#include "tests/orvcore/core/binary/BinaryDocuments.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using Packages = BinaryDocuments;

constexpr std::string_view Book = "book.xltx";
const std::string Sheet1 = "xl\\worksheets\\sheet1.xml";
const std::string Sheet2 = "xl\\worksheets\\sheet2.xml";

std::string Xml(std::string_view body) {
    return Concat("<?xml version=\"1.0\"?>\r\n", body);
}

// Case does not matter in the path or the type. The same part name counts for odt but not for pdf,
// and a bare folder name does not count.
TEST(BodyParts, DependOnTheKindOfDocument) {
    EXPECT_TRUE(IsSpecialXmlBodyFile("Word\\Document.xml", "DOCX"));
    EXPECT_TRUE(IsSpecialXmlBodyFile("xl\\worksheets\\_rels\\sheet1.xml.rels", "xlsx"));
    EXPECT_TRUE(IsSpecialXmlBodyFile("content.xml", "odt"));
    EXPECT_FALSE(IsSpecialXmlBodyFile("content.xml", "pdf"));
    EXPECT_FALSE(IsSpecialXmlBodyFile("Pictures\\content.xml", "odt"));
    EXPECT_FALSE(IsSpecialXmlBodyFile("xl\\worksheets\\", "xlsx"));
}

TEST_F(Packages, AnOlderRevisionKeepsOnlyWhatDiffers) {
    ann.Add(
        Book,
        Pack({{Sheet1, Xml("<a><b>two\r\nlines</b></a>")}, {"same", "same"}, {"changed", "old"}, {"gone", "gone"}}));
    ann.CheckIn(Book, Pack({{Sheet1, Xml("<a/>")}, {"same", "same"}, {"changed", "new"}}));
    // "same" is still listed but empty, which marks it as equal to the part in 1.1. The sheet is
    // absent because its text archive holds it.
    EXPECT_EQ(Unpack(Content(Side(Book, "1.0_4"))), (Parts{{"same", ""}, {"changed", "old"}, {"gone", "gone"}}));
    EXPECT_THAT(Content(Archive(Book)),
                HasSubstr("))[(###%%%~~~StoreZippedXmlsDelta))[(###%%%~~~\r\n" + Sheet1 + "\t1.1"));
    const ProcessResult log =
        RunProgram({.program = "rcs", .arguments = {"log", "-x,x", OnHost(Side(Book, Sheet1 + ",x"))}});
    EXPECT_THAT(log.output, HasSubstr("total revisions: 2"));
    EXPECT_THAT(log.output, testing::Not(HasSubstr("locked by")));
}

TEST_F(Packages, AwkwardPartsComeBackAsTheyWere) {
    using namespace std::string_literals;
    // An empty entry in an older payload means "unchanged", so a part that really is empty needs
    // care: "empty" in 1.2 must not come back as "filled" from 1.3. Other drafts bring keywords,
    // CR LF inside tags, NUL bytes, and parts that vanish and return.
    const std::vector<Parts> drafts{
        {{Sheet1, Xml("<t>$Date$ and\r\nmore</t><t\r\na='1'/>")}, {"empty", ""}, {"dropped", ""}},
        {{Sheet1, Xml("<t>\r\n</t>")}, {Sheet2, "<a><b/></a>"}, {"empty", ""}},
        {{Sheet1, "<\0a\0>\0\n\0"s}, {"empty", ""}},
        {{Sheet1, ""}, {Sheet2, Xml("<back/>")}, {"empty", "filled"}, {"dropped", "back"}},
        {{Sheet1, Xml("<a/>")}},
        {{Sheet1, Xml("<b/>")}},
    };
    ann.Add(Book, Pack(drafts[0]));
    for (std::size_t n = 1; n < drafts.size(); ++n) ann.CheckIn(Book, Pack(drafts[n]));
    for (std::size_t n = 0; n < drafts.size(); ++n)
        EXPECT_EQ(Unpack(ann.Revision(Book, "1." + std::to_string(n))), drafts[n]);
}

TEST_F(Packages, ARevisionLeftInATextArchiveIsReplaced) {
    ann.Add(Book, Pack({{Sheet1, Xml("<first/>")}}));
    Put("C:\\stale.xml", "<stale/>");
    // This puts a revision 1.1 into the sheet's text archive that the document itself does not
    // have, so the next check-in meets a number already taken.
    ASSERT_EQ(
        RCSSetup::CallGnu({"ci", "-q", "-u", "-m-", "-f1.1", "C:\\stale.xml", Side(Book, Sheet1 + ",x")}, true, ",x"),
        Success);
    ann.CheckIn(Book, Pack({{Sheet1, Xml("<second/>")}}));
    // With 1.2 as the newest revision, 1.1 has to be rebuilt from the text archive, where the
    // stale text would show.
    ann.CheckIn(Book, Pack({{Sheet1, Xml("<third/>")}}));
    EXPECT_EQ(Unpack(ann.Revision(Book, "1.1")).at(Sheet1), Xml("<second/>"));
    EXPECT_THAT(Content(Side(Book, Sheet1 + ",x")), testing::Not(HasSubstr("stale")));
}

TEST_F(Packages, NamesThatLeaveTheFolderFailTheOperation) {
    // "qq/" and "../" are equally long, so the lengths and offsets in the zip stay right. The name
    // goes two folders down and three up, and so ends above the root.
    ann.Write(Book, ReplaceAll(Pack({{"xl\\worksheets\\qq\\qq\\qq\\a.xml", "<a/>"}}), "qq/", "../"));
    EXPECT_EQ(ann.Open(Book).Create(), Failure);
    EXPECT_FALSE(files::Exists(Side(Book)));

    ann.Add(Book, Pack({{Sheet1, Xml("<a/>")}}));
    ann.CheckIn(Book, Pack({{Sheet1, Xml("<b/>")}}));
    // A real text archive is put where the altered name leads, so the read has to fail because of
    // the name and not because a file is missing.
    ASSERT_TRUE(files::Copy(Side(Book, Sheet1 + ",x"), repository.Archive("outside,x")));
    Put(Archive(Book), ReplaceAll(Content(Archive(Book)), Sheet1, "..\\outside"));
    EXPECT_EQ(ann.Revision(Book, "1.0"), "<no such revision>");
}

}  // namespace
}  // namespace orvane::test
