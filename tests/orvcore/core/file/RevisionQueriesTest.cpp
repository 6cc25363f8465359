// Names, states and descriptions in an archive: setting them, and finding revisions by them.

#include "orvcore/core/backend/ReplyReader.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Gives plan.txt the revisions 1.0, 1.1 and 1.2, stored at start, start + 100 and start + 200
// seconds, so that queries by date have known answers.
class RevisionQueries : public TwoWorkstations {
protected:
    RevisionQueries() {
        clock.StopAt(start);
        ann.Add("plan.txt", "one\r\n");
        for (const char* text : {"two\r\n", "three\r\n"}) {
            clock.Advance(100s);
            ann.CheckIn("plan.txt", text);
        }
    }

    // Initialized before the constructor's body runs, although it is declared below it, so StopAt
    // already gets a valid time.
    const std::time_t start = Now();
    RCSFile& Plan() { return ann.Open("plan.txt"); }
};

TEST_F(RevisionQueries, NamesAreSetMovedAndDeleted) {
    EXPECT_EQ(Plan().SetRevSymName("1.0", "Signed", false), Success);
    // The name already belongs to 1.0, and with false as the last argument it is not moved.
    // Passing true on the next line moves it to 1.1.
    EXPECT_EQ(Plan().SetRevSymName("1.1", "Signed", false), Failure);
    EXPECT_EQ(Plan().SetRevSymName("1.1", "Signed", true), Success);
    EXPECT_EQ(Plan().GetRevNum("Signed"), "1.1");
    EXPECT_EQ(Plan().GetSymName("1.1"), "Signed");
    // The check-in of 1.1 gave no message, and its description reads as "<>".
    EXPECT_EQ(Plan().GetRevisionByName("Signed").value().description, "<>\r\n");
    // An empty revision deletes the name. Looking it up afterwards gives empty text.
    EXPECT_EQ(Plan().SetRevSymName({}, "Signed", false), Success);
    EXPECT_EQ(Plan().GetRevNum("Signed"), "");
}

TEST_F(RevisionQueries, DescriptionsComeBackWithCrLf) {
    EXPECT_EQ(Plan().SetDescription("A\r\nplan"), Success);
    // The leading blank line is dropped and the missing line end is added, so the text comes back
    // as "first\r\nsecond\r\n".
    EXPECT_EQ(Plan().SetRevDescription("1.1", "\r\nfirst\r\nsecond"), Success);
    EXPECT_EQ(Plan().GetDescription(), "A\r\nplan\r\n");
    EXPECT_EQ(Plan().GetRevisionByNum("1.1").value().description, "first\r\nsecond\r\n");
    const std::string report = repository.Path("rlog.txt");
    EXPECT_TRUE(Plan().DisplayRlog(report));
    EXPECT_THAT(Content(report), HasSubstr("revision 1.2"));
}

TEST_F(RevisionQueries, MarkingTheHeadChecksInOnlyAModifiedFile) {
    // The work file is unchanged, so no revision is added: the name and the state go to the
    // existing head, 1.2.
    EXPECT_EQ(Plan().MarkHeadRevision("Sent", "Rel", {}, {}), Success);
    EXPECT_EQ(Plan().GetRevNum("Sent"), "1.2");
    EXPECT_EQ(Plan().GetHeadRevisionState(), "Rel");

    ann.Lock("plan.txt");
    ann.Write("plan.txt", "four\r\n");
    // Now the file is locked and edited, so it is checked in first and the name goes to the new
    // revision. The lock is kept.
    EXPECT_EQ(Plan().MarkHeadRevision("Signed", {}, "marked", {}), Success);
    EXPECT_EQ(ann.Revision("plan.txt", "Signed"), "four\r\n");
    EXPECT_EQ(ann.Status("plan.txt"), "Locked");

    // This also removes the names, which is why Sent must be gone from the log along with the
    // state Rel.
    EXPECT_TRUE(Plan().MarkAllRevisionsDead());
    EXPECT_THAT(StockRlog("plan.txt"), AllOf(Not(HasSubstr("Sent")), Not(HasSubstr("state: Rel"))));
    EXPECT_EQ(ann.Status("plan.txt"), "Deleted");
}

TEST_F(RevisionQueries, ADateFindsWhatWasTheHeadThen) {
    // Falls between the check-ins of 1.1 at start + 100 and 1.2 at start + 200, so 1.1 was the
    // head.
    EXPECT_EQ(Plan().GetRevisionByDate({}, start + 150).value().revision, "1.1");
    EXPECT_FALSE(Plan().GetRevisionByDate({}, start - 1));
    EXPECT_FALSE(Plan().GetRevisionByDate("NoSuchBranch", start + 150));
    clock.Advance(100s);
    // Deleted at start + 300. From then on the head is dead, and a later date finds nothing
    // although older revisions exist.
    ASSERT_EQ(Plan().SoftDelete(true, {}), Success);
    EXPECT_FALSE(Plan().GetRevisionByDate({}, start + 1000));
}

TEST_F(RevisionQueries, AStateIsFoundByItsRank) {
    const StateInfo& states = TestRepository::Project().prm.states;
    // Ranks count from 0, so the highest is one less than the number of states.
    const int top = states.StateCount() - 1;
    ASSERT_EQ(Plan().SetRevState("1.1", states.order.back()), Success);
    EXPECT_EQ(Plan().GetTopRevWithState(top, false, {}, true), "1.1");
    EXPECT_EQ(Plan().GetTopRevWithState(top, false, {}, false), "");
    // Asks for one rank below the state that 1.1 has. It is still found, because true as the
    // second argument accepts a higher rank too.
    EXPECT_EQ(Plan().GetTopRevWithState(top - 1, true, "1.1", false), "1.1");
}

TEST_F(RevisionQueries, AReportLeavesNoTemporaryCopyWhetherOrNotItWorks) {
    const std::string report = repository.Path("report.txt");
    EXPECT_TRUE(Plan().CreateDiffReportToPrev("1.1", report, true, -1));
    EXPECT_THAT(Content(report), AllOf(HasSubstr("< one"), HasSubstr("> two")));
    // 1.0 has no predecessor and 1.9 does not exist. These failures must leave the temporary
    // folder as empty as the success above.
    EXPECT_FALSE(Plan().CreateDiffReportToPrev("1.0", report, true, -1));
    EXPECT_FALSE(Plan().CreateDiffReport("1.0", "1.9", report));
    EXPECT_TRUE(files::List(RCSFile::TempPath)->empty());
}

TEST_F(RevisionQueries, NoTruncatedReplyIsBelieved) {
    const std::string file = repository.Path("records");
    ASSERT_TRUE(Plan().CreateRevisionInfoFile(file, true));
    const std::string reply = Content(file);
    ArchiveFacts facts;
    // The whole reply must be readable first; otherwise the loop below would also pass for a reply
    // that is malformed at its full length.
    EXPECT_TRUE(ReplyReader(reply).ReadLog({}, {}, facts));
    for (std::size_t length = 0; length < reply.size(); ++length) {
        EXPECT_THROW(ReplyReader(std::string_view(reply).substr(0, length)).ReadLog({}, {}, facts), MalformedReply);
    }
}

TEST(HeadRecord, EmptyFieldsKeepTheirPlacesInTheText) {
    const HeadInfo head{"1.3", 1000, "joe", "", "Exp"};
    // The empty field leaves two bars in a row. Without them Exp would move up one place when the
    // text is unpacked.
    EXPECT_EQ(head.Pack(), "1.3|1000|joe||Exp|");
    EXPECT_EQ(HeadInfo::Unpack(head.Pack()), head);
    EXPECT_EQ(HeadInfo::Unpack("1.3"), (HeadInfo{"1.3", 0, "", "", ""}));
}

}  // namespace
}  // namespace orvane::test
