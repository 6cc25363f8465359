/*
 * Runs the same life of a document (add, check in, lock, rename, damage, convert) through the
 * binary store modes and checks that revisions come back and that stock tools can read the
 * archive. The parameterized tests repeat for modes 1 to 4, set by the fixture before the document
 * is added; the rest fix or switch modes themselves. Most tests build numbered drafts, where draft
 * n becomes revision 1.n, and read them back with ExpectDrafts.
 */
#include <chrono>

#include <sys/stat.h>

#include "platform/Host.h"
#include "platform/Process.h"
#include "tests/orvcore/core/binary/BinaryDocuments.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

constexpr std::string_view Plan = "plan.dotx";

class StoreModes : public BinaryDocuments, public testing::WithParamInterface<int> {
protected:
    StoreModes() { StoreAs("dotx", static_cast<BinFilesMode>(GetParam())); }

    // The mode number is part of the file name: revision 1.1 in mode 3 is 1.1_3.
    std::string Payload(std::string_view revision) const {
        return Side(Plan, Concat(revision, "_", std::to_string(GetParam())));
    }
};
// The upper bound of Range is excluded, so the modes are 1, 2, 3 and 4.
INSTANTIATE_TEST_SUITE_P(Each, StoreModes, testing::Range(1, 5));

TEST_P(StoreModes, RevisionsComeBackAndStockToolsReadWhatIsStored) {
    const std::vector<std::string> drafts{Pack(Draft(0)), Pack(Draft(1)), Pack(Draft(2))};
    ann.Add(Plan, drafts[0]);
    ann.CheckIn(Plan, drafts[1]);
    ann.CheckIn(Plan, drafts[2]);

    EXPECT_EQ(ann.Status(Plan), "Archived");
    EXPECT_THAT(StockRlog(Plan), HasSubstr("total revisions: 3"));
    ExpectDrafts(Plan, 3);
    for (std::size_t n = 0; n < drafts.size(); ++n) {
        const std::string revision = "1." + std::to_string(n);
        // Mode 4 packs the parts anew, so its bytes may differ from the draft; ExpectDrafts has
        // already compared the parts. The other modes must give back identical bytes.
        EXPECT_TRUE(GetParam() == 4 || ann.Revision(Plan, revision) == drafts[n]) << revision;
        // The payload is a zip in mode 1 too, because there it is the document itself, which is a
        // package.
        EXPECT_TRUE(RunProgram({.program = "unzip", .arguments = {"-t", OnHost(Payload(revision))}}).Succeeded());
    }
    joe.Retrieve(Plan);
    EXPECT_TRUE(joe.Read(Plan) == drafts[2]);
    EXPECT_TRUE(joe.IsReadOnly(Plan));
}

TEST_P(StoreModes, TheDescriptorsAreWrittenWithoutTheStockProgram) {
    // A stand-in on the search path notes each command that reaches the stock program.
    const Sandbox bin;
    // The real rcs is looked up before the search path changes, so the script's exec reaches that
    // program and not the script again.
    Put(bin.Path("rcs"),
        Concat("#!/bin/sh\necho \"$1\" >> '", bin.HostPath("calls"), "'\nexec ", *FindHostProgram("rcs"), " \"$@\"\n"));
    ::chmod(bin.HostPath("rcs").c_str(), S_IRWXU);
    {
        // The changed path ends with this block, so the StockRlog call further down is not noted
        // among the calls.
        const ScopedEnvironment path("PATH", Concat(bin.HostPath(), ":", host::Environment("PATH")));
        ann.Add(Plan, Pack(Draft(0)));
        ann.CheckIn(Plan, Pack(Draft(1)));
    }
    ExpectDrafts(Plan, 2);
    EXPECT_THAT(StockRlog(Plan), HasSubstr("total revisions: 2"));
    // Parts stored as XML deltas have archives of their own, which the stock program writes.
    const std::string calls = files::Exists(bin.Path("calls")) ? Content(bin.Path("calls")) : "";
    // The two sides are compared for equality, so a check-in through the stock program is required
    // in mode 4 and forbidden in the others.
    EXPECT_EQ(Contains(calls, "ci"), GetParam() == 4) << calls;
}

TEST_P(StoreModes, RefusedCheckInsChangeNothingAndTheRetryWorks) {
    AddDrafts(Plan, 2);
    const Parts before = Snapshot(Side(Plan));
    ann.Write(Plan, Pack(Draft(7)));
    // Ann holds no lock yet, so this first attempt is refused for that reason. The attempts after
    // SetLock fail because of their numbers.
    EXPECT_EQ(ann.Open(Plan).CheckIn(), Failure);
    ASSERT_EQ(ann.Open(Plan).SetLock(true, true), Success);
    // 1.01 is another spelling of 1.1, so numbers have to be compared by value and not as text.
    for (const char* taken : {"1.0", "1.1", "1.01"}) EXPECT_EQ(ann.Open(Plan).CheckIn({.revision = taken}), Failure);
    EXPECT_TRUE(Snapshot(Side(Plan)) == before);

    ann.CheckIn(Plan, Pack(Draft(2)));
    ExpectDrafts(Plan, 3);
}

TEST_P(StoreModes, ALostPayloadFailsTheCheckOutAndSparesTheWorkFile) {
    AddDrafts(Plan, 2);
    ASSERT_TRUE(ForceDeleteFile(Payload("1.1")));
    const std::string work = ann.Read(Plan);
    EXPECT_EQ(ann.Open(Plan).CheckOut(), Failure);
    // From mode 3 on, 1.0 is stored as a difference to 1.1 and is lost along with it. In modes 1
    // and 2 it stands alone, so nothing is asked of it here.
    EXPECT_TRUE(GetParam() < 3 || ann.Open(Plan).CheckOut({.revision = "1.0"}) == Failure);
    EXPECT_TRUE(ann.Read(Plan) == work);
}

TEST_P(StoreModes, RevisionsStoredWithoutRecordsAreReadAndCheckedAsBefore) {
    AddDrafts(Plan, 3);
    for (const auto& [path, bytes] : Snapshot(Side(Plan))) {
        if (path.ends_with(".sum")) {
            // The map is a copy made by Snapshot, so deleting files does not disturb the loop.
            ASSERT_TRUE(ForceDeleteFile(path));
        }
    }
    ExpectDrafts(Plan, 3);
    EXPECT_FALSE(ann.Open(Plan).WorkFileHasEdits());
    ann.Write(Plan, Pack(Draft(7)));
    EXPECT_TRUE(ann.Open(Plan).WorkFileHasEdits());

    // Without a record only a zip can tell that it is cut short.
    const std::string whole = Content(Payload("1.2"));
    Put(Payload("1.2"), whole.substr(0, whole.size() / 3));
    EXPECT_EQ(ann.Revision(Plan, "1.2") == "<no such revision>", GetParam() != 1);
}

TEST_P(StoreModes, ARenamedDocumentKeepsEveryRevisionAndMeetsNoStalePayloads) {
    AddDrafts(Plan, 2);
    // A payload left under the new name would collide once the renamed document reaches 1.4. The
    // rename has to set the whole folder aside, which the check for .old confirms.
    Put(Side("lease.dotx", Concat("1.4_", std::to_string(GetParam()))), "of a deleted document");
    ASSERT_EQ(ann.Open(Plan).Rename(TestRepository::Work("lease.dotx"), true), Success);
    for (const unsigned n : {2U, 3U}) ann.CheckIn("lease.dotx", Pack(Draft(n)));
    ExpectDrafts("lease.dotx", 4);
    // The old name must still give its two revisions after the rename and after the check-ins
    // under the new name.
    ExpectDrafts(Plan, 2);
    EXPECT_TRUE(files::IsFolder(Side("lease.dotx") + ".old"));

    // This rename changes nothing but case. Find matches either spelling, so the name it returns
    // is compared to see that the folder on disk was renamed as well.
    ASSERT_EQ(ann.Open("lease.dotx").Rename(TestRepository::Work("LEASE.dotx"), true), Success);
    EXPECT_EQ(files::Find(repository.Archive(), "lease.dotx,v,f").at(0).name, "LEASE.dotx,v,f");
    ExpectDrafts("LEASE.dotx", 4);
}

TEST_F(BinaryDocuments, NamesBranchesAndDatesFindTheirPayloads) {
    StoreAs("dotx", StoreZippedDelta);
    clock.StopAt(2'000'000'000);
    ann.Add(Plan, "first");
    clock.Advance(std::chrono::hours(24 * 10));
    ann.CheckIn(Plan, "second", {.symbolicName = "Signed"});
    ann.CheckIn(Plan, "third");
    ann.Branch("Review", {std::string(Plan)});
    ann.Switch("Review");
    ann.CheckIn(Plan, "on the branch");

    const std::pair<const char*, const char*> cases[] = {
        {"Signed", "second"},         {"-r1.1", "second"},  {"1", "third"},
        {"1.2.1", "on the branch"},   {"1.2.1.0", "third"}, {"-d2033.05.22", "first"},
        {"1.9", "<no such revision>"}};
    for (const auto& [wanted, content] : cases) EXPECT_EQ(ann.Revision(Plan, wanted), content) << wanted;
}

TEST_F(BinaryDocuments, EachRevisionIsReadInItsOwnMode) {
    // None leaves no payload file, so 1.1 and 1.3 are missing from the names checked at the end,
    // yet ExpectDrafts must read them too.
    const std::vector<BinFilesMode> modes{StoreZippedDelta, None, StoreZippedXmlsDelta, None, StoreZippedDelta};
    for (unsigned n = 0; n < modes.size(); ++n) {
        StoreAs("dotx", modes[n]);
        ann.SaveAndReload();
        n == 0 ? ann.Add(Plan, Pack(Draft(n))) : ann.CheckIn(Plan, Pack(Draft(n)));
    }
    // The type is set to StoreZippedDelta at this point, but this large revision is stored in mode
    // 2, and so is the small one that follows it.
    ann.CheckIn(Plan, std::string(1'050'001, 'x'));
    ann.CheckIn(Plan, "small again");

    ExpectDrafts(Plan, 5);
    for (const char* payload : {"1.0_3", "1.2_4", "1.4_3", "1.5_2", "1.6_2"})
        EXPECT_TRUE(files::Exists(Side(Plan, payload))) << payload;
}

// Whole revisions without a side folder are what stock tools read, and such an archive stays that way whatever the
// type's mode says, until it is converted.
TEST_F(BinaryDocuments, AnArchiveOfWholeRevisionsStaysSoUntilItIsConverted) {
    StoreAs("dotx", None);
    ann.Add(Plan, Pack(Draft(0)));
    StoreAs("dotx", StoreZippedDelta);
    ann.SaveAndReload();
    ann.CheckIn(Plan, Pack(Draft(1)));
    // The type's mode has changed, but the archive decides: no side folder may appear for the
    // second revision.
    EXPECT_FALSE(files::Exists(Side(Plan)));
    // The drafts contain $Id$, and -ko makes co print the keyword as stored; expanding it would
    // change the package's bytes.
    for (const unsigned n : {0U, 1U}) {
        const ProcessResult co = RunProgram(
            {.program = "co", .arguments = {"-q", "-ko", Concat("-p1.", std::to_string(n)), OnHost(Archive(Plan))}});
        EXPECT_TRUE(Unpack(co.output) == Draft(n)) << n;
    }
    ExpectDrafts(Plan, 2);

    ASSERT_TRUE(ann.Open(Plan).ConvertBinMode(StoreZippedDelta));
    // After the conversion new revisions follow the mode too, so 1.2 gets a payload with the
    // suffix 3.
    ann.CheckIn(Plan, Pack(Draft(2)));
    EXPECT_TRUE(files::Exists(Side(Plan, "1.2_3")));
    ExpectDrafts(Plan, 3);
}

}  // namespace
}  // namespace orvane::test
