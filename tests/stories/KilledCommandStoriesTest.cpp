// A command killed with `kill -9` while it writes an archive leaves the archive's lock file behind, as the stock
// program's writers do. The next command, at this workstation or another, takes it over at once; a lock file whose
// writer still runs keeps everyone out and says whose it is; the stock tools still keep away from it.

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "platform/Host.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

/// The times and ages of a holder's words do not repeat from run to run.
std::string WithoutTimes(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\d\d:\d\d:\d\d)"), "HH:MM:SS");
    text = std::regex_replace(text, std::regex(R"(for \d+ seconds?)"), "for N seconds");
    return std::regex_replace(text, std::regex(R"(process \d+)"), "process PID");
}

/// A text of 5 MB, as a contract with its annexes may be.
std::string Large(std::string_view tail) {
    std::string text;
    while (text.size() < 5 << 20) text += Concat("clause ", std::to_string(text.size()), "\n");
    return text + std::string(tail);
}

class KilledCommands : public ThreeWorkstations, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Start(GetParam()); }

    /// A sanitised `orvane` refuses to start where the kill point is preloaded ahead of its runtime, unless told
    /// that the order is meant.
    static std::string PreloadedAsanOptions() {
        const char* given = std::getenv("ASAN_OPTIONS");
        return Concat(given ? given : "", given && *given ? ":" : "", "verify_asan_link_order=0");
    }
    /// Runs `orvane` at `desk`, which is killed with SIGKILL just before `point`, a call of the kill point.
    void KilledAt(const Desk& desk, std::vector<std::string> words, const std::string& point) const {
        Command command = desk.At(std::move(words));
        const std::string note = repository.HostPath("killed");
        fs::remove(note);
        command.environment.insert({{"LD_PRELOAD", ORVANE_KILL_POINT},
                                    {"ASAN_OPTIONS", PreloadedAsanOptions()},
                                    {"ORVANE_KILL_AT", point},
                                    {"ORVANE_KILL_NOTE", note}});
        EXPECT_FALSE(RunProgram(command).Succeeded());
        EXPECT_TRUE(fs::exists(note)) << "the command ended before " << point;
    }
    /// The same, but stopped there, holding what it holds; the id of its process.
    int StoppedAt(const Desk& desk, std::vector<std::string> words, const std::string& point) const {
        Command command = desk.At(std::move(words));
        const std::string note = repository.HostPath("stopped");
        command.environment.insert({{"LD_PRELOAD", ORVANE_KILL_POINT},
                                    {"ASAN_OPTIONS", PreloadedAsanOptions()},
                                    {"ORVANE_KILL_AT", point},
                                    {"ORVANE_KILL_NOTE", note},
                                    {"ORVANE_KILL_SIGNAL", "STOP"}});
        const std::optional<int> process = StartProgram(command);
        EXPECT_TRUE(process);
        // It says where it is just before it stops, however long a loaded machine takes it to get there; one that
        // has ended never will.
        const std::string running = "/proc/" + std::to_string(process.value_or(0));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!IsStopped(process.value_or(0)) && fs::exists(running) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(IsStopped(process.value_or(0))) << "it never reached " << point;
        return process.value_or(0);
    }
    static bool IsStopped(int process) {
        std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t name = line.rfind(')');
        return name != std::string::npos && line.substr(name + 2, 1) == "T";
    }

    std::string LockFile(std::string_view name) const {
        const fs::path archive = Archive(name);
        const std::string file = archive.filename().string();
        return (archive.parent_path() / ("," + file.substr(0, file.size() - 1))).string();
    }
    std::string Record(std::string_view name) const {
        return (fs::path(LockFile(name)).parent_path() / (".orvane=" + fs::path(LockFile(name)).filename().string()))
            .string();
    }
    /// What the stock `rcs` says of locking the archive itself, or of making it where there is none yet.
    std::string StockLock(std::string_view name) const {
        const std::vector<std::string> options = fs::exists(Archive(name))
                                                     ? std::vector<std::string>{"-q", "-l"}
                                                     : std::vector<std::string>{"-q", "-i", "-t-"};
        std::vector<std::string> arguments = options;
        arguments.push_back(Archive(name));
        const ProcessResult result =
            RunProgram({.program = "rcs", .arguments = arguments, .environment = {{"LC_ALL", "C"}}});
        return result.errors + (result.Succeeded() ? "" : "FAILED");
    }
};

TEST_P(KilledCommands, TheNextCommandTakesOverAKilledWritersLockFileAtOnceAndStockToolsStillKeepAway) {
    ann.Write("big.txt", Large("rent 900\n"));
    KilledAt(ann, {"add", "big.txt"}, "fsync ,big.txt,");
    ASSERT_TRUE(fs::exists(LockFile("big.txt"))) << "the kill left no lock file";
    EXPECT_EQ(StockLock("big.txt"), Concat("rcs: RCS file ", Archive("big.txt"), " is in use\nFAILED"));
    EXPECT_EQ(ann.Apart({"add", "big.txt"}), (Said{"big.txt: added as 1.0\n", "", 0}));
    Note("big.txt", "1.0", Large("rent 900\n"));

    ann.Write("big.txt", Large("rent 950\n"));
    KilledAt(ann, {"checkin", "-m", "raise", "big.txt"}, "fsync ,big.txt,");
    ASSERT_TRUE(fs::exists(LockFile("big.txt"))) << "the kill left no lock file";
    EXPECT_EQ(ann.Apart({"checkin", "-m", "raise", "big.txt"}), (Said{"big.txt: checked in as 1.1\n", "", 0}));
    Note("big.txt", "1.1", Large("rent 950\n"));
    EXPECT_FALSE(fs::exists(LockFile("big.txt")));
    EXPECT_FALSE(fs::exists(Record("big.txt")));
    ExpectEveryRevision(kim, "big.txt");
}

TEST_P(KilledCommands, AWriterThatRunsKeepsOthersOutAndSaysWhoseTheLockFileIsUntilItIsKilled) {
    // Ann and Joe add a document of the same name at the same moment; Ann's add is still writing the archive.
    ann.Write("big.txt", Large("rent 900\n"));
    joe.Write("big.txt", Large("rent 1200\n"));
    const int writer = StoppedAt(ann, {"add", "big.txt"}, "fsync ,big.txt,");

    const std::string inUse = Concat(Archive("big.txt"), " is in use by ann (process PID on ANN-PC) since HH:MM:SS, ",
                                     "for N seconds; it is free as soon as that process ends");
    // Ann's add claims the name for as long as it makes the archive. Joe would wait while it works, but it is
    // stopped, and the refusal says whose the claim is, once.
    const Said refused = joe.Apart({"add", "big.txt"});
    EXPECT_EQ(WithoutTimes(refused.err), Concat("orvane: big.txt: cannot be added: ", inUse, "\n")) << refused;
    EXPECT_THAT(refused.err, testing::HasSubstr(Concat("process ", std::to_string(writer), " on ANN-PC")));
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(StockLock("big.txt"), Concat("rcs: RCS file ", Archive("big.txt"), " is in use\nFAILED"));

    ::kill(writer, SIGKILL);
    for (int look = 0; look < 3000 && fs::exists("/proc/" + std::to_string(writer)); ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(joe.Apart({"add", "big.txt"}), (Said{"big.txt: added as 1.0\n", "", 0}));
    Note("big.txt", "1.0", Large("rent 1200\n"));
    ExpectEveryRevision(ann, "big.txt");
}

TEST_P(KilledCommands, AStockLockFileKeepsItsFiveMinutesAndTheRefusalSaysWhenItIsTakenOver) {
    ann.Write("plan.txt", "rent 900\n");
    ann.Do({"add", "plan.txt"});
    std::ofstream(LockFile("plan.txt")).close();
    fs::last_write_time(LockFile("plan.txt"), fs::file_time_type::clock::now() - std::chrono::seconds(200));
    struct stat lockFile {};
    ASSERT_EQ(stat(LockFile("plan.txt").c_str(), &lockFile), 0);
    const std::time_t made = lockFile.st_mtime;
    const auto timeOfDay = [](std::time_t time) {
        std::array<char, 16> text{};
        std::tm local{};
        localtime_r(&time, &local);
        return std::string(text.data(), std::strftime(text.data(), text.size(), "%H:%M:%S", &local));
    };
    const std::string inUse = Concat(Archive("plan.txt"), " is in use: its lock file ,plan.txt, was made by another ",
                                     "program at ", timeOfDay(made), ", 3 minutes ago, and is taken over at ",
                                     timeOfDay(made + 300), ", once it is five minutes old");
    // Refused once: the quick lock, which finds the lock file first, leaves no second try to the runner.
    EXPECT_EQ(joe.Apart({"lock", "plan.txt"}),
              (Said{"", Concat("orvane: plan.txt: cannot be locked: ", inUse, "\n"), 1}));

    fs::last_write_time(LockFile("plan.txt"), fs::file_time_type::clock::now() - std::chrono::minutes(6));
    EXPECT_EQ(joe.Apart({"lock", "plan.txt"}), (Said{"plan.txt: locked 1.0\n", "", 0}));
    EXPECT_EQ(StockLocker("plan.txt"), "joe");
}

// A killed add of a text with CR LF line ends has stored 1.0, which the archive keeps with LF, before it could give the
// work file that form. What is left there is 1.0 in the user's own form, not an edit made to it.
TEST_P(KilledCommands, AKilledAddOfACrLfTextLeavesItsOwnRevisionThere) {
    ann.Write("f2.txt", "line one\r\nline two\r\n");
    KilledAt(ann, {"add", "f2.txt"}, "rename f2.txt");
    ASSERT_EQ(StockCo("f2.txt", "1.0"), "line one\nline two\n") << "the kill came before 1.0 was stored";
    ASSERT_EQ(ann.Read("f2.txt"), "line one\r\nline two\r\n") << "the kill came after the work file had its form";

    EXPECT_EQ(ann.Apart({"status", "f2.txt"}), (Said{"Archived\t1.0\tf2.txt\n", "", 0}));
    EXPECT_EQ(ann.Apart({"lock", "f2.txt"}), (Said{"f2.txt: locked 1.0\n", "", 0}));
    ann.Write("f2.txt", "line one\r\nline two\r\nline three\r\n");
    EXPECT_EQ(ann.Apart({"checkin", "-m", "mine", "f2.txt"}), (Said{"f2.txt: checked in as 1.1\n", "", 0}));
    EXPECT_EQ(StockCo("f2.txt", "1.1"), "line one\nline two\nline three\n");
    EXPECT_EQ(StockLocker("f2.txt"), "");
}

// What a killed binary check-in was staging in the side folder goes with the next look at the document, though a
// status does not open the side folder.
TEST_P(KilledCommands, TheNextStatusRemovesWhatAKilledBinaryCheckInWasStaging) {
    ann.Write("p.png", RandomBytes(300000, 1));
    ann.Do({"add", "p.png"});
    ann.Do({"lock", "p.png"});
    ann.Write("p.png", RandomBytes(300000, 2));
    KilledAt(ann, {"checkin", "-m", "two", "p.png"}, "fsync * 1");
    const auto scratch = [&] {
        std::vector<std::string> found;
        const fs::path staging = Archive("p.png") + ",f/staged";
        if (!fs::exists(staging)) return found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(staging)) {
            if (entry.path().filename().string().starts_with(".orvane")) found.push_back(entry.path().string());
        }
        return found;
    };
    ASSERT_FALSE(scratch().empty()) << "the kill left nothing staged";
    EXPECT_EQ(StatusOf(joe, "p.png"), "New; Blocked by ann\t1.0");
    EXPECT_EQ(scratch(), std::vector<std::string>{});
    EXPECT_EQ(ann.Do({"checkin", "-m", "two", "p.png"}), "p.png: checked in as 1.1\n");
}

// A rename copies the archive to the new name, ends the old document in a revision that names the new one, and then
// moves the copy here. Killed at any of those steps, it is one document all the while, the copy is told for what it
// is, and the same rename run again finishes it.
TEST_P(KilledCommands, ARenameCutShortIsOneDocumentAndRunAgainItFinishes) {
    struct Cut {
        std::string name;
        std::string point;
        std::string left;  ///< Ann's status of the folder after the kill.
    };
    const auto halfway = [](std::string_view folder, std::string_view extension) {
        return Concat("Locked\t1.0\t", folder, "/m.", extension, "\nNew; rename from ", folder, "/m.", extension,
                      " not finished\t1.0\t", folder, "/n.", extension, "\n");
    };
    const Cut cuts[] = {
        {"t1", "rename n.txt,v", "Archived\t1.0\tt1/m.txt\n"},
        {"t2", "rename m.txt,v", halfway("t2", "txt")},
        {"t3", "rename n.txt", "New\t1.0\tt3/n.txt\n"},
        // The records of the copies here are what comes last: the command takes the lock on them to save them.
        {"t4", "open mutex-FileRecords", "Archived\t1.0\tt4/n.txt\n"},
        {"p1", "rename n.png,v", "Archived\t1.0\tp1/m.png\n"},
        {"p2", "rename m.png,v", halfway("p2", "png")},
        {"p3", "rename n.png", "New\t1.0\tp3/n.png\n"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.point);
        const bool binary = cut.point.find(".png") != std::string::npos;
        const std::string extension = binary ? "png" : "txt";
        const std::string old = Concat(cut.name, "/m.", extension), renamed = Concat(cut.name, "/n.", extension);
        const std::string bytes = binary ? RandomBytes(200000, 7) : "rent 900\n";
        fs::create_directories(ann.Path(cut.name));
        ann.Write(old, bytes);
        ann.Do({"add", old});
        joe.Do({"checkout", cut.name});

        KilledAt(ann, {"rename", old, renamed}, cut.point);
        EXPECT_EQ(ann.Apart({"status", cut.name}), (Said{cut.left, "", 0}));
        // Nobody else takes the copy for a second document.
        EXPECT_EQ(joe.Apart({"checkout", cut.name}).status, 0);
        if (!cut.left.starts_with("Archived\t1.0\t" + old)) {
            EXPECT_FALSE(joe.Has(renamed) && joe.Has(old)) << "Joe has two documents";
        }
        if (cut.left.find("not finished") != std::string::npos) {
            EXPECT_EQ(joe.Apart({"lock", renamed}),
                      (Said{"",
                            Concat("orvane: ", renamed, ": is the new name that a rename of ", old,
                                   " is giving it, which has not finished; if it was cut short, 'orvane rename ", old,
                                   " ", renamed, "' finishes it\n"),
                            1}));
        }

        EXPECT_EQ(ann.Apart({"rename", old, renamed}), (Said{Concat(old, ": renamed to ", renamed, "\n"), "", 0}));
        EXPECT_EQ(ann.Apart({"status", cut.name}), (Said{Concat("Archived\t1.0\t", renamed, "\n"), "", 0}));
        EXPECT_EQ(ann.Read(renamed), bytes);
        EXPECT_FALSE(ann.Has(old));
        joe.Do({"checkout", cut.name});
        EXPECT_EQ(joe.Read(renamed), bytes);
        EXPECT_FALSE(joe.Has(old));
        // The stock tools read both archives: the old one ends in the rename, the new one has the history.
        EXPECT_EQ(StockRevisions(old), (std::vector<std::string>{"1.1", "1.0"}));
        EXPECT_THAT(StockRlog(old), testing::HasSubstr(Concat("Outdated (renamed to 'n.", extension, "').")));
        EXPECT_EQ(StockRevisions(renamed), std::vector<std::string>{"1.0"});
        if (binary) {
            Note(renamed, "1.0", bytes);
            ExpectEveryRevision(kim, renamed, false);
        } else {
            EXPECT_EQ(StockCo(renamed, "1.0"), bytes);
            EXPECT_EQ(StockCo(old, "1.0"), bytes);
        }
        EXPECT_EQ(StockLocker(old), "");
        // Nor is anything of the cut left beside them: a binary's half-made side folder went with the copy.
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(Archive(old)).parent_path())) {
            EXPECT_FALSE(entry.path().string().ends_with(".old")) << entry.path();
        }
    }
}

// The copy that a rename cut short left is the rename's own: run again, the rename says so where it cannot go on, and
// makes the copy anew where the document has gone on since.
TEST_P(KilledCommands, ARenameOverTheCopyThatItLeftCutShortSaysSoAndGoesOn) {
    ann.Write("m.txt", "rent 900\n");
    ann.Do({"add", "m.txt"});
    KilledAt(ann, {"rename", "m.txt", "n.txt"}, "rename m.txt,v");
    ASSERT_TRUE(fs::exists(Archive("n.txt"))) << "the kill came before the copy";

    // Another program has been writing the old archive for two minutes and a half.
    fs::remove(Record("m.txt"));
    std::ofstream(LockFile("m.txt")).close();
    fs::last_write_time(LockFile("m.txt"), fs::file_time_type::clock::now() - std::chrono::seconds(150));
    const Said held = ann.Apart({"rename", "m.txt", "n.txt"});
    // However long the rename took to give up.
    const std::string heldFor = std::regex_replace(held.err, std::regex(R"(\d+ minutes ago)"), "N minutes ago");
    EXPECT_EQ(WithoutTimes(heldFor),
              Concat("orvane: m.txt: cannot be renamed to n.txt, where a rename of it that was cut short left a copy ",
                     "of it: ", Archive("m.txt"), " is in use: its lock file ,m.txt, was made by another program at ",
                     "HH:MM:SS, N minutes ago, and is taken over at HH:MM:SS, once it is five minutes old\n"))
        << held;
    EXPECT_EQ(held.out, "");
    EXPECT_EQ(held.status, 1);
    fs::remove(LockFile("m.txt"));

    // Joe checks in a revision of the old document before Ann runs the rename again.
    ann.Do({"unlock", "m.txt"});
    joe.Do({"lock", "m.txt"});
    CheckIn(joe, "m.txt", "rent 950\n");
    ann.Do({"checkout", "m.txt"});
    EXPECT_EQ(ann.Apart({"rename", "m.txt", "n.txt"}), (Said{"m.txt: renamed to n.txt\n", "", 0}));
    EXPECT_EQ(StockRevisions("n.txt"), (std::vector<std::string>{"1.1", "1.0"}));
    EXPECT_EQ(StockCo("n.txt", "1.1"), "rent 950\n");
    EXPECT_EQ(StockRevisions("m.txt"), (std::vector<std::string>{"1.2", "1.1", "1.0"}));
    EXPECT_EQ(ann.Apart({"status"}), (Said{"Archived\t1.1\tn.txt\n", "", 0}));
}

// A rename cut short before its copy had an archive made no document: a new one added under the name is a document
// for everyone, and the rename run again leaves it as it is.
TEST_P(KilledCommands, AnAddUnderTheNameOfARenameCutBeforeItsCopyIsADocumentForEveryone) {
    for (const std::string extension : {"txt", "png"}) {
        SCOPED_TRACE(extension);
        const std::string old = Concat(extension, "/m.", extension), renamed = Concat(extension, "/n.", extension);
        const bool binary = extension == "png";
        const std::string bytes = binary ? RandomBytes(200000, 7) : "rent 900\n";
        const std::string other = binary ? RandomBytes(150000, 8) : "lease 12 months\n";
        fs::create_directories(ann.Path(extension));
        ann.Write(old, bytes);
        ann.Do({"add", old});
        joe.Do({"checkout", extension});
        // A binary's copy has its side folder by then.
        KilledAt(ann, {"rename", old, renamed}, Concat("rename n.", extension, ",v"));

        ann.Write(renamed, other);
        EXPECT_EQ(ann.Apart({"add", renamed}), (Said{Concat(renamed, ": added as 1.0\n"), "", 0}));
        EXPECT_EQ(kim.Apart({"checkout", renamed}), (Said{Concat(renamed, ": checked out 1.0\n"), "", 0}));
        EXPECT_TRUE(kim.Read(renamed) == other) << "Kim's copy is not Ann's new document";
        EXPECT_EQ(joe.Apart({"status", extension}),
                  (Said{Concat("Archived\t1.0\t", old, "\nNew\t1.0\t", renamed, "\n"), "", 0}));
        EXPECT_EQ(ann.Apart({"rename", old, renamed}),
                  (Said{"", Concat("orvane: ", renamed, ": exists already\n"), 1}));
        EXPECT_EQ(
            joe.Apart({"rename", old, renamed}),
            (Said{"", Concat("orvane: ", old, ": cannot be renamed to ", renamed, ", which has a history of its own\n"),
                  1}));
        EXPECT_TRUE(ann.Read(renamed) == other && joe.Read(old) == bytes) << "a copy here changed";
        EXPECT_EQ(StockRevisions(renamed), std::vector<std::string>{"1.0"});
        EXPECT_EQ(StockRevisions(old), std::vector<std::string>{"1.0"});
        EXPECT_EQ(StockLocker(old), "");
        if (binary) {
            Note(renamed, "1.0", other);
            ExpectEveryRevision(kim, renamed, false);
        } else {
            EXPECT_EQ(StockCo(renamed, "1.0"), other);
            EXPECT_EQ(StockCo(old, "1.0"), bytes);
        }
        // Nothing of the cut rename is left in the repository.
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(Archive(old)).parent_path())) {
            EXPECT_EQ(entry.path().filename().string().find(".orvane"), std::string::npos) << entry.path();
            EXPECT_FALSE(entry.path().string().ends_with(".old")) << entry.path();
        }
    }
}

// Another document under the new name whose first revision bears the same number, date, author and log as the
// document's own (one added in the same second by the same user) is no copy that a rename may write over.
TEST_P(KilledCommands, ARenameNeverWritesOverAnotherDocumentThatBearsTheDatesOfItsCopy) {
    ann.Write("m.txt", "rent 900\n");
    ann.Do({"add", "m.txt"});
    KilledAt(ann, {"rename", "m.txt", "n.txt"}, "rename n.txt,v");
    ASSERT_FALSE(fs::exists(Archive("n.txt"))) << "the kill came after the copy";
    std::stringstream archive;
    archive << std::ifstream(Archive("m.txt"), std::ios::binary).rdbuf();
    std::ofstream(Archive("n.txt"), std::ios::binary) << ReplaceAll(archive.str(), "rent 900", "rent 100");
    ASSERT_EQ(StockCo("n.txt", "1.0"), "rent 100\n");

    joe.Do({"checkout", "m.txt"});
    EXPECT_EQ(joe.Apart({"rename", "m.txt", "n.txt"}),
              (Said{"", "orvane: m.txt: cannot be renamed to n.txt, which has a history of its own\n", 1}));
    EXPECT_EQ(StockCo("n.txt", "1.0"), "rent 100\n");
    EXPECT_EQ(StockRevisions("m.txt"), std::vector<std::string>{"1.0"});
    EXPECT_EQ(kim.Apart({"checkout", "n.txt"}), (Said{"n.txt: checked out 1.0\n", "", 0}));
    EXPECT_EQ(kim.Read("n.txt"), "rent 100\n");
    EXPECT_EQ(ann.Apart({"status", "n.txt"}), (Said{"New\t1.0\tn.txt\n", "", 0}));
}

// The copy that a cut rename left is no document once the document has ended otherwise: removed, or renamed to
// another name. It goes, and nobody is handed it.
TEST_P(KilledCommands, TheCopyOfACutRenameGoesWhenTheDocumentEndsOtherwise) {
    struct End {
        std::string folder;
        std::vector<std::string> words;
        std::string said;
        std::string kept;  ///< What Kim's check-out of the folder brings.
    };
    const End ends[] = {
        {"gone", {"remove", "gone/m.txt"}, "gone/m.txt: removed\n", ""},
        {"moved",
         {"rename", "moved/m.txt", "moved/o.txt"},
         "moved/m.txt: renamed to moved/o.txt\n",
         "moved/o.txt: checked out 1.0\n"},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.folder);
        const std::string old = end.folder + "/m.txt", renamed = end.folder + "/n.txt";
        fs::create_directories(ann.Path(end.folder));
        ann.Write(old, "rent 900\n");
        ann.Do({"add", old});
        KilledAt(ann, {"rename", old, renamed}, "rename m.txt,v");
        ASSERT_TRUE(fs::exists(Archive(renamed))) << "the kill came before the copy";
        ann.Do({"unlock", old});

        EXPECT_EQ(ann.Apart(end.words), (Said{end.said, "", 0}));
        EXPECT_EQ(kim.Apart({"checkout", end.folder}), (Said{end.kept, "", 0}));
        EXPECT_FALSE(kim.Has(renamed));
        EXPECT_EQ(ann.Apart({"status", renamed}), (Said{"", Concat("orvane: ", renamed, ": no such file\n"), 1}));
        EXPECT_EQ(joe.Apart({"lock", renamed}), (Said{"", Concat("orvane: ", renamed, ": no such file\n"), 1}));
        EXPECT_FALSE(fs::exists(Archive(renamed)));
        EXPECT_EQ(StockRevisions(old), (std::vector<std::string>{"1.1", "1.0"}));
        EXPECT_EQ(StockCo(old, "1.0"), "rent 900\n");
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(Archive(old)).parent_path())) {
            EXPECT_EQ(entry.path().filename().string().find(".orvane"), std::string::npos) << entry.path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KilledCommands, testing::Values("exclusive", "single", "concurrent"));

}  // namespace
}  // namespace orvane::test
