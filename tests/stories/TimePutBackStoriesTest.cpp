// An edited copy whose time is put back, as a copy restored from a backup or an editor told to keep the time leaves it:
// its time is the one that the last look recorded, yet it is edited, and no verb may take it for an untouched copy.

#include <ctime>
#include <map>

#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "tests/programs/SavedRecords.h"
#include "tests/stories/EachRepository.h"
#include "tests/support/OfficeDocuments.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class TimePutBack : public EachRepository {
protected:
    /// Each document's bytes at ann's first and second revision, and in joe's edit: one of the same length, one
    /// longer, and a document of another draft that LibreOffice wrote.
    struct Texts {
        std::string first, second, edit;
    };

    void SetUp() override {
        EachRepository::SetUp();
        const std::vector<std::string> drafts =
            MadeByLibreOffice("docx", {{"rent 900"}, {"rent 950"}, {"rent 900", "joe's terms"}});
        texts = {{"same.txt", {"alpha\nb\n", "alpha\nbeta\n", "alpha\nc\n"}},
                 {"longer.txt", {"alpha\n", "alpha\nbeta\n", "alpha\njoe's work\n"}},
                 {"offer.docx", {drafts[0], drafts[1], drafts[2]}}};
        // Ann adds them; Joe checks out their first revisions.
        for (const auto& [name, text] : texts) ann.Write(name, text.first);
        ann.Do({"add", "."});
        joe.Do({"checkout", "."});
        EXPECT_EQ(joe.Do({"status"}), Lines("Archived", First()));
    }

    /// Ann locks each document, writes its second text and checks it in as the second revision.
    void AnnRaisesEachToItsSecondRevision() {
        for (const auto& [name, text] : texts) {
            ann.Do({"lock", name});
            ann.Write(name, text.second);
            EXPECT_EQ(ann.Do({"checkin", "-m", "raise", name}), Concat(name, ": checked in as ", Second(), "\n"));
        }
    }

    /// Joe's edit of each, its time put back to the one that the copy had: `touch -r` of a copy kept aside.
    void JoeEditsAndPutsTheTimeBack() {
        for (const auto& [name, text] : texts) {
            const std::time_t kept = files::ModifiedTime(joe.Path(name));
            ASSERT_GT(kept, 0) << name;
            joe.Write(name, text.edit);
            ASSERT_TRUE(files::SetModifiedTime(joe.Path(name), kept)) << name;
        }
    }

    /// One line for each document, in the order of their names, the revision given.
    std::string Lines(std::string_view first, std::string_view revision) const {
        std::string lines;
        for (const auto& [name, text] : texts) lines += Concat(first, "\t", revision, "\t", name, "\n");
        return lines;
    }

    /// What every verb that would write over an edited copy of an older revision says of it.
    std::string Older(std::string_view name) const {
        const std::string head = Second();
        const std::string how = name.ends_with(".docx")
                                    ? Concat("Orvane merges only text, so make the changes of ", head,
                                             " here by hand ('orvane checkout -r ", head, " -o OUT ", name, "' takes ",
                                             head, " out) and store the result with 'checkin -f'")
                                    : Concat("merge them into it with 'orvane merge ", name, "'");
        return Concat("orvane: ", name, ": has changes, but revision ", head, " is newer than what they were made to; ",
                      how, ", or discard them with 'checkout -f'\n");
    }

    void ExpectJoesEditsKeptAndAnnsRevisionsAlone() {
        for (const auto& [name, text] : texts) {
            EXPECT_TRUE(joe.Read(name) == text.edit) << name;
            const std::string log = StockRlog(name);
            EXPECT_THAT(log, HasSubstr("revision " + Second() + "\n")) << name;
            EXPECT_THAT(log, Not(HasSubstr("revision " + GetNextRev(Second()) + "\n"))) << name;
        }
    }

    std::map<std::string, Texts> texts;
};

// Joe's status had recorded his copies as untouched copies of the revision before ann's; his edits keep that time.
TEST_P(TimePutBack, AnEditedCopyOfAnOlderRevisionIsEditedAndNoVerbWritesOverIt) {
    AnnRaisesEachToItsSecondRevision();
    EXPECT_EQ(joe.Do({"status"}), Lines("Updated", Second()));

    JoeEditsAndPutsTheTimeBack();
    EXPECT_EQ(joe.Do({"status"}), Lines("Updated; edited", Second()));
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(joe.Do({"status", name}), Concat("Updated; edited\t", Second(), "\t", name, "\n"));
        EXPECT_EQ(joe.Refused({"lock", name}), Older(name));
        EXPECT_EQ(joe.Refused({"checkout", name}), Older(name));
    }
    const ProcessResult folder = joe.Run({"checkout", "."});
    EXPECT_EQ(folder.output, "");
    std::string refusals;
    for (const auto& [name, text] : texts) refusals += Older(name);
    EXPECT_EQ(folder.errors, refusals);
    EXPECT_EQ(folder.status, 1);
    ExpectJoesEditsKeptAndAnnsRevisionsAlone();
    EXPECT_EQ(joe.Do({"status"}), Lines("Updated; edited", Second()));
}

// Of the head, such a copy is an edit of the head: the status says so, and a check-out does not write over it.
TEST_P(TimePutBack, AnEditedCopyOfTheHeadIsModified) {
    JoeEditsAndPutsTheTimeBack();
    EXPECT_EQ(joe.Do({"status"}), Lines("Modified (Unlocked)", First()));
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(joe.Refused({"checkout", name}),
                  Concat("orvane: ", name, ": has changes that are not checked in; -f discards them\n"));
        EXPECT_EQ(joe.Do({"lock", name}), Concat(name, ": locked ", First(), "\n"));
        EXPECT_TRUE(joe.Read(name) == text.edit) << name;
    }
    EXPECT_EQ(joe.Do({"status"}), Lines("Modified", First()));
}

// A merge takes ann's revision into joe's edit, as the refusals advise: his lines stay, beside hers where they meet.
TEST_P(TimePutBack, AMergeOfAnEditedCopyOfAnOlderRevisionKeepsTheEdit) {
    AnnRaisesEachToItsSecondRevision();
    EXPECT_EQ(joe.Do({"status"}), Lines("Updated", Second()));
    JoeEditsAndPutsTheTimeBack();
    for (const std::string name : {"longer.txt", "same.txt"}) {
        const Texts& text = texts.at(name);
        EXPECT_EQ(joe.Refused({"merge", name}), Concat("orvane: ", name, ": merged ", Second(),
                                                       " with conflicts; resolve those marked in the file\n"));
        const std::string merged = joe.Read(name);
        EXPECT_THAT(merged, HasSubstr(text.edit.substr(text.edit.find('\n') + 1))) << name;
        EXPECT_THAT(merged, HasSubstr("beta\n")) << name;
        EXPECT_THAT(merged, HasSubstr("<<<<<<< ")) << name;
        EXPECT_THAT(StockRlog(name), Not(HasSubstr("revision " + GetNextRev(Second()) + "\n"))) << name;
    }
}

// A check-in stores such an edit as a new revision, which ann then checks out.
TEST_P(TimePutBack, ACheckInOfAnEditedCopyOfTheHeadStoresTheEdit) {
    JoeEditsAndPutsTheTimeBack();
    EXPECT_EQ(joe.Do({"status"}), Lines("Modified (Unlocked)", First()));
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(joe.Do({"checkin", "-m", "joe's terms", name}), Concat(name, ": checked in as ", Second(), "\n"));
        EXPECT_THAT(StockRlog(name), HasSubstr(Concat("revision ", Second(), "\n")));
        EXPECT_TRUE(joe.Read(name) == text.edit) << name;
    }
    EXPECT_EQ(joe.Do({"status"}), Lines("Archived", Second()));
    EXPECT_EQ(ann.Do({"status"}), Lines("Updated", Second()));
    ann.Do({"checkout", "."});
    for (const auto& [name, text] : texts) EXPECT_TRUE(ann.Read(name) == text.edit) << name;
}

// The system starts again after such an edit, before any look at the copies: whatever saved the records then may
// have been cut short by a power cut, yet an edit made since is an edit.
TEST_P(TimePutBack, AnEditedCopyOfTheHeadStaysAnEditAcrossARestart) {
    JoeEditsAndPutsTheTimeBack();
    SavedBeforeARestart(sandbox, joe.User());
    EXPECT_EQ(joe.Do({"status"}), Lines("Modified (Unlocked)", First()));
    for (const auto& [name, text] : texts) EXPECT_TRUE(joe.Read(name) == text.edit) << name;
    EXPECT_EQ(joe.Do({"status"}), Lines("Modified (Unlocked)", First()));
}

// What a power cut left of the copies that a check-out wrote is not an edit: nothing wrote them since their records
// were saved, so they are made again from the archive.
TEST_P(TimePutBack, CopiesThatAPowerCutCutShortAreMadeAgain) {
    for (const auto& [name, text] : texts) {
        const std::time_t kept = files::ModifiedTime(joe.Path(name));
        joe.Write(name, text.first.substr(0, text.first.size() / 2));
        ASSERT_TRUE(files::SetModifiedTime(joe.Path(name), kept)) << name;
        ASSERT_TRUE(files::SetReadOnly(joe.Path(name), true)) << name;
    }
    SavedBeforeARestart(sandbox, joe.User());
    for (const auto& [name, text] : texts) RecordAsAPowerCutLeftIt(sandbox, joe.User(), joe.Path(name));
    EXPECT_EQ(joe.Do({"status"}), Lines("Archived", First()));
    for (const auto& [name, text] : texts) EXPECT_TRUE(joe.Read(name) == text.first) << name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TimePutBack,
                         testing::Values(RepositoryKind::Local, RepositoryKind::Cvs, RepositoryKind::CvsServer,
                                         RepositoryKind::Ftp),
                         EachRepository::NameOf);

}  // namespace
}  // namespace orvane::test
