// An archive in the shared repository is cut in half, and its time kept, as bit rot, `cp -p` or `rsync -t` leave it.
// Every verb that reads it names the archive and the damage, and fails; the stock tools' own words stay out. So is the
// stored copy of a binary document's revision, beside its archive.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/stories/EachRepository.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/OfficeDocuments.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

std::string Terms(std::string_view tail) {
    std::string text;
    for (int clause = 0; clause < 2000; ++clause) text += Concat("clause ", std::to_string(clause), "\n");
    return text + std::string(tail);
}

class DamagedArchives : public ThreeWorkstations, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Start(GetParam()); }

    /// Writes `bytes` over the archive and gives it back the time that it had, as `touch -r` does from a copy.
    void Replace(std::string_view name, std::string_view bytes) const {
        const std::string archive = Archive(name);
        const std::string kept = repository.HostPath("kept,v");
        fs::remove(kept);
        ASSERT_TRUE(RunProgram({.program = "cp", .arguments = {"-p", archive, kept}}).Succeeded());
        fs::permissions(archive, fs::perms::owner_write, fs::perm_options::add);
        std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
        fs::permissions(archive, fs::perms::owner_write, fs::perm_options::remove);
        ASSERT_TRUE(RunProgram({.program = "touch", .arguments = {"-r", kept, archive}}).Succeeded());
    }
    std::string Bytes(std::string_view name) const { return HostBytes(Archive(name)); }
    static std::string HostBytes(const std::string& path) {
        std::ifstream stream(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), {}};
    }

    /// Ann's plan.txt at 1.1, its archive an hour old, so that its time is proof to the records of Ann's status and
    /// of Joe's check-out that the archive is as they read it. Gives the archive's bytes.
    std::string SeenByAnnAndJoe() {
        ann.Write("plan.txt", Terms(""));
        ann.Do({"add", "plan.txt"});
        CheckIn(ann, "plan.txt", Terms("rent 950\n"));
        fs::last_write_time(Archive("plan.txt"), fs::file_time_type::clock::now() - std::chrono::hours(1));
        EXPECT_EQ(StatusOf(ann, "plan.txt"), "Archived\t1.1");
        joe.Do({"checkout", "plan.txt"});
        EXPECT_EQ(StatusOf(joe, "plan.txt"), "Archived\t1.1");
        return Bytes("plan.txt");
    }
    /// The same, and then the archive is cut in half with its time kept. Gives the archive's whole bytes.
    std::string CutInHalfOnceAnnAndJoeHaveSeenIt() {
        std::string whole = SeenByAnnAndJoe();
        Replace("plan.txt", whole.substr(0, whole.size() / 2));
        return whole;
    }
    /// What every verb that reads the cut archive says.
    std::string Damaged() const {
        return Concat("orvane: plan.txt: its archive ", Archive("plan.txt"),
                      " cannot be read: damaged archive: it ends inside a string\n");
    }
};

TEST_P(DamagedArchives, AnArchiveCutInHalfWithItsTimeKeptIsNamedByEveryVerbThatReadsIt) {
    const std::string whole = CutInHalfOnceAnnAndJoeHaveSeenIt();
    const std::string damaged = Damaged();
    const struct Case {
        const Desk& desk;
        std::vector<std::string> words;
        Said said;
    } cases[] = {
        // The first look of each at the archive since it was cut: Ann's and Joe's records vouch for its time, and
        // Joe's copy is the head as the record knows it.
        {ann, {"status", "plan.txt"}, {"Unknown\t\tplan.txt\n", damaged, 1}},
        {joe, {"checkout", "plan.txt"}, {"", damaged, 1}},
        {kim, {"checkout", "plan.txt"}, {"", damaged, 1}},
        // Looks that come after.
        {ann, {"diff", "plan.txt"}, {"", damaged, 2}},
        {joe, {"checkout", "-r", "1.0", "-o", "old.txt", "plan.txt"}, {"", damaged, 1}},
        {joe, {"lock", "plan.txt"}, {"", damaged, 1}},
        {joe, {"log", "plan.txt"}, {"", damaged, 1}},
        {ann, {"checkout", "-l", "plan.txt"}, {"", damaged, 1}},
        {kim, {"status", "plan.txt"}, {"Unknown\t\tplan.txt\n", damaged, 1}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.desk.Apart(each.words), each.said)
            << each.desk.User() << " " << testing::PrintToString(each.words);
    }
    EXPECT_FALSE(joe.Has("old.txt"));
    EXPECT_EQ(StockLocker("plan.txt"), "") << "a damaged archive was written on";

    // The same archive with a new time is read afresh, and said so just the same.
    fs::last_write_time(Archive("plan.txt"), fs::file_time_type::clock::now());
    EXPECT_EQ(ann.Apart({"status", "plan.txt"}), (Said{"Unknown\t\tplan.txt\n", damaged, 1}));
    EXPECT_EQ(ann.Apart({"diff", "plan.txt"}), (Said{"", damaged, 2}));

    // Put back whole from a backup, with the time it had then, it serves again.
    Replace("plan.txt", whole);
    EXPECT_EQ(joe.Apart({"checkout", "plan.txt"}), (Said{"plan.txt: checked out 1.1\n", "", 0}));
    EXPECT_EQ(ann.Apart({"lock", "plan.txt"}), (Said{"plan.txt: locked 1.1\n", "", 0}));
}

// Bytes written over the archive in place, as many as it had, with its time put back: neither its time nor its size
// tells, but the file itself changed, and the first look of each names the damage.
TEST_P(DamagedArchives, AnArchiveOverwrittenInPlaceWithBytesOfItsLengthAndItsTimeKeptIsNamed) {
    const std::string whole = SeenByAnnAndJoe();
    std::string overwritten = whole;
    std::fill(overwritten.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2), overwritten.end(), ' ');
    Replace("plan.txt", overwritten);
    ASSERT_EQ(Bytes("plan.txt").size(), whole.size());

    const std::string damaged = Concat("orvane: plan.txt: its archive ", Archive("plan.txt"),
                                       " cannot be read: damaged archive: it ends inside a string\n");
    EXPECT_EQ(ann.Apart({"status", "plan.txt"}), (Said{"Unknown\t\tplan.txt\n", damaged, 1}));
    EXPECT_EQ(joe.Apart({"checkout", "plan.txt"}), (Said{"", damaged, 1}));
    EXPECT_EQ(joe.Apart({"status"}), (Said{"Unknown\t\tplan.txt\n", damaged, 1}));

    // Put back whole with its time, it serves again.
    Replace("plan.txt", whole);
    EXPECT_EQ(ann.Apart({"status", "plan.txt"}), (Said{"Archived\t1.1\tplan.txt\n", "", 0}));
    EXPECT_EQ(joe.Apart({"checkout", "plan.txt"}), (Said{"plan.txt: checked out 1.1\n", "", 0}));
}

// A cut that falls inside a word, such as "strict", is a cut all the same, and no word that nobody knows.
TEST_P(DamagedArchives, AnArchiveCutInsideAWordIsToldAsCut) {
    const std::string whole = SeenByAnnAndJoe();
    Replace("plan.txt", whole.substr(0, whole.find("strict") + 4));
    const std::string damaged = Concat("orvane: plan.txt: its archive ", Archive("plan.txt"),
                                       " cannot be read: damaged archive: it ends inside a phrase\n");
    EXPECT_EQ(ann.Apart({"status", "plan.txt"}), (Said{"Unknown\t\tplan.txt\n", damaged, 1}));
    EXPECT_EQ(joe.Apart({"lock", "plan.txt"}), (Said{"", damaged, 1}));
}

TEST_P(DamagedArchives, AnArchiveThatTheStockProgramCannotParseIsNamedInOurWords) {
    ann.Write("notes.txt", "notes\n");
    ann.Do({"add", "notes.txt"});
    Replace("notes.txt", "head 1.0;\naccess;\nsymbols;\nlocks; strict;\nbogus!!\n");
    const Said said = ann.Apart({"lock", "notes.txt"});
    EXPECT_EQ(said.status, 1) << said;
    EXPECT_THAT(said.err, testing::StartsWith(Concat("orvane: notes.txt: its archive ", Archive("notes.txt"),
                                                     " cannot be read: damaged archive: ")));
    EXPECT_THAT(said.err, testing::Not(testing::HasSubstr("frob")));
    EXPECT_THAT(said.err, testing::Not(testing::HasSubstr("aborted")));
}

TEST_P(DamagedArchives, AnArchiveThatTheStockProgramRefusesIsRefusedBeforeAnybodyEditsUnderALock) {
    ann.Write("q.txt", "q\n");
    ann.Do({"add", "q.txt"});
    joe.Do({"checkout", "q.txt"});
    const std::string whole = Bytes("q.txt");
    const struct Case {
        const char* good;
        const char* bad;
        const char* problem;
    } cases[] = {
        {"access;", "acces;", "the access list is missing"},
        {"comment", "coment", "the phrase \"coment\" is unknown"},
    };
    for (const auto& [good, bad, problem] : cases) {
        SCOPED_TRACE(bad);
        Replace("q.txt", ReplaceAll(whole, good, bad));
        ASSERT_FALSE(RunProgram({.program = "rlog", .arguments = {Archive("q.txt")}}).Succeeded());
        const std::string damaged = Concat("orvane: q.txt: its archive ", Archive("q.txt"),
                                           " cannot be read: damaged archive: ", problem, "\n");
        EXPECT_EQ(joe.Apart({"lock", "q.txt"}), (Said{"", damaged, 1}));
        EXPECT_EQ(joe.Apart({"status", "q.txt"}), (Said{"Unknown\t\tq.txt\n", damaged, 1}));
        EXPECT_EQ(ann.Apart({"checkout", "-l", "q.txt"}), (Said{"", damaged, 1}));
        EXPECT_EQ(Bytes("q.txt"), ReplaceAll(whole, good, bad)) << "a damaged archive was written on";
    }
    Replace("q.txt", whole);
    EXPECT_EQ(joe.Apart({"lock", "q.txt"}), (Said{"q.txt: locked 1.0\n", "", 0}));
}

TEST_P(DamagedArchives, AnArchivePutBackWholeWithTheTimeItHadWhenCutServesTheWorkstationThatSawItDamaged) {
    const std::string whole = CutInHalfOnceAnnAndJoeHaveSeenIt();
    const std::string damaged = Damaged();
    EXPECT_EQ(joe.Apart({"lock", "plan.txt"}), (Said{"", damaged, 1}));
    EXPECT_EQ(joe.Apart({"status", "plan.txt"}), (Said{"Unknown\t\tplan.txt\n", damaged, 1}));

    Replace("plan.txt", whole);
    EXPECT_EQ(joe.Apart({"status", "plan.txt"}), (Said{"Archived\t1.1\tplan.txt\n", "", 0}));
    EXPECT_EQ(joe.Apart({"checkout", "-r", "1.0", "-o", "old.txt", "plan.txt"}).status, 0);
    EXPECT_TRUE(joe.Read("old.txt") == Terms("")) << "revision 1.0 came back otherwise";
    EXPECT_EQ(joe.Apart({"log", "plan.txt"}).status, 0);
    EXPECT_EQ(joe.Apart({"lock", "plan.txt"}), (Said{"plan.txt: locked 1.1\n", "", 0}));
}

TEST_P(DamagedArchives, ABinaryWhoseStoredHeadIsDamagedIsToldByStatusAndOnceByCheckOutWithTheStoredCopy) {
    const std::string lease = MadeByLibreOffice("docx", {{"rent 900"}}).at(0);
    const struct Case {
        const char* name;
        std::string whole;
        const char* copy;  ///< Its mode's name in the side folder.
        std::string damaged;
    } cases[] = {
        {"seal.png", RandomBytes(3000, 1), "1.0_1", "junk\n"},
        {"data.bin", RandomBytes(200000, 2), "1.0_2", RandomBytes(200000, 2).substr(0, 9000)},
        {"lease.docx", lease, "1.0_4", lease.substr(0, lease.size() / 3)},
    };
    for (const Case& each : cases) {
        ann.Write(each.name, each.whole);
        ann.Do({"add", each.name});
        const std::string copy = Concat(Archive(each.name), ",f/", each.copy);
        const std::string kept = HostBytes(copy);
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << each.damaged;

        const std::string why = Concat("revision 1.0 cannot be read back whole: its stored copy '", copy, "' is ");
        const std::string status = Concat("orvane: ", each.name, ": its head ", why, "damaged\n");
        // Unknown, as a damaged archive is, with or without a copy here.
        const std::string unknown = Concat("Unknown\t1.0\t", each.name, "\n");
        EXPECT_EQ(joe.Apart({"status", each.name}), (Said{unknown, status, 1}));
        EXPECT_EQ(ann.Apart({"status", each.name}), (Said{unknown, status, 1}));
        EXPECT_EQ(joe.Apart({"checkout", each.name}),
                  (Said{"", Concat("orvane: ", each.name, ": cannot be retrieved: ", why, "damaged\n"), 1}));
        EXPECT_FALSE(joe.Has(each.name));

        ASSERT_TRUE(fs::remove(copy));
        EXPECT_EQ(kim.Apart({"status", each.name}),
                  (Said{unknown, Concat("orvane: ", each.name, ": its head ", why, "missing\n"), 1}));
        EXPECT_EQ(
            kim.Apart({"checkout", "-r", "1.0", "-o", "old", each.name}),
            (Said{"", Concat("orvane: ", each.name, ": cannot retrieve revision 1.0 into old: ", why, "missing\n"),
                  1}));

        // Put back whole, it serves again.
        std::ofstream(copy, std::ios::binary) << kept;
        EXPECT_EQ(joe.Apart({"checkout", each.name}), (Said{Concat(each.name, ": checked out 1.0\n"), "", 0}));
        EXPECT_TRUE(joe.Read(each.name) == each.whole) << each.name;
        EXPECT_EQ(joe.Apart({"status", each.name}), (Said{Concat("Archived\t1.0\t", each.name, "\n"), "", 0}));
    }
}

// Bit rot, or a tool that writes into the file, leaves a stored copy of its own length, and may keep its time.
INSTANTIATE_TEST_SUITE_P(Modes, DamagedArchives, testing::Values("exclusive", "single", "concurrent"));

/// The same on a branch, and on each kind of repository: on the server, the archive is cut in half.
class DamagedArchivesOfEachKind : public EachRepository {
protected:
    Said Apart(const Person& person, const Person::Words& words) const {
        ProcessResult result = person.Run(words);
        return {std::move(result.output), std::move(result.errors), result.status};
    }
    /// Writes over the stored archive and gives back its bytes as they were.
    std::string Cut(std::string_view name) const {
        const std::string stored = StoredArchive(name);
        std::ifstream stream(stored, std::ios::binary);
        std::string whole{std::istreambuf_iterator<char>(stream), {}};
        fs::permissions(stored, fs::perms::owner_write, fs::perm_options::add);
        std::ofstream(stored, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
        return whole;
    }
    /// Leaves the stored archive without a byte, and gives back its bytes as they were.
    std::string Emptied(std::string_view name) const {
        std::string stored = StoredArchive(name);
        // A folder repository has it beside the others.
        if (stored.empty()) stored = fs::path(StoredArchive("first.txt")).replace_filename(Concat(name, ",v"));
        std::string whole;
        if (fs::exists(stored)) {
            std::ifstream stream(stored, std::ios::binary);
            whole.assign(std::istreambuf_iterator<char>(stream), {});
            fs::permissions(stored, fs::perms::owner_write, fs::perm_options::add);
        }
        std::ofstream(stored, std::ios::binary | std::ios::trunc);
        return whole;
    }
    /// Why an empty archive cannot be read.
    std::string Empty() const {
        switch (GetParam()) {
        case RepositoryKind::Local: return "damaged archive: it is empty";
        case RepositoryKind::Cvs:
        case RepositoryKind::CvsServer: return "it is empty";
        case RepositoryKind::Ftp: return "its head revision cannot be read from it";
        }
        return {};
    }
    /// The archive's bytes as the repository holds them, unpacked where the FTP server keeps it packed.
    std::string StoredBytes(std::string_view name) const {
        if (GetParam() == RepositoryKind::Ftp) {
            return RunProgram({.program = "gunzip", .arguments = {"-cS", ".ORV", StoredArchive(name)}}).output;
        }
        std::ifstream stream(StoredArchive(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), {}};
    }
    void Store(std::string_view name, std::string_view bytes) const {
        const std::string stored = StoredArchive(name);
        fs::permissions(stored, fs::perms::owner_write, fs::perm_options::add);
        if (GetParam() == RepositoryKind::Ftp) {
            const ProcessResult packed =
                RunProgram({.program = "gzip", .arguments = {"-cn"}, .input = std::string(bytes)});
            ASSERT_TRUE(packed.Succeeded());
            std::ofstream(stored, std::ios::binary | std::ios::trunc) << packed.output;
        } else {
            std::ofstream(stored, std::ios::binary | std::ios::trunc) << bytes;
        }
    }
    void PutBack(std::string_view name, std::string_view whole) const {
        std::ofstream(StoredArchive(name), std::ios::binary | std::ios::trunc) << whole;
    }
    /// How a verb names the damaged archive, as the server knows it.
    std::string Damaged(std::string_view name, std::string_view why) const {
        return Concat("orvane: ", name, ": its archive ", ShownArchive(name), " cannot be read: ", why, "\n");
    }
    std::string ShownArchive(std::string_view name) const {
        switch (GetParam()) {
        case RepositoryKind::Local: return StoredArchive(name);
        case RepositoryKind::Cvs: return StoredArchive(name);
        case RepositoryKind::CvsServer: return Concat(StoredArchive(name), " on the CVS server ", CvsHost());
        case RepositoryKind::Ftp: return Concat("/docs/", name, ".ORV on the FTP server ", FtpHost());
        }
        return {};
    }
};

TEST_P(DamagedArchivesOfEachKind, OnABranchADamagedArchiveIsNamedAndNotTakenForOneThatIsNotThere) {
    for (const char* name : {"a.txt", "b.txt"}) {
        ann.Write(name, Concat(name, "\n"));
        ann.Do({"add", name});
    }
    EXPECT_EQ(ann.Do({"branch", "Draft"}), "created branch Draft\n");
    const std::string whole = Cut("b.txt");
    const std::string damaged =
        Damaged("b.txt", GetParam() == RepositoryKind::Ftp ? "its head revision cannot be read from it"
                         : OnCvs()                         ? "EOF in value"
                                                           : "damaged archive: it ends inside a phrase");
    // CVS makes a branch's first revision when something is checked in on it.
    const std::string onBranch = OnCvs() ? First() : "1.0.1.0";
    // On the trunk the others keep their status.
    EXPECT_EQ(Apart(ann, {"status"}), (Said{Concat("Archived\t", First(), "\ta.txt\nUnknown\t\tb.txt\n"), damaged, 1}));

    EXPECT_EQ(Apart(ann, {"switch", "Draft"}), (Said{"on branch Draft\n", damaged, 1}));
    EXPECT_EQ(Apart(ann, {"status"}), (Said{"Archived\t" + onBranch + "\ta.txt\nUnknown\t\tb.txt\n", damaged, 1}));
    EXPECT_EQ(Apart(ann, {"status", "b.txt"}), (Said{"Unknown\t\tb.txt\n", damaged, 1}));
    for (const Person::Words& words : {Person::Words{"lock", "b.txt"},
                                       {"log", "b.txt"},
                                       {"checkout", "b.txt"},
                                       {"add", "b.txt"},
                                       {"remove", "b.txt"}}) {
        EXPECT_EQ(Apart(ann, words), (Said{"", damaged, 1})) << words.front();
    }
    // Joe has no copy of it, and is told all the same.
    EXPECT_EQ(Apart(joe, {"switch", "Draft"}), (Said{"on branch Draft\n", damaged, 1}));
    EXPECT_EQ(Apart(joe, {"status"}), (Said{"Archived\t" + onBranch + "\ta.txt\nUnknown\t\tb.txt\n", damaged, 1}));
    EXPECT_EQ(Apart(joe, {"checkout", "b.txt"}), (Said{"", damaged, 1}));
    EXPECT_EQ(Apart(ann, {"switch", "trunk"}), (Said{"on the trunk\n", damaged, 1}));
    EXPECT_EQ(Apart(ann, {"switch", "Draft"}), (Said{"on branch Draft\n", damaged, 1}));

    // A document that has no revision on the branch is still just that.
    PutBack("b.txt", whole);
    EXPECT_EQ(Apart(ann, {"status", "b.txt"}), (Said{"Archived\t" + onBranch + "\tb.txt\n", "", 0}));
    ann.Write("c.txt", "c\n");
    EXPECT_EQ(Apart(ann, {"status", "c.txt"}), (Said{"Not In Archive\t\tc.txt\n", "", 0}));
}

// A crash or a full disk on the server leaves an archive of no bytes at all. The stock program gives up every
// command on the folder at such a one, even a listing of the archives' names; the others are still read.
TEST_P(DamagedArchivesOfEachKind, AnArchiveLeftEmptyHidesNoOtherDocumentOfItsFolder) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        ann.Write(name, Concat(name, "\n"));
        ann.Do({"add", name});
    }
    const std::string whole = Emptied("b.txt");
    const std::string damaged = Damaged("b.txt", Empty());
    const std::string listed =
        Concat("Archived\t", First(), "\ta.txt\nUnknown\t\tb.txt\nArchived\t", First(), "\tc.txt\n");
    EXPECT_EQ(Apart(ann, {"status"}), (Said{listed, damaged, 1}));
    EXPECT_EQ(Apart(ann, {"status", "c.txt"}), (Said{Concat("Archived\t", First(), "\tc.txt\n"), "", 0}));
    EXPECT_EQ(Apart(ann, {"lock", "a.txt"}), (Said{Concat("a.txt: locked ", First(), "\n"), "", 0}));
    EXPECT_EQ(Apart(ann, {"lock", "c.txt"}), (Said{Concat("c.txt: locked ", First(), "\n"), "", 0}));
    EXPECT_EQ(Apart(ann, {"lock", "b.txt"}), (Said{"", damaged, 1}));
    EXPECT_EQ(Apart(ann, {"status", "b.txt"}), (Said{"Unknown\t\tb.txt\n", damaged, 1}));
    // Joe has no copies, and is told of each.
    EXPECT_EQ(Apart(joe, {"status"}),
              (Said{Concat("New; Blocked by ann\t", First(), "\ta.txt\nUnknown\t\tb.txt\nNew; Blocked by ann\t",
                           First(), "\tc.txt\n"),
                    damaged, 1}));
    EXPECT_EQ(Apart(joe, {"checkout", "b.txt"}), (Said{"", damaged, 1}));
    EXPECT_EQ(Apart(joe, {"checkout", "c.txt"}), (Said{Concat("c.txt: checked out ", First(), "\n"), "", 0}));

    PutBack("b.txt", whole);
    EXPECT_EQ(Apart(joe, {"checkout", "b.txt"}), (Said{Concat("b.txt: checked out ", First(), "\n"), "", 0}));
}

// Bytes that are no archive at all: the stock cvs passes over such a one with a word, and reads the others.
TEST_P(DamagedArchivesOfEachKind, AFileThatIsNoArchiveIsNamedAndNotTakenForOneThatIsNotThere) {
    for (const char* name : {"a.txt", "b.txt"}) {
        ann.Write(name, Concat(name, "\n"));
        ann.Do({"add", name});
    }
    const std::string whole = StoredBytes("b.txt");
    Store("b.txt", "junk;\n");
    const std::string damaged =
        Damaged("b.txt", OnCvs()                             ? "it is not an RCS archive"
                         : GetParam() == RepositoryKind::Ftp ? "its head revision cannot be read from it"
                                                             : "damaged archive: it does not begin with \"head\"");
    EXPECT_EQ(Apart(ann, {"status"}), (Said{Concat("Archived\t", First(), "\ta.txt\nUnknown\t\tb.txt\n"), damaged, 1}));
    EXPECT_EQ(Apart(joe, {"status"}), (Said{Concat("New\t", First(), "\ta.txt\nUnknown\t\tb.txt\n"), damaged, 1}));
    for (const Person::Words& words : {Person::Words{"lock", "b.txt"}, {"add", "b.txt"}, {"checkout", "b.txt"}}) {
        EXPECT_EQ(Apart(ann, words), (Said{"", damaged, 1})) << words.front();
    }
    EXPECT_EQ(StoredBytes("b.txt"), "junk;\n");
    Store("b.txt", whole);
    EXPECT_EQ(Apart(ann, {"lock", "b.txt"}), (Said{Concat("b.txt: locked ", First(), "\n"), "", 0}));
}

// The same before the first check-in: the archive that a crash left empty is the only one there.
TEST_P(DamagedArchivesOfEachKind, AnArchiveLeftEmptyBeforeAnyOtherIsNamedAndTheNewDocumentBesideItIsAdded) {
    ann.Write("a.txt", "a\n");
    ann.Write("b.txt", "b\n");
    ann.Write("first.txt", "first\n");
    ann.Do({"add", "first.txt"});
    Emptied("b.txt");
    const std::string damaged = Damaged("b.txt", Empty());
    EXPECT_EQ(
        Apart(ann, {"status"}),
        (Said{Concat("Not In Archive\t\ta.txt\nUnknown\t\tb.txt\nArchived\t", First(), "\tfirst.txt\n"), damaged, 1}));
    EXPECT_EQ(Apart(ann, {"add", "a.txt", "b.txt"}), (Said{Concat("a.txt: added as ", First(), "\n"), damaged, 1}));
    EXPECT_EQ(Apart(ann, {"status", "a.txt"}), (Said{Concat("Archived\t", First(), "\ta.txt\n"), "", 0}));
}

// Another tool may give an archive phrases of its own. The stock cvs reads such an archive and keeps them at each
// commit; the stock rcs refuses it, and so cannot change it. Each kind of repository reads it as its stock program
// does: on CVS the document serves as any other and the phrases stay, elsewhere it is named, and nothing is written.
TEST_P(DamagedArchivesOfEachKind, AnArchiveWithPhrasesOfAnotherToolIsReadAsItsStockProgramReadsIt) {
    ann.Write("a.txt", "a\n");
    ann.Do({"add", "a.txt"});
    std::string foreign = StoredBytes("a.txt");
    const auto insert = [&](std::string_view before, std::string_view phrase) {
        const std::size_t at = foreign.find(before);
        ASSERT_NE(at, std::string::npos) << before;
        foreign.insert(at, phrase);
    };
    insert("\n\n\n", "\nowner\tann;");
    insert("\ndesc\n", "\nkopt\tkv;");
    insert("text\n@", "deltatype\ttext;\n");
    Store("a.txt", foreign);
    if (!OnCvs()) {
        const std::string damaged =
            Damaged("a.txt", GetParam() == RepositoryKind::Ftp ? "its head revision cannot be read from it"
                                                               : "damaged archive: the phrase \"owner\" is unknown");
        EXPECT_EQ(Apart(joe, {"status", "a.txt"}), (Said{"Unknown\t\ta.txt\n", damaged, 1}));
        EXPECT_EQ(Apart(joe, {"checkout", "-l", "a.txt"}), (Said{"", damaged, 1}));
        EXPECT_EQ(Apart(ann, {"lock", "a.txt"}), (Said{"", damaged, 1}));
        EXPECT_EQ(StoredBytes("a.txt"), foreign) << "an archive that its stock program refuses was written on";
        return;
    }
    EXPECT_EQ(Apart(joe, {"status", "a.txt"}), (Said{"New\t1.1\ta.txt\n", "", 0}));
    EXPECT_EQ(Apart(joe, {"checkout", "-l", "a.txt"}), (Said{"a.txt: checked out 1.1, locked\n", "", 0}));
    joe.Write("a.txt", "a\nb\n");
    EXPECT_EQ(Apart(joe, {"checkin", "-m", "b", "a.txt"}), (Said{"a.txt: checked in as 1.2\n", "", 0}));
    EXPECT_EQ(Apart(ann, {"checkout", "a.txt"}), (Said{"a.txt: checked out 1.2\n", "", 0}));
    EXPECT_EQ(ann.Read("a.txt"), "a\nb\n");
    const std::string kept = StoredBytes("a.txt");
    for (const char* phrase : {"owner\tann;", "kopt\tkv;", "deltatype\ttext;"}) {
        EXPECT_THAT(kept, testing::HasSubstr(phrase)) << "the stock program keeps what it does not know";
    }
}

/// Where no lock is asked of the server, so that a folder's status asks nothing of each archive but its listing.
class DamagedArchivesWithoutLocks : public DamagedArchivesOfEachKind {
protected:
    const char* Mode() const override { return "concurrent"; }
};

// A crash, a full disk or a copy with `cp -p` leaves the archive cut or empty with the time that it had.
TEST_P(DamagedArchivesWithoutLocks, AnArchiveCutOrEmptiedWithItsTimeKeptIsNamedInTheFolderStatus) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        ann.Write(name, Concat(name, "\n"));
        ann.Do({"add", name});
    }
    const std::string whole =
        Concat("Archived\t", First(), "\ta.txt\nArchived\t", First(), "\tb.txt\nArchived\t", First(), "\tc.txt\n");
    EXPECT_EQ(Apart(ann, {"status"}), (Said{whole, "", 0}));
    const std::string cut = GetParam() == RepositoryKind::Ftp ? "its head revision cannot be read from it"
                            : OnCvs()                         ? "EOF while looking for value"
                                                              : "damaged archive: it ends inside a phrase";
    const std::string listed =
        Concat("Archived\t", First(), "\ta.txt\nUnknown\t\tb.txt\nArchived\t", First(), "\tc.txt\n");
    for (const bool emptied : {true, false}) {
        SCOPED_TRACE(emptied ? "emptied" : "cut");
        const std::string stored = StoredArchive("b.txt");
        const fs::file_time_type time = fs::last_write_time(stored);
        const std::string bytes = emptied ? Emptied("b.txt") : Cut("b.txt");
        fs::last_write_time(stored, time);
        EXPECT_EQ(Apart(ann, {"status"}), (Said{listed, Damaged("b.txt", emptied ? Empty() : cut), 1}));
        EXPECT_EQ(Apart(joe, {"status"}).status, 1);

        PutBack("b.txt", bytes);
        fs::last_write_time(stored, time);
        EXPECT_EQ(Apart(ann, {"status"}), (Said{whole, "", 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedArchivesWithoutLocks,
                         testing::Values(RepositoryKind::Local, RepositoryKind::Cvs, RepositoryKind::CvsServer,
                                         RepositoryKind::Ftp),
                         EachRepository::NameOf);

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedArchivesOfEachKind,
                         testing::Values(RepositoryKind::Local, RepositoryKind::Cvs, RepositoryKind::CvsServer,
                                         RepositoryKind::Ftp),
                         EachRepository::NameOf);

}  // namespace
}  // namespace orvane::test
