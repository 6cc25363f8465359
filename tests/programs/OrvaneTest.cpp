#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <variant>

#include <fmt/format.h>

#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/RecordsFile.h"
#include "tests/programs/EarlierRecords.h"
#include "tests/programs/SavedRecords.h"
#include "tests/programs/TwoTerminals.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

using Orvane = TwoTerminals;

TEST_F(Orvane, TheStoryPlaysToItsEnd) {
    Command story;
    story.program = ORVANE_SOURCE_DIR "/scripts/story";
    story.arguments = {ORVANE_BIN_DIR "/orvane"};
    const ProcessResult result = RunProgram(story);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("Blocked by ann\t1.0\tlease.txt\n"));
    EXPECT_THAT(result.output, HasSubstr("The rent is 950"));
}

TEST_F(Orvane, WrongUsageIsToldFromFailure) {
    for (const Shell::Words& words : std::vector<Shell::Words>{
             {}, {"shred"}, {"lock"}, {"user"}, {"init", "--mode", "x"}, {"checkout", "-o", "out", "a", "b"}}) {
        EXPECT_EQ(ann.Run(words).status, 2) << testing::PrintToString(words);
    }
    EXPECT_THAT(ann.Do({"user", "add", "--help"}), HasSubstr("NAME"));
    EXPECT_THAT(ann.Refused({"status"}), HasSubstr("orvane init"));
    ann.Do({"init"});
    EXPECT_TRUE(files::Exists(sandbox.Path("homes\\ann\\drive_c\\RCS\\ORVANE.stp")));
    EXPECT_THAT(ann.Refused({"status", ".."}), HasSubstr("not in a work folder"));
    EXPECT_THAT(ann.Refused({"lock", "typo.txt"}), HasSubstr("no such file"));
}

TEST_F(Orvane, EachVerbsHelpTellsItsOwnUsageAndExitStatus) {
    for (const std::string verb : {"init", "user", "user add", "add", "status", "lock", "unlock", "checkin", "checkout",
                                   "rename", "remove", "log", "branch", "switch", "merge"}) {
        Shell::Words words{verb.substr(0, verb.find(' '))};
        if (verb.find(' ') != std::string::npos) words.push_back(verb.substr(verb.find(' ') + 1));
        words.emplace_back("--help");
        const std::string help = ann.Do(words);
        EXPECT_THAT(help, HasSubstr("Usage: orvane " + verb + " ")) << verb;
        EXPECT_THAT(help, HasSubstr("Exit status: 0 when all went well, 1 after a failure, 2 for wrong usage.\n"))
            << verb;
        EXPECT_THAT(help, Not(HasSubstr("'diff'"))) << verb;
    }
    EXPECT_THAT(ann.Do({"diff", "--help"}), HasSubstr("0 when there are no differences, 1 when there are"));
    EXPECT_THAT(ann.Do({"log", "--help"}), HasSubstr("its number, date, author and workflow state"));
    // What a newcomer must know before the first verb: where their settings go, and who they are to the repository.
    const std::string help = ann.Do({"--help"});
    for (const std::string_view variable : {"ORVANE_HOME", "LOGNAME", "VISUAL", "EDITOR"}) {
        EXPECT_THAT(help, HasSubstr(variable));
    }
}

TEST_F(Orvane, JoiningTakesAnAdmissionAndLeavesTheAdministratorInOffice) {
    Start();
    const Shell eve(sandbox, "E.Ve");
    const Shell::Words join{"init", "--repository", sandbox.HostPath("repository"), "--project", "Docs"};
    EXPECT_THAT(eve.Refused(join), HasSubstr("has no user e_ve (your log-on name, LOGNAME)"));
    EXPECT_THAT(joe.Refused({"user", "add", "E.Ve"}), HasSubstr("administrator"));
    EXPECT_EQ(ann.Do({"user", "add", "E.Ve"}), "Added the user e_ve\n");
    eve.Do(join);
}

TEST_F(Orvane, StatusWalksFoldersAndTheRepositoryWhateverTheNames) {
    Start();
    for (const char* name : {"-dash.txt", "[a,b]", "sub\\it's \"so\".txt", "sub\\logo.png"}) ann.Write(name, "text\n");
    ann.Do({"add", "--", "-dash.txt", "[a,b]", "sub"});
    joe.Write("own.txt", "mine\n");
    EXPECT_EQ(joe.Do({"status"}), "New\t1.0\t-dash.txt\nNew\t1.0\t[a,b]\nNot In Archive\t\town.txt\n"
                                  "New\t1.0\tsub/it's \"so\".txt\nNew\t1.0\tsub/logo.png\n");
    joe.Do({"checkout", "sub"});
    EXPECT_EQ(joe.Do({"status", "sub/"}), "Archived\t1.0\tsub/it's \"so\".txt\nArchived\t1.0\tsub/logo.png\n");
    EXPECT_EQ(joe.Read("sub\\it's \"so\".txt"), "text\n");
}

// A second status takes what it can from the records of the first and from one listing of each folder. All that
// changed in between must still show, on either side.
TEST_F(Orvane, ASecondStatusSeesWhatChangedSinceTheFirst) {
    Start();
    for (const char* name : {"edited.txt", "gone.txt", "kept.txt", "locked.txt", "newer.txt"}) Share(name, "one\n");
    ann.Write("sub\\deep.txt", "one\n");
    ann.Do({"add", "sub"});
    joe.Do({"checkout", "sub"});
    const std::string unchanged = "Archived\t1.0\tedited.txt\nArchived\t1.0\tgone.txt\nArchived\t1.0\tkept.txt\n"
                                  "Archived\t1.0\tlocked.txt\nArchived\t1.0\tnewer.txt\nArchived\t1.0\tsub/deep.txt\n";
    EXPECT_EQ(joe.Do({"status"}), unchanged);
    EXPECT_EQ(joe.Do({"status"}), unchanged);

    joe.Write("edited.txt", "joe's\n");
    files::SetReadOnly(joe.Path("gone.txt"), false);
    ASSERT_TRUE(files::Delete(joe.Path("gone.txt")));
    joe.Write("fresh.txt", "new\n");
    ann.Do({"lock", "locked.txt"});
    ann.Do({"lock", "newer.txt"});
    ann.Write("newer.txt", "two\n");
    ann.Do({"checkin", "newer.txt"});
    const std::string changed = "Modified (Unlocked)\t1.0\tedited.txt\nNot In Archive\t\tfresh.txt\n"
                                "New\t1.0\tgone.txt\nArchived\t1.0\tkept.txt\nBlocked by ann\t1.0\tlocked.txt\n"
                                "Updated\t1.1\tnewer.txt\nArchived\t1.0\tsub/deep.txt\n";
    EXPECT_EQ(joe.Do({"status"}), changed);
    EXPECT_EQ(joe.Do({"status"}), changed);
    // A folder that comes round again is read again, with what this run found.
    EXPECT_EQ(joe.Do({"status", "newer.txt", "sub/deep.txt", "newer.txt"}),
              "Updated\t1.1\tnewer.txt\nArchived\t1.0\tsub/deep.txt\nUpdated\t1.1\tnewer.txt\n");
}

// The folders of a tree are listed ahead, several at once and in another order than they are walked; each still shows
// its own files, in order of name, folder by folder, with what changed in it.
TEST_F(Orvane, StatusOfATreeShowsEachFolderInTurnWithItsOwnChanges) {
    Start();
    const std::vector<std::string> names = {"a\\x.txt",    "a\\b\\c\\z.txt", "a\\b\\y.txt",
                                            "a\\d\\w.txt", "e\\v.txt",       "top.txt"};
    for (const std::string& name : names) ann.Write(name, "one\n");
    for (int folder = 0; folder < 40; ++folder) ann.Write(fmt::format("many\\f{:02}\\d.txt", folder), "one\n");
    ann.Do({"add", "."});
    joe.Do({"checkout", "."});

    joe.Write("a\\b\\c\\z.txt", "joe's\n");
    ann.Do({"lock", "a/d/w.txt"});
    files::SetReadOnly(joe.Path("many\\f37\\d.txt"), false);
    ASSERT_TRUE(files::Delete(joe.Path("many\\f37\\d.txt")));
    std::string expected = "Archived\t1.0\ttop.txt\nArchived\t1.0\ta/x.txt\nArchived\t1.0\ta/b/y.txt\n"
                           "Modified (Unlocked)\t1.0\ta/b/c/z.txt\nBlocked by ann\t1.0\ta/d/w.txt\n"
                           "Archived\t1.0\te/v.txt\n";
    for (int folder = 0; folder < 40; ++folder)
        expected += fmt::format("{}\t1.0\tmany/f{:02}/d.txt\n", folder == 37 ? "New" : "Archived", folder);
    EXPECT_EQ(joe.Do({"status"}), expected);
    EXPECT_EQ(joe.Do({"status"}), expected);
}

TEST_F(Orvane, LockingAnOutdatedFileBringsTheHeadOrIsRefused) {
    Start();
    for (const char* name : {"clean.txt", "edited.txt"}) {
        Share(name, "one\n");
        ann.Write(name, "ann's\n");
        ann.Do({"checkin", name});
    }
    joe.Do({"lock", "clean.txt"});
    EXPECT_EQ(joe.Read("clean.txt"), "ann's\n");

    joe.Write("edited.txt", "joe's\n");
    for (const char* verb : {"lock", "checkin", "checkout", "remove"}) joe.Refused({verb, "edited.txt"});
    joe.Refused({"checkout", "."});
    joe.Refused({"checkout", "-o", "edited.txt", "clean.txt"});
    joe.Refused({"rename", "edited.txt", "other.txt"});
    joe.Refused({"rename", "clean.txt", "edited.txt"});
    EXPECT_EQ(joe.Read("edited.txt"), "joe's\n");
    EXPECT_EQ(ann.Do({"status", "edited.txt"}), "Archived\t1.1\tedited.txt\n");

    joe.Do({"checkout", "-f", "-l", "edited.txt"});
    EXPECT_EQ(joe.Read("edited.txt"), "ann's\n");
    EXPECT_EQ(joe.Do({"status", "edited.txt"}), "Locked\t1.1\tedited.txt\n");
}

TEST_F(Orvane, OnlyTheRightToBreakLocksUnlocksAnothersFile) {
    Start();
    Share("plan.txt", "one\n");
    ann.Do({"lock", "plan.txt"});
    EXPECT_THAT(joe.Refused({"unlock", "plan.txt"}), HasSubstr("Blocked by ann"));
    EXPECT_EQ(ann.Do({"checkin", "plan.txt"}), "plan.txt: unchanged\n");
    joe.Do({"lock", "plan.txt"});
    EXPECT_EQ(ann.Do({"unlock", "plan.txt"}), "plan.txt: broke the lock of joe\n");
}

TEST_F(Orvane, EveryModeChecksInWithoutAPriorLockAndKeepsOldRevisions) {
    for (const std::string mode : {"single", "exclusive", "concurrent"}) {
        const std::string name = mode + "/plan.txt";
        ann.Do({"init", "--mode", mode, mode});
        ann.Write(name, "one\n");
        ann.Do({"add", name});
        EXPECT_EQ(files::IsReadOnly(ann.Path(name)), mode != "concurrent");
        ann.Write(name, "two\n");
        EXPECT_THAT(ann.Refused({"checkin", "-s", "dead", name}), HasSubstr("may not set"));
        ann.Do({"checkin", "-m", "", "-s", "Rel", name});
        ann.Do({"checkout", "-r", "1.0", "-o", "old.txt", name});
        EXPECT_EQ(ann.Read("old.txt"), "one\n");
        ann.Refused({"checkout", "-r", "1.9", name});
        EXPECT_EQ(ann.Do({"status", name}), "Archived\t1.1\t" + name + "\n");
    }
}

TEST_F(Orvane, WhatIsRenamedOrRemovedComesBackWithAdd) {
    Start();
    Share("plan.txt", "one\n");
    ann.Do({"rename", "plan.txt", "sub/lease.txt"});
    // Without a copy here, the old name is shown only when it is asked for.
    EXPECT_EQ(ann.Do({"status"}), "Archived\t1.0\tsub/lease.txt\n");
    EXPECT_EQ(ann.Do({"status", "plan.txt"}), "Deleted; renamed to sub/lease.txt\t1.1\tplan.txt\n");
    EXPECT_EQ(joe.Do({"add", "."}), "");
    ann.Do({"add", "plan.txt"});
    EXPECT_EQ(ann.Read("plan.txt"), "one\n");

    ann.Do({"remove", "plan.txt"});
    EXPECT_FALSE(files::Exists(ann.Path("plan.txt")));
    ann.Write("plan.txt", "anew\n");
    EXPECT_EQ(ann.Do({"add", "plan.txt"}), "plan.txt: restored as 1.4\n");
    joe.Do({"checkout", "."});
    EXPECT_EQ(joe.Read("plan.txt"), "anew\n");
}

TEST_F(Orvane, ACheckOutOfARevisionLeavesTheCopyOfARemovedDocumentAndOfTheHeadsTakesIt) {
    Start();
    Share("a.txt", "a\n");
    Share("k.txt", "k\n");
    ann.Do({"remove", "a.txt"});
    EXPECT_EQ(joe.Do({"checkout", "-r", "1.0", "."}), "k.txt: checked out 1.0\n");
    EXPECT_EQ(joe.Read("a.txt"), "a\n");
    EXPECT_EQ(joe.Do({"checkout", "."}), "a.txt: removed; the copy here went with it\n");
    EXPECT_FALSE(files::Exists(joe.Path("a.txt")));
}

TEST_F(Orvane, TwoFilesThatDifferOnlyInCaseNeverShareAnArchive) {
    Start();
    Share("plan.txt", "one\n");
    joe.Write("other.txt", "another document\n");
    Command copy;
    copy.program = "cp";
    copy.arguments = {OnHost(joe.Path("other.txt")), sandbox.HostPath("ann") + "/PLAN.txt"};
    ASSERT_TRUE(RunProgram(copy).Succeeded());
    for (const char* verb : {"add", "checkin", "lock"}) {
        EXPECT_THAT(ann.Refused({verb, "PLAN.txt"}), HasSubstr("only in letter case"));
    }
    EXPECT_THAT(ann.Refused({"status"}), HasSubstr("only in letter case"));
    EXPECT_EQ(ann.Do({"status", "plan.txt"}), "Archived\t1.0\tplan.txt\n");
}

TEST_F(Orvane, FoldersBelowReportTheirNamesAsTheTopFolderDoes) {
    // The folders below are listed, and their documents put in order, ahead of the walk, which alone reports.
    Start();
    const std::string folders[] = {"", "sub/", "sub/deeper/", "sub/deeper/still/"};
    for (const std::string& folder : folders) ann.Write(ReplaceAll(folder, "/", "\\") + "plan.txt", "one\n");
    ann.Do({"add", "."});
    std::string shown, reported;
    for (const std::string& folder : folders) {
        std::ofstream(sandbox.HostPath("ann/") + folder + "PLAN.txt") << "upper\n";
        std::ofstream(sandbox.HostPath("ann/") + folder + "line\nbreak.txt") << "text\n";
        shown += "Archived\t1.0\t" + folder + "plan.txt\n";
        reported += fmt::format("orvane: {0}line\\x0abreak.txt: a name with a line break or another control character "
                                "cannot be stored\norvane: {0}PLAN.txt: differs from plan.txt only in letter case\n",
                                folder);
    }
    const ProcessResult status = ann.Run({"status"});
    EXPECT_EQ(status.status, 1);
    // Of the two that differ only in case, the one that has an archive is shown, and the other told of, whichever
    // the folder lists first.
    EXPECT_EQ(status.output, shown);
    EXPECT_EQ(status.errors, reported);
}

TEST_F(Orvane, StatusListsDocumentsInOrderThoughTheirArchivesSortOtherwise) {
    // "a+,v" comes before "a,v" in a listing, though "a" comes before "a+".
    Start();
    for (const char* name : {"a", "a+", "a b", "a-b", "A_", "b"}) ann.Write(name, "text\n");
    ann.Do({"add", "."});
    std::filesystem::remove(sandbox.HostPath("ann/a+"));
    std::filesystem::remove(sandbox.HostPath("ann/a b"));
    EXPECT_EQ(ann.Do({"status"}),
              "Archived\t1.0\ta\nNew\t1.0\ta b\nNew\t1.0\ta+\nArchived\t1.0\ta-b\nArchived\t1.0\tA_\n"
              "Archived\t1.0\tb\n");
    EXPECT_EQ(joe.Do({"status"}),
              "New\t1.0\ta\nNew\t1.0\ta b\nNew\t1.0\ta+\nNew\t1.0\ta-b\nNew\t1.0\tA_\nNew\t1.0\tb\n");
}

TEST_F(Orvane, OfNewFilesThatDifferOnlyInCaseOneIsArchivedTheOtherToldOfAndNeitherLost) {
    // The add sees a folder's new files ahead, before any of them is archived. Of names alike, capitals come first.
    Start();
    ann.Write("plan.txt", "lower\n");
    ann.Write("other.txt", "another document\n");
    std::ofstream(sandbox.HostPath("ann") + "/PLAN.txt") << "upper\n";
    const ProcessResult add = ann.Run({"add", "."});
    EXPECT_EQ(add.output, "other.txt: added as 1.0\nPLAN.txt: added as 1.0\n");
    EXPECT_EQ(add.errors, "orvane: plan.txt: differs from PLAN.txt only in letter case\n");
    EXPECT_EQ(add.status, 1);
    const auto onDisk = [&](const char* name) {
        std::ifstream in(sandbox.HostPath("ann") + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(onDisk("plan.txt"), "lower\n");
    EXPECT_EQ(onDisk("PLAN.txt"), "upper\n");
    joe.Do({"checkout", "."});
    EXPECT_EQ(joe.Read("other.txt"), "another document\n");
    EXPECT_FALSE(std::filesystem::exists(sandbox.HostPath("joe/plan.txt")));
    EXPECT_EQ(onDisk("../joe/PLAN.txt"), "upper\n");
}

TEST_F(Orvane, ARenamedFileKeepsItsModeAndCannotTakeANameWithAHistory) {
    using std::filesystem::perms;
    Start();
    ann.Write("run.sh", "#!/bin/sh\n");
    std::filesystem::permissions(sandbox.HostPath("ann/run.sh"), perms::owner_all);
    ann.Do({"add", "run.sh"});
    ann.Do({"rename", "run.sh", "start.sh"});
    EXPECT_EQ(std::filesystem::status(sandbox.HostPath("ann/start.sh")).permissions(),
              perms::owner_read | perms::owner_exec);
    EXPECT_THAT(ann.Refused({"rename", "start.sh", "run.sh"}), HasSubstr("a history of its own"));
    ann.Refused({"rename", "start.sh", "tools/"});
}

TEST_F(Orvane, AnEditThatKeepsTheFilesTimeIsNeverDiscardedUnasked) {
    constexpr std::time_t LongAgo = 1'000'000'000;
    Start("concurrent");
    Share("plan.txt", "first\n");
    const auto overwriteKeepingTime = [&](std::string_view text) {
        files::SetModifiedTime(joe.Path("plan.txt"), LongAgo);
        joe.Do({"status"});
        joe.Write("plan.txt", text);
        files::SetModifiedTime(joe.Path("plan.txt"), LongAgo);
    };

    overwriteKeepingTime("other\n");
    joe.Refused({"remove", "plan.txt"});
    EXPECT_EQ(joe.Do({"checkin", "plan.txt"}), "plan.txt: checked in as 1.1\n");

    overwriteKeepingTime("third\n");
    joe.Do({"checkout", "-f", "plan.txt"});
    EXPECT_EQ(joe.Read("plan.txt"), "other\n");
}

/// The damages are played in four shares, each its own test, so that each stays short in a sanitized build.
class DamagedRecords : public TwoTerminals, public testing::WithParamInterface<std::size_t> {};

INSTANTIATE_TEST_SUITE_P(Shares, DamagedRecords, testing::Range<std::size_t>(0, 4));

/// A damage of the records file, and what it strikes.
struct Damage {
    std::string what;
    std::string bytes;
};

/// The places of a records file's fields (docs/formats.md), as a saved file has them.
struct RecordsLayout {
    /// Where each field begins and its length, of the header, of each slot and of each entry that a slot leads to.
    std::vector<std::pair<std::size_t, std::size_t>> header, slots, entries;
    /// Bytes that no slot leads to, if any.
    std::optional<std::size_t> unused;

    static std::uint32_t Dword(std::string_view bytes, std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t each = 4; each-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + each]);
        return value;
    }
    explicit RecordsLayout(std::string_view whole) {
        header = {{0, 8}, {8, 4}, {12, 4}, {16, 8}, {24, 4}, {28, 4}};
        const std::size_t count = Dword(whole, 8);
        std::vector<bool> used(whole.size(), false);
        std::fill_n(used.begin(), 32 + 20 * count, true);
        for (std::size_t slot = 0; slot < count; ++slot) {
            const std::size_t at = 32 + 20 * slot;
            for (const auto& [offset, length] : {std::pair{0, 4}, {4, 4}, {8, 4}, {12, 8}}) {
                slots.emplace_back(at + offset, length);
            }
            const std::size_t length = Dword(whole, at + 4), begins = Dword(whole, at + 12);
            if (length == 0) continue;
            std::size_t field = begins + 12;
            for (std::size_t each = 0; each < 3; ++each) entries.emplace_back(begins + 4 * each, 4);
            for (std::size_t each = 0; each < 3; ++each) {
                entries.emplace_back(field, Dword(whole, begins + 4 * each));
                field += entries.back().second;
            }
            std::fill(used.begin() + begins, used.begin() + begins + length, true);
        }
        const auto free = std::find(used.begin(), used.end(), false);
        if (free != used.end()) unused = free - used.begin();
    }
};

/// Each way in which a power cut, a bad disk or a writer at work can damage the records file, once for every field
/// it can strike: a bit flipped in a field, a cut inside it, and a few others.
std::vector<Damage> DamagesOf(const std::string& whole) {
    const RecordsLayout layout(whole);
    std::vector<Damage> damages{{"none left", ""},
                                {"written twice", whole + whole},
                                {"half, then zeros", whole.substr(0, whole.size() / 2) + std::string(64, '\0')},
                                {"one byte short", whole.substr(0, whole.size() - 1)}};
    const auto flipped = [&](std::initializer_list<std::size_t> places) {
        std::string bytes = whole;
        for (const std::size_t at : places) bytes[at] ^= 1;
        return bytes;
    };
    const auto field = [](const char* part, std::size_t at) { return fmt::format("{} field at byte {}", part, at); };
    for (const auto& [part, fields] : {std::pair{"header", &layout.header}, {"slot", &layout.slots}}) {
        for (const auto& [at, length] : *fields) {
            damages.push_back({"flip: " + field(part, at), flipped({at})});
            damages.push_back({"cut: " + field(part, at), whole.substr(0, at + length / 2)});
        }
    }
    // The entries lie each behind its own slot, so a damage in each does not hide another's: their lengths, name and
    // run are each struck at their first and last byte, their records at every byte, each command in all entries.
    const std::size_t perEntry = 6, entries = layout.entries.size() / perEntry;
    for (std::size_t each = 0; each < perEntry; ++each) {
        std::size_t longest = 0;
        for (std::size_t entry = 0; entry < entries; ++entry) {
            const auto& [at, length] = layout.entries[entry * perEntry + each];
            damages.push_back({"cut: " + field("entry", at), whole.substr(0, at + length / 2)});
            longest = std::max(longest, length);
        }
        const bool record = each == perEntry - 1;
        for (std::size_t byte = 0; byte < longest; byte += record ? 1 : std::max<std::size_t>(1, longest - 1)) {
            std::string bytes = whole;
            for (std::size_t entry = 0; entry < entries; ++entry) {
                const auto& [at, length] = layout.entries[entry * perEntry + each];
                if (byte < length) bytes[at + byte] ^= 1;
            }
            damages.push_back({fmt::format("flip: byte {} of the entries' field {}", byte, each), bytes});
        }
    }
    if (layout.unused) damages.push_back({"flip: bytes that no slot leads to", flipped({*layout.unused})});
    return damages;
}

TEST_P(DamagedRecords, AreReadAsNoneNeverAsAWrongState) {
    Start();
    ann.Write("plan.txt", "first\n");
    ann.Write("list.txt", "first\n");
    ann.Do({"add", "plan.txt", "list.txt"});
    ann.Do({"lock", "plan.txt"});
    ann.Write("plan.txt", "first\nsecond\n");
    // A time of the present second proves nothing, so only older files have records that are believed.
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* folder : {"ann", "repository"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath(folder))) {
            if (entry.is_regular_file()) std::filesystem::last_write_time(entry.path(), anHourAgo);
        }
    }
    const std::string truth = ann.Do({"status"});
    ASSERT_EQ(truth, "Archived\t1.0\tlist.txt\nModified\t1.0\tplan.txt\n");

    std::string records;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("homes/ann"))) {
        if (entry.path().filename() == ",records") records = FromHostPath(entry.path().string());
    }
    ASSERT_FALSE(records.empty());
    const std::string whole = Content(records);
    const cli::records::Snapshot saved = cli::records::Snapshot::ReadAll(records);
    ASSERT_EQ(saved.All().size(), 2U);

    // Read as the command reads it, each damage leaves every record as it was saved or absent: a bit flipped at every
    // byte, a cut at every byte.
    std::vector<Damage> damages = DamagesOf(whole);
    std::vector<std::string> everyByte;
    for (std::size_t at = 0; at < whole.size(); ++at) {
        everyByte.push_back(whole.substr(0, at));
        everyByte.push_back(whole);
        everyByte.back()[at] ^= 1;
    }
    for (std::size_t each = GetParam(); each < everyByte.size() + damages.size(); each += 4) {
        Put(records, each < everyByte.size() ? everyByte[each] : damages[each - everyByte.size()].bytes);
        const cli::records::Snapshot all = cli::records::Snapshot::ReadAll(records);
        for (const cli::records::Saved& record : saved.All()) {
            std::variant<cli::records::Index, cli::records::Snapshot> opened = cli::records::Index::Open(records);
            const auto found = std::holds_alternative<cli::records::Index>(opened)
                                   ? std::get<cli::records::Index>(opened).Find(record.name).Find(record.name)
                                   : std::get<cli::records::Snapshot>(opened).Find(record.name);
            for (const std::optional<cli::records::Saved>& read : {all.Find(record.name), found}) {
                ASSERT_TRUE(!read || (read->boot == record.boot && read->record == record.record))
                    << record.name << " read otherwise after a damage at " << each;
            }
        }
    }

    // And the whole command, once for each field that a damage strikes, gives the true state.
    for (std::size_t each = GetParam(); each < damages.size(); each += 4) {
        Put(records, damages[each].bytes);
        ASSERT_EQ(ann.Do({"status"}), truth) << damages[each].what;
    }

    // The last look saved whole records, and the next believes them: it fetches no head to compare.
    const auto copiesOfHeads = [&] {
        const std::string cache = sandbox.HostPath("homes/ann/drive_c/Local Application Data/Varnholt/Orvane/Cache");
        return std::distance(std::filesystem::directory_iterator(cache), {});
    };
    const auto copies = copiesOfHeads();
    EXPECT_EQ(ann.Do({"status"}), truth);
    EXPECT_EQ(copiesOfHeads(), copies);
}

/// What a power cut can leave of a file that was written without waiting for the disk: its time, but not its bytes.
void CutShortKeepingTime(const std::string& path) {
    const std::time_t time = files::ModifiedTime(path);
    const std::string whole = Content(path);
    files::SetReadOnly(path, false);
    Put(path, whole.substr(0, whole.size() / 2));
    files::SetModifiedTime(path, time);
    files::SetReadOnly(path, true);
}

TEST_F(Orvane, CopiesThatAPowerCutDamagedAreMadeAgainNeverBelieved) {
    Start();
    Share("plan.txt", "first\nsecond\n");
    Share("list.txt", "one\ntwo\n");
    joe.Do({"lock", "list.txt"});
    joe.Write("list.txt", "one\ntwo\nthree\n");
    joe.Do({"checkin", "-l", "-m", "three", "list.txt"});
    const std::string truth = joe.Do({"status"});
    ASSERT_EQ(truth, "Locked\t1.1\tlist.txt\nArchived\t1.0\tplan.txt\n");

    // The check-out wrote plan.txt, and the check-in the cached copy of list.txt, without a sync.
    CutShortKeepingTime(joe.Path("plan.txt"));
    const std::string cache = sandbox.HostPath("homes/joe/drive_c/Local Application Data/Varnholt/Orvane/Cache");
    for (const auto& entry : std::filesystem::directory_iterator(cache)) {
        CutShortKeepingTime(FromHostPath(entry.path().string()));
    }
    SavedBeforeARestart(sandbox, "joe");
    RecordAsAPowerCutLeftIt(sandbox, "joe", joe.Path("plan.txt"));
    // An edit taken back gives list.txt a new time, so that its bytes are held against its head.
    joe.Write("list.txt", "one\ntwo\nthree\n");

    EXPECT_EQ(joe.Do({"status"}), truth);
    EXPECT_EQ(joe.Read("plan.txt"), "first\nsecond\n");
    EXPECT_EQ(joe.Do({"unlock", "list.txt"}), "list.txt: unlocked\n");
    // Once seen whole, the records are believed again.
    EXPECT_EQ(joe.Do({"status"}), "Archived\t1.1\tlist.txt\nArchived\t1.0\tplan.txt\n");
}

// The same time and other bytes, but written since the record was saved: an edit whose time was put back, as a copy
// restored from a backup or an editor told to keep the time leaves it, and then the system was started again.
TEST_F(Orvane, AnEditWhoseTimeIsPutBackBeforeARestartIsKeptAsAnEdit) {
    Start();
    Share("plan.txt", "first\nsecond\n");
    ASSERT_EQ(joe.Do({"status"}), "Archived\t1.0\tplan.txt\n");

    const std::time_t time = files::ModifiedTime(joe.Path("plan.txt"));
    joe.Write("plan.txt", "first\nsecond, joe's\n");
    ASSERT_TRUE(files::SetModifiedTime(joe.Path("plan.txt"), time));
    SavedBeforeARestart(sandbox, "joe");

    EXPECT_EQ(joe.Do({"status"}), "Modified (Unlocked)\t1.0\tplan.txt\n");
    EXPECT_EQ(joe.Read("plan.txt"), "first\nsecond, joe's\n");
    EXPECT_EQ(joe.Refused({"checkout", "plan.txt"}),
              "orvane: plan.txt: has changes that are not checked in; -f discards them\n");
    EXPECT_EQ(joe.Do({"lock", "plan.txt"}), "plan.txt: locked 1.0\n");
    EXPECT_EQ(joe.Do({"checkin", "-m", "joe's", "plan.txt"}), "plan.txt: checked in as 1.1\n");
    EXPECT_EQ(ann.Do({"checkout", "plan.txt"}), "plan.txt: checked out 1.1\n");
    EXPECT_EQ(ann.Read("plan.txt"), "first\nsecond, joe's\n");
}

TEST_F(Orvane, AnUpgradeBelievesTheRecordsThatTheBuildBeforeSaved) {
    Start();
    Share("plan.txt", "first\n");
    Share("list.txt", "one\n");
    joe.Do({"lock", "list.txt"});
    const std::string truth = joe.Do({"status"});
    const std::string cache = sandbox.HostPath("homes/joe/drive_c/Local Application Data/Varnholt/Orvane/Cache");
    const auto copiesOfHeads = [&] { return std::distance(std::filesystem::directory_iterator(cache), {}); };
    const auto copies = copiesOfHeads();

    // As the build before wrote them, with a mark of the run that saved them.
    for (const std::string& path : RecordsFiles(sandbox, "joe")) {
        CStrMap<std::string> records = RecordsIn(path);
        records.emplace("\\boot", host::BootSession());
        Put(path, EarlierRecordsForm(records));
    }

    // Believed, they need no head to be fetched and compared, before the next save or after it.
    EXPECT_EQ(joe.Do({"status"}), truth);
    EXPECT_EQ(joe.Do({"unlock", "list.txt"}), "list.txt: unlocked\n");
    EXPECT_EQ(joe.Do({"status"}), "Archived\t1.0\tlist.txt\nArchived\t1.0\tplan.txt\n");
    EXPECT_EQ(copiesOfHeads(), copies);
}

TEST_F(Orvane, ACheckInKeepsItsHeadBesideThousandsOfCopiesMadeInTheSameSecond) {
    Start();
    Share("plan.txt", "first\n");
    joe.Do({"lock", "plan.txt"});
    // The names that another process, making a copy of each head of a large folder, takes within these seconds.
    const std::string cache = sandbox.HostPath("homes/joe/drive_c/Local Application Data/Varnholt/Orvane/Cache");
    std::filesystem::create_directories(cache);
    const std::time_t now = std::time(nullptr);
    for (std::time_t second = now; second < now + 3; ++second) {
        for (int number = 0; number < 5000; ++number) {
            std::ofstream(cache + "/" + fmt::format("{:x}{:x}.txt", second, number));
        }
    }
    joe.Write("plan.txt", "first\nsecond\n");
    joe.Do({"checkin", "-l", "-m", "second", "plan.txt"});
    joe.Write("plan.txt", "first\nsecond\nthird\n");
    EXPECT_EQ(joe.Do({"checkin", "-l", "-m", "third", "plan.txt"}), "plan.txt: checked in as 1.2\n");
}

TEST_F(Orvane, AnInterruptedCheckOutRemembersWhereItsFilesCameFrom) {
    // So many long names fill the output's buffer, whose first write then meets a closed pipe.
    constexpr int Count = 60;
    const auto name = [](int number) { return std::to_string(100 + number) + std::string(100, 'x') + ".txt"; };
    Start("concurrent");
    for (int number = 0; number < Count; ++number) ann.Write(name(number), "first\n");
    ann.Do({"add", "."});
    const ProcessResult cut = joe.RunInShell(R"(mkfifo ../pipe; exec 3<>../pipe >../pipe 3<&-; "$0" checkout .)");
    ASSERT_FALSE(cut.Succeeded());
    ASSERT_FALSE(files::Exists(joe.Path(name(Count - 1))));
    ASSERT_TRUE(files::Exists(joe.Path(name(0))));

    ann.Write(name(0), "first\nann\n");
    ann.Do({"checkin", name(0)});
    joe.Write(name(0), "first\njoe\n");
    EXPECT_THAT(joe.Refused({"checkin", name(0)}), HasSubstr("is newer"));
}

TEST_F(Orvane, UsersRacingForOneDocumentLoseNoLine) {
    constexpr int Rounds = 3;
    Start();
    Share("list.txt", "");
    std::vector<Shell> users{ann, joe};
    for (const char* name : {"bob", "cat", "dan", "eve", "fay", "gus"}) {
        Admit(users.emplace_back(sandbox, name));
        users.back().Do({"checkout", "list.txt"});
    }
    const auto contribute = [](const Shell& user) {
        for (int round = 0, attempts = 0; round < Rounds && attempts < 200 * Rounds; ++attempts) {
            if (!user.Run({"lock", "list.txt"}).Succeeded()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                continue;
            }
            user.Write("list.txt", user.Read("list.txt") + user.User() + "\n");
            const ProcessResult result = user.Run({"checkin", "list.txt"});
            EXPECT_EQ(result.status, 0) << result.errors;
            ++round;
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(users.size());
    for (const Shell& user : users) threads.emplace_back(contribute, std::cref(user));
    for (std::thread& thread : threads) thread.join();
    ann.Do({"checkout", "list.txt"});
    EXPECT_EQ(ann.Read("list.txt").size(), users.size() * Rounds * std::string_view("ann\n").size());
}

TEST_F(Orvane, AProjectWhoseDefinitionIsDamagedComesBackOrStaysUnavailableNeverDefinedAnew) {
    Start();
    ann.Write("plan.txt", "first\n");
    ann.Do({"add", "plan.txt"});
    const std::string definition = sandbox.Path("repository\\prj00001.vhq");
    const std::string backup = sandbox.Path("repository\\prj00001.cpb");
    const std::string whole = Content(definition);
    const std::string junk = RandomBytes(whole.size(), 7);

    Put(definition, junk);
    const ProcessResult recovered = ann.Run({"status"});
    EXPECT_EQ(recovered.output, "Archived\t1.0\tplan.txt\n") << recovered.errors;
    EXPECT_THAT(recovered.errors, HasSubstr(sandbox.HostPath("repository/prj00001.vhq") + "' was damaged"));
    EXPECT_EQ(Content(sandbox.Path("repository\\Recycled\\Invalid\\prj00001.vhq")), junk);

    for (const std::string& damaged : {junk, whole.substr(0, whole.size() / 2)}) {
        Put(definition, damaged);
        Put(backup, damaged);
        for (const Shell::Words& words : std::vector<Shell::Words>{{"status"}, {"branch", "Second"}}) {
            const std::string said = ann.Refused(words);
            EXPECT_THAT(said, HasSubstr(sandbox.HostPath("repository/prj00001.vhq") + "' is damaged or missing"));
            EXPECT_THAT(said,
                        HasSubstr("its project may be the one that " + sandbox.HostPath("repository/prj00001.vhq")));
        }
        EXPECT_THAT(ann.Refused({"init", "--project", "Docs"}),
                    HasSubstr("will not create the project Docs: " + sandbox.HostPath("repository/prj00001.vhq") +
                              " cannot be read"));
        EXPECT_FALSE(files::Exists(sandbox.Path("repository\\prj00002.vhq")));
        EXPECT_EQ(Content(definition), damaged);
        EXPECT_EQ(Content(backup), damaged);
    }
    Put(definition, whole);
    EXPECT_EQ(ann.Do({"status"}), "Archived\t1.0\tplan.txt\n");
}

}  // namespace
}  // namespace orvane::test
