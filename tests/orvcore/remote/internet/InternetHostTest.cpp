/*
 * Runs the orvane commands of several users against one Internet project and compares what they
 * print, what lands in their work folders and what the stock RCS tools read from the server's
 * archives. Short scenarios cover the everyday verbs, branches and renames, and some hand their
 * steps to stories from the support headers. The last fixture puts eight users to work at once to
 * show that no check-in is lost.
 */
#include <thread>

#include "tests/orvcore/remote/internet/InternetProject.h"
#include "tests/support/AddsAtOnceStory.h"
#include "tests/support/NamesAlikeStory.h"
#include "tests/support/OldRevisionStory.h"
#include "tests/support/RenameAlikeStory.h"

namespace orvane::test {
namespace {

using namespace testing;

// Judges by the printed text, not by an exit status: output that ends in FAILED is a failure.
MATCHER(Succeeds, "") {
    return !arg.ends_with("FAILED");
}

TEST_F(InternetProject, TheVerbsWorkAsOnALocalProject) {
    Put(At("ann", "sub\\plan.txt"), "one\r\n");
    EXPECT_THAT(Orvane("ann", {"add", "sub/plan.txt"}), Succeeds());
    EXPECT_THAT(Orvane("ann", {"lock", "sub/plan.txt"}), Succeeds());
    // Joe has no copy yet, hence New, and Ann's lock is reported in the same line.
    EXPECT_EQ(Orvane("joe", {"status"}), "New; Blocked by ann\t1.0\tsub/plan.txt\n");
    EXPECT_THAT(Orvane("joe", {"lock", "sub/plan.txt"}), HasSubstr("Blocked by ann"));

    Put(At("ann", "sub\\plan.txt"), "one\r\ntwo\r\n");
    EXPECT_THAT(Orvane("ann", {"diff", "sub/plan.txt"}), HasSubstr("two"));
    EXPECT_THAT(Orvane("ann", {"checkin", "-m", "Second draft", "sub/plan.txt"}), Succeeds());
    EXPECT_THAT(Orvane("joe", {"checkout", "sub/plan.txt"}), Succeeds());
    EXPECT_EQ(Content(At("joe", "sub\\plan.txt")), "one\r\ntwo\r\n");
    EXPECT_THAT(Orvane("joe", {"log", "sub/plan.txt"}), HasSubstr("Second draft"));

    EXPECT_THAT(Orvane("ann", {"rename", "sub/plan.txt", "deal.txt"}), Succeeds());
    EXPECT_EQ(Content(At("ann", "deal.txt")), "one\r\ntwo\r\n");
    EXPECT_THAT(Orvane("ann", {"remove", "deal.txt"}), Succeeds());
    // Removal keeps the archive: its history can still be read, with the state dead.
    EXPECT_THAT(StockRlog("deal.txt"), HasSubstr("state: dead"));
}

TEST_F(InternetProject, AnOldRevisionIsOutOfDateAndEditsToItNeedAMerge) {
    ExpectAnOldRevisionToStayOutOfDate(Told(), WorkFile(), "1.0");
}

TEST_F(InternetProject, ANameAlikeToADocumentsIsAFileOfItsOwnAndTypedFindsTheDocument) {
    ExpectNamesAlikeToStayApart(Told(), Apart(), WorkFile(), "1.0");
}

TEST_F(InternetProject, ARenameToANameAlikeReachesTheOtherWorkstation) {
    // The story gets a way to list the archives in the server's folder. The name "any" serves only
    // to find that folder, so no such document has to exist.
    ExpectARenameAlikeToReachTheOtherWorkstation(
        Apart(), WorkFile(), [this] { return ArchivedNames(OnHost(GetFolderOfPath(server.Archive("any"))), ",v"); },
        "1.0", "1.1");
}

TEST_F(InternetProject, OfTwoAddsOfOneNameAtOnceTheLaterIsToldWhy) {
    ExpectTwoAddsOfOneNameAtOnceToTellTheLaterWhy(
        Apart(), WorkFile(),
        [this](const std::string& name, const std::string& revision) {
            // With -p, co prints the given revision to its output and writes no work file.
            return RunProgram({"co", {"-p" + revision, OnHost(server.Archive(name))}}).output;
        },
        "1.0", 8);
}

TEST_F(InternetProject, EachUserHasTheirOwnBranchOnTheServer) {
    Put(At("ann", "plan.txt"), "one\r\n");
    EXPECT_THAT(Orvane("ann", {"add", "plan.txt"}), Succeeds());
    EXPECT_THAT(Orvane("ann", {"branch", "Draft"}), Succeeds());
    EXPECT_THAT(Orvane("ann", {"switch", "Draft"}), Succeeds());
    EXPECT_THAT(Orvane("ann", {"lock", "plan.txt"}), Succeeds());
    Put(At("ann", "plan.txt"), "one\r\ndraft\r\n");
    EXPECT_THAT(Orvane("ann", {"checkin", "-m", "Drafted", "plan.txt"}), Succeeds());
    // The draft is in the archive, yet the trunk's head stays 1.0. That is why Joe's checkout
    // below still gets the old text.
    EXPECT_THAT(StockRlog("plan.txt"), AllOf(HasSubstr("head: 1.0\n"), HasSubstr("Drafted")));

    EXPECT_THAT(Orvane("joe", {"checkout", "plan.txt"}), Succeeds());
    EXPECT_EQ(Content(At("joe", "plan.txt")), "one\r\n");
    // Switching back puts the trunk's text into Ann's folder, so the draft line seen after the
    // merge can only come from the merge.
    EXPECT_THAT(Orvane("ann", {"switch", "trunk"}), Succeeds());
    EXPECT_EQ(Content(At("ann", "plan.txt")), "one\r\n");
    EXPECT_THAT(Orvane("ann", {"merge", "--branch", "Draft", "plan.txt"}), Succeeds());
    EXPECT_EQ(Content(At("ann", "plan.txt")), "one\r\ndraft\r\n");
}

TEST_F(InternetProject, ADocumentAddedOnABranchHasItsRevisionAtOnce) {
    EXPECT_THAT(Orvane("ann", {"branch", "Draft"}), Succeeds());
    EXPECT_THAT(Orvane("ann", {"switch", "Draft"}), Succeeds());
    Put(At("ann", "plan.txt"), "one\r\n");
    EXPECT_EQ(Orvane("ann", {"add", "plan.txt"}), "plan.txt: added as 1.0.1.0\n");
    EXPECT_TRUE(files::IsReadOnly(At("ann", "plan.txt")));
}

TEST_F(InternetProject, ARenameMayChangeOnlyTheCaseButNeverSpoilTheListing) {
    Put(At("ann", "plan.txt"), "one\r\n");
    EXPECT_THAT(Orvane("ann", {"add", "plan.txt"}), Succeeds());
    // Listing lines separate their fields with a vertical bar, so such a name would shift the
    // fields behind it.
    EXPECT_THAT(Orvane("ann", {"rename", "plan.txt", "a||b.txt"}), Not(Succeeds()));
    EXPECT_THAT(Orvane("ann", {"rename", "plan.txt", "Plan.txt"}), Succeeds());
    EXPECT_EQ(Orvane("ann", {"status"}), "Archived\t1.0\tPlan.txt\n");
    EXPECT_EQ(Orvane("joe", {"status"}), "New\t1.0\tPlan.txt\n");
}

class EightWebUsers : public InternetProject {
protected:
    // Static because the base constructor takes it before any ordinary member of this class
    // exists.
    static inline const std::vector<std::string> Users{"ann", "bob", "cy", "di", "ed", "flo", "gus", "joe"};

    EightWebUsers() : InternetProject(Users) {}

    // Tries the lock up to 500 times, since the others compete for the shared document. The line
    // is appended only after that, because it has to build on the text of the previous holder.
    void AppendTo(const std::string& name, const std::string& document) const {
        constexpr int Attempts = 500;
        int attempt = 0;
        while (attempt < Attempts && Orvane(name, {"lock", document}).ends_with("FAILED")) ++attempt;
        EXPECT_TRUE(files::Append(At(name, document), Concat("by ", name, "\r\n")));
        EXPECT_THAT(Orvane(name, {"checkin", "-m", name, document}), Succeeds());
    }
};

TEST_F(EightWebUsers, LoseNoRevision) {
    Put(At("ann", "shared.txt"), "start\r\n");
    ASSERT_THAT(Orvane("ann", {"add", "shared.txt"}), Succeeds());
    {
        // The threads join when this block ends, so the archives below are read after the last
        // check-in.
        std::vector<std::jthread> atWork;
        atWork.reserve(Users.size());
        for (const std::string& name : Users) {
            atWork.emplace_back([this, name] {
                Put(At(name, name + ".txt"), "start\r\n");
                EXPECT_THAT(Orvane(name, {"add", name + ".txt"}), Succeeds());
                AppendTo(name, name + ".txt");
                AppendTo(name, "shared.txt");
            });
        }
    }
    const std::string head = RunProgram({"co", {"-p", OnHost(server.Archive("shared.txt"))}}).output;
    for (const std::string& name : Users) {
        EXPECT_THAT(head, HasSubstr("by " + name));
        EXPECT_THAT(StockRlog(name + ".txt"), AllOf(HasSubstr("head: 1.1\n"), HasSubstr("author: " + name)));
    }
    // The add makes 1.0 and eight check-ins lead to 1.8. A lost check-in would leave a lower
    // number.
    EXPECT_THAT(StockRlog("shared.txt"), HasSubstr("head: 1.8\n"));
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace orvane::test
