/*
 * Converts archives of binary revisions between store modes and checks what survives. A successful
 * conversion has to keep revisions, names, locks and the description, a refused one has to leave
 * the repository byte for byte as it was, and one cut off by a failing disk has to leave a
 * readable document. The tests compare a picture taken before the conversion with one taken after
 * it.
 */
#include <chrono>

#include "tests/orvcore/core/binary/BinaryDocuments.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;

constexpr std::string_view Plan = "plan.bmp";

class Conversion : public BinaryDocuments {
protected:
    /// Every revision's record and bytes, and every name.
    Parts Everything() {
        Parts all;
        const auto onRevision = [&](const RevisionInfo& r) {
            all[r.revision] = Concat(std::to_string(r.time), r.author, "|", r.locker, r.state, r.description);
        };
        EXPECT_TRUE(ann.Open(Plan).GetRevisionInfo(onRevision));
        // At this point the map holds revisions alone, so each key can be fetched as one. The
        // names and the description must be added after this loop.
        for (auto& [revision, facts] : all) facts += ann.Revision(Plan, revision);
        const auto names = ann.Open(Plan).GetRevisionSymNames();
        for (const auto& [name, number] : names->revisionOfName) all[name] = number;
        all["description"] = ann.Open(Plan).GetDescription();
        return all;
    }

    bool Convert(BinFilesMode mode = StoreZippedDelta) { return ann.Open(Plan).ConvertBinMode(mode); }
};

TEST_F(Conversion, ABranchedAndLabelledArchiveKeepsAllItHad) {
    ann.Add(Plan, "first");
    clock.Advance(std::chrono::hours(1));
    joe.CheckIn(Plan, "second", {.message = "two\nlines", .symbolicName = "Signed"});
    ann.Retrieve(Plan);
    ann.Open(Plan).SetRevSymName("1.1", "AlsoSent", false);
    ann.Open(Plan).SetDescription("The plan");
    ann.Branch("Idle", {std::string(Plan)});
    ann.Branch("Review", {std::string(Plan)});
    ann.Switch("Review");
    ann.CheckIn(Plan, "on the branch");
    ann.Switch("");
    ann.CheckIn(Plan, "third");
    joe.Lock(Plan);
    ann.Write("plan_Back.bmp", "Ann's own");
    const Parts before = Everything();

    ASSERT_TRUE(Convert());
    EXPECT_EQ(Everything(), before);
    EXPECT_TRUE(files::Exists(Side(Plan, "1.1.2.1_3")));
    EXPECT_EQ(ann.Read("plan_Back.bmp"), "Ann's own");
    EXPECT_TRUE(files::Find(repository.Archive(), "*_Back*").empty());
    EXPECT_EQ(ann.Status(Plan), "Blocked by joe");
}

TEST_F(Conversion, WithAPayloadMissingItFailsAndChangesNothing) {
    AddDrafts(Plan, 3);
    // This is the newest of 1.0, 1.1 and 1.2. The other two do not need it, so they must still be
    // readable at the end.
    ForceDeleteFile(Side(Plan, "1.2_2"));
    const Parts before = Snapshot(repository.Archive());
    EXPECT_FALSE(Convert());
    EXPECT_TRUE(Snapshot(repository.Archive()) == before);
    ExpectDrafts(Plan, 2);
}

TEST_F(Conversion, ItDoesNotSwapTheArchiveUnderAnotherWriter) {
    AddDrafts(Plan, 2);
    // RCS takes a file of this name as the sign that a writer is at work on the archive.
    Put(repository.Archive(",plan.bmp,"), "");
    const Parts before = Snapshot(repository.Archive());
    EXPECT_FALSE(Convert());
    EXPECT_TRUE(Snapshot(repository.Archive()) == before);
}

TEST_F(Conversion, ASkippedBranchSurvivesInTheBackupOfTheBackup) {
    AddDrafts(Plan, 2);
    ann.Write(Plan, "nameless");
    ASSERT_EQ(ann.Open(Plan).CheckIn({.revision = "1.0.1.1"}), Success);
    const std::string oldArchive = Content(Archive(Plan));

    ASSERT_TRUE(Convert());
    // This second conversion moves the first backup on to .bak.1. The branch was already gone by
    // then, which is why message 521 is expected once and not twice.
    ASSERT_TRUE(Convert(StoreCompleteRevision));
    EXPECT_THAT(user.Ids(), ElementsAre(521));
    EXPECT_EQ(ann.Revision(Plan, "1.0.1.1"), "<no such revision>");
    EXPECT_EQ(Content(Archive(Plan) + ".bak.1"), oldArchive);
    EXPECT_TRUE(files::Exists(Side(Plan) + ".bak.1\\1.0.1.1_2"));
    ExpectDrafts(Plan, 2);
}

TEST_F(Conversion, ADiskThatFailsForGoodDuringTheSwapLeavesAWorkingDocument) {
    AddDrafts(Plan, 2);
    constexpr int MostRenames = 8;
    for (int victim = MostRenames; victim >= 0; --victim) {
        SCOPED_TRACE(victim);
        int renames = 0;
        {
            // From the chosen rename on nothing in the repository changes any more, as after a crash.
            const DiskFault fault([&](FileChange change, std::string_view path) {
                // With victim 2, the first two renames of the archive go through; the third fails,
                // and so does each later change to a path that contains .bmp,v.
                if (change == FileChange::Rename && Contains(path, "/plan.bmp,v")) ++renames;
                return renames > victim && Contains(path, ".bmp,v");
            });
            // The result is not checked, since a round may succeed or fail; what counts is that
            // both drafts can be read during the fault and after it. The target mode alternates
            // from round to round.
            Convert(victim % 2 == 0 ? StoreZippedDelta : StoreCompleteRevision);
            ExpectDrafts(Plan, 2);
        }
        ExpectDrafts(Plan, 2);
    }
    ann.CheckIn(Plan, Pack(Draft(2)));
    ExpectDrafts(Plan, 3);
}

}  // namespace
}  // namespace orvane::test
