// Word, spreadsheet and OpenDocument files that LibreOffice made, at three workstations.

#include "platform/Files.h"
#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

class DocumentStories : public ThreeWorkstations, public testing::WithParamInterface<const char*> {
protected:
    std::string Name() const { return Concat("lease.", GetParam()); }
    static const std::string& Version(int version) { return OfficeDocuments::Version(GetParam(), version); }

    /// Ann adds the first version and checks in the second; Joe took the first before that.
    void TwoRevisions(std::string_view mode) {
        Start(mode);
        ann.Write(Name(), Version(0));
        EXPECT_EQ(ann.Do({"add", Name()}), Name() + ": added as 1.0\n");
        Note(Name(), "1.0", Version(0));
        EXPECT_EQ(joe.Do({"checkout", Name()}), Name() + ": checked out 1.0\n");
        EXPECT_TRUE(joe.Read(Name()) == Version(0));
        ann.Do({"lock", Name()});
        CheckIn(ann, Name(), Version(1));
    }
};

TEST_P(DocumentStories, EveryRevisionIsASoundDocumentAndTheHeadComesBackWhole) {
    TwoRevisions("exclusive");
    EXPECT_EQ(StatusOf(ann, Name()), "Archived\t1.1");
    ann.Do({"lock", Name()});
    CheckIn(ann, Name(), Version(2));
    EXPECT_EQ(StockRevisions(Name()), (std::vector<std::string>{"1.2", "1.1", "1.0"}));
    EXPECT_EQ(StockLocker(Name()), "");

    EXPECT_THAT(StatusOf(kim, Name()), "New\t1.2");
    kim.Do({"checkout", Name()});
    EXPECT_TRUE(StockSame(kim.Path(Name()), ann.Path(Name())));
    EXPECT_EQ(StatusOf(kim, Name()), "Archived\t1.2");
    EXPECT_TRUE(Retrieved(kim, Name(), "1.2") == Version(2));
    for (const char* revision : {"1.0", "1.1", "1.2"}) {
        const std::string copy = repository.Path(Concat("sound\\", revision, "\\", Name()));
        Put(copy, Retrieved(joe, Name(), revision));
        EXPECT_TRUE(StockUnzips(copy)) << revision;
    }
    EXPECT_THAT(kim.Do({"log", Name()}), HasSubstr("ann's edit"));
}

TEST_P(DocumentStories, AnOldRevisionIsOutOfDateUntilLockBringsTheHead) {
    TwoRevisions("exclusive");
    EXPECT_EQ(kim.Do({"checkout", "-r", "1.0", Name()}), Name() + ": checked out 1.0\n");
    EXPECT_EQ(StatusOf(kim, Name()), "Updated\t1.1");
    EXPECT_EQ(kim.Do({"lock", Name()}), Name() + ": locked 1.1\n");
    EXPECT_TRUE(kim.Read(Name()) == Retrieved(ann, Name(), "1.1"));
    EXPECT_EQ(kim.Do({"checkin", "-m", "none", Name()}), Name() + ": unchanged\n");
    EXPECT_EQ(StockRevisions(Name()), (std::vector<std::string>{"1.1", "1.0"}));
    EXPECT_EQ(StockLocker(Name()), "");
}

// An older revision is a new zip of the same parts, whose XML may have other line ends.
TEST_P(DocumentStories, EveryRevisionComesBackWithTheSameParts) {
    TwoRevisions("single");
    ann.Do({"lock", Name()});
    CheckIn(ann, Name(), Version(2));
    for (const Desk* desk : {&ann, &joe}) {
        for (int version = 0; version < 3; ++version) {
            const std::string revision = Concat("1.", std::to_string(version));
            const std::string original = repository.Path(Concat("original\\", revision, "\\", Name()));
            const std::string back = repository.Path(Concat("back\\", desk->User(), revision, "\\", Name()));
            Put(original, Version(version));
            Put(back, Retrieved(*desk, Name(), revision));
            const std::map<std::string, std::string> parts = StockParts(original);
            EXPECT_GT(parts.size(), 3U);
            EXPECT_EQ(StockParts(back), parts) << revision << " at " << desk->User();
        }
    }
}

// The copy that Joe left alone has no edits, however much newer Ann's revision is: checkout, lock and merge take it.
TEST_P(DocumentStories, AnUntouchedDocumentStaysUntouchedWhenAnotherChecksIn) {
    TwoRevisions("exclusive");
    EXPECT_EQ(StatusOf(joe, Name()), "Updated\t1.1");
    EXPECT_EQ(joe.Do({"checkout", Name()}), Name() + ": checked out 1.1\n");
    EXPECT_TRUE(joe.Read(Name()) == Version(1));
    EXPECT_EQ(joe.Do({"checkout", "-r", "1.0", Name()}), Name() + ": checked out 1.0\n");
    EXPECT_EQ(StatusOf(joe, Name()), "Updated\t1.1");
    EXPECT_EQ(joe.Do({"lock", Name()}), Name() + ": locked 1.1\n");
    EXPECT_TRUE(joe.Read(Name()) == Version(1));
    EXPECT_EQ(joe.Do({"checkin", "-m", "none", Name()}), Name() + ": unchanged\n");
    EXPECT_EQ(StockRevisions(Name()), (std::vector<std::string>{"1.1", "1.0"}));
}

// The same in concurrent mode, where merge meets the untouched copy.
TEST_P(DocumentStories, AnUntouchedDocumentIsBroughtUpToDateByMerge) {
    TwoRevisions("concurrent");
    EXPECT_EQ(StatusOf(joe, Name()), "Updated\t1.1");
    EXPECT_EQ(joe.Do({"merge", Name()}), Name() + ": checked out 1.1\n");
    EXPECT_TRUE(joe.Read(Name()) == Version(1));
}

// Orvane merges only text: the user merges the head into a document by hand, and is told so by each verb that meets
// the edits, and how the result is then stored.
TEST_P(DocumentStories, EditsToAnOlderRevisionAreMergedByHandAndThenStored) {
    TwoRevisions("concurrent");
    const std::string mine = Version(2);
    joe.Write(Name(), mine);
    EXPECT_EQ(joe.Apart({"status"}), (Said{"Updated; edited\t1.1\t" + Name() + "\n", "", 0}));
    const std::string byHand = Concat("Orvane merges only text, so make the changes of 1.1 here by hand ('orvane "
                                      "checkout -r 1.1 -o OUT ",
                                      Name(), "' takes 1.1 out)");
    const std::string older =
        Concat("orvane: ", Name(), ": has changes, but revision 1.1 is newer than what they were made to; ", byHand,
               " and store the result with 'checkin -f', or discard them with 'checkout -f'\n");
    EXPECT_EQ(joe.Apart({"checkin", "-m", "mine", Name()}), (Said{"", older, 1}));
    EXPECT_EQ(joe.Apart({"checkout", "."}), (Said{"", older, 1}));
    EXPECT_EQ(joe.Apart({"checkout", Name()}), (Said{"", older, 1}));
    const std::string merge = Concat("orvane: ", Name(), ": ", ReplaceAll(byHand, "of 1.1", "of revision 1.1"),
                                     ", then store the result with 'orvane checkin -f ", Name(), "'\n");
    EXPECT_EQ(joe.Apart({"merge", Name()}), (Said{"", merge, 1}));
    EXPECT_TRUE(joe.Read(Name()) == mine);
    EXPECT_EQ(StockRevisions(Name()), (std::vector<std::string>{"1.1", "1.0"}));

    // The merged document: here, what Joe made is all that is to stay.
    EXPECT_EQ(joe.Apart({"checkin", "-f", "-m", "merged", Name()}), (Said{Name() + ": checked in as 1.2\n", "", 0}));
    EXPECT_EQ(StockRevisions(Name()), (std::vector<std::string>{"1.2", "1.1", "1.0"}));
    EXPECT_EQ(StatusOf(joe, Name()), "Archived\t1.2");
    EXPECT_TRUE(joe.Read(Name()) == mine);
    kim.Do({"checkout", Name()});
    EXPECT_TRUE(StockSame(kim.Path(Name()), joe.Path(Name())));
}

// A stored copy cut short is never handed back as good, nor written over anything.
TEST_P(DocumentStories, ADamagedStoredRevisionIsRefusedAndWritesNothing) {
    TwoRevisions("exclusive");
    const std::string stored = Concat(ProjectArchives(), "\\", Name(), ",v,f\\1.1_4");
    const std::string bytes = Content(stored);
    ASSERT_GT(bytes.size(), 100U);
    files::SetReadOnly(stored, false);
    Put(stored, bytes.substr(0, bytes.size() / 3));

    const std::string out = repository.Path("out\\" + Name());
    Put(out, "kept");
    EXPECT_THAT(kim.Refused({"checkout", "-r", "1.1", "-o", OnHost(out), Name()}), HasSubstr("1.1"));
    EXPECT_TRUE(Content(out) == "kept");
    EXPECT_THAT(kim.Refused({"checkout", Name()}), HasSubstr("1.1"));
    EXPECT_FALSE(kim.Has(Name()));
}

INSTANTIATE_TEST_SUITE_P(LibreOffice, DocumentStories, testing::Values("docx", "xlsx", "odt"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace orvane::test
