// An archive in the shared repository is cut in half, and its time kept, as bit rot, `cp -p` or `rsync -t` leave it.
// Every verb that reads it names the archive and the damage, and fails; the stock tools' own words stay out.

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

struct Said {
    std::string output, errors;
    int status = 0;
    bool operator==(const Said&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Said& said) {
    return stream << "status " << said.status << "\nout: " << said.output << "\nerr: " << said.errors;
}

std::string Terms(std::string_view tail) {
    std::string text;
    for (int clause = 0; clause < 2000; ++clause) text += Concat("clause ", std::to_string(clause), "\n");
    return text + std::string(tail);
}

class DamagedArchives : public ThreeWorkstations, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Start(GetParam()); }

    Said Run(const Desk& desk, std::vector<std::string> words) const {
        const ProcessResult result =
            RunProgram({.program = ORVANE_BIN_DIR "/orvane",
                        .arguments = std::move(words),
                        .folder = desk.Path(),
                        .environment = {{"ORVANE_HOME", repository.Home(desk.User())}, {"LOGNAME", desk.User()}}});
        return {result.output, result.errors, result.status};
    }

    /// Writes `bytes` over the archive and gives it back the time that it had.
    void Replace(std::string_view name, std::string_view bytes) const {
        const fs::path archive = Archive(name);
        const fs::file_time_type time = fs::last_write_time(archive);
        fs::permissions(archive, fs::perms::owner_write, fs::perm_options::add);
        std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
        fs::last_write_time(archive, time);
        fs::permissions(archive, fs::perms::owner_write, fs::perm_options::remove);
    }
    std::string Bytes(std::string_view name) const {
        std::ifstream stream(Archive(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), {}};
    }
};

TEST_P(DamagedArchives, AnArchiveCutInHalfWithItsTimeKeptIsNamedByEveryVerbThatReadsIt) {
    ann.Write("plan.txt", Terms(""));
    ann.Do({"add", "plan.txt"});
    CheckIn(ann, "plan.txt", Terms("rent 950\n"));
    joe.Do({"checkout", "plan.txt"});
    EXPECT_EQ(StatusOf(joe, "plan.txt"), "Archived\t1.1");
    const std::string whole = Bytes("plan.txt");
    const fs::file_time_type written = fs::last_write_time(Archive("plan.txt"));
    Replace("plan.txt", whole.substr(0, whole.size() / 2));

    const std::string damaged = Concat("orvane: plan.txt: its archive ", Archive("plan.txt"),
                                       " cannot be read: damaged archive: it ends inside a string\n");
    const struct Case {
        const Desk& desk;
        std::vector<std::string> words;
        int status;
    } cases[] = {
        {joe, {"checkout", "-r", "1.0", "-o", "old.txt", "plan.txt"}, 1},
        {joe, {"lock", "plan.txt"}, 1},
        {joe, {"log", "plan.txt"}, 1},
        {ann, {"checkout", "-l", "plan.txt"}, 1},
        {kim, {"checkout", "plan.txt"}, 1},
        {kim, {"status", "plan.txt"}, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.desk.User() + " " + testing::PrintToString(each.words));
        const Said said = Run(each.desk, each.words);
        EXPECT_EQ(said.errors, damaged);
        EXPECT_EQ(said.status, each.status);
        if (each.words.front() == "status") {
            EXPECT_EQ(said.output, "Unknown\t\tplan.txt\n");
        }
    }
    EXPECT_FALSE(joe.Has("old.txt"));
    EXPECT_EQ(StockLocker("plan.txt"), "") << "a damaged archive was written on";

    // The same archive with a new time is read afresh, and said so just the same.
    fs::last_write_time(Archive("plan.txt"), fs::file_time_type::clock::now());
    EXPECT_EQ(Run(joe, {"status", "plan.txt"}), (Said{"Unknown\t\tplan.txt\n", damaged, 1}));
    EXPECT_EQ(Run(joe, {"diff", "plan.txt"}), (Said{"", damaged, 2}));

    // Put back whole from a backup, with the time it had then, it serves again.
    Replace("plan.txt", whole);
    fs::last_write_time(Archive("plan.txt"), written);
    EXPECT_EQ(Run(joe, {"lock", "plan.txt"}), (Said{"plan.txt: locked 1.1\n", "", 0}));
}

TEST_P(DamagedArchives, AnArchiveThatTheStockProgramCannotParseIsNamedInOurWords) {
    ann.Write("notes.txt", "notes\n");
    ann.Do({"add", "notes.txt"});
    Replace("notes.txt", "head 1.0;\naccess;\nsymbols;\nlocks; strict;\nbogus!!\n");
    const Said said = Run(ann, {"lock", "notes.txt"});
    EXPECT_EQ(said.status, 1) << said;
    EXPECT_THAT(said.errors, testing::StartsWith(Concat("orvane: notes.txt: its archive ", Archive("notes.txt"),
                                                        " cannot be read: damaged archive: ")));
    EXPECT_THAT(said.errors, testing::Not(testing::HasSubstr("frob")));
    EXPECT_THAT(said.errors, testing::Not(testing::HasSubstr("aborted")));
}

TEST_P(DamagedArchives, AnArchivePutBackWholeWithTheTimeItHadWhenCutServesTheWorkstationThatSawItDamaged) {
    ann.Write("plan.txt", Terms(""));
    ann.Do({"add", "plan.txt"});
    CheckIn(ann, "plan.txt", Terms("rent 950\n"));
    // An hour old, its time is proof to Joe's record that the archive is the one it read.
    fs::last_write_time(Archive("plan.txt"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    joe.Do({"checkout", "plan.txt"});
    EXPECT_EQ(StatusOf(joe, "plan.txt"), "Archived\t1.1");
    const std::string whole = Bytes("plan.txt");
    Replace("plan.txt", whole.substr(0, whole.size() / 2));
    const std::string damaged = Concat("orvane: plan.txt: its archive ", Archive("plan.txt"),
                                       " cannot be read: damaged archive: it ends inside a string\n");
    EXPECT_EQ(Run(joe, {"lock", "plan.txt"}), (Said{"", damaged, 1}));
    EXPECT_EQ(Run(joe, {"status", "plan.txt"}), (Said{"Unknown\t\tplan.txt\n", damaged, 1}));

    Replace("plan.txt", whole);
    EXPECT_EQ(Run(joe, {"status", "plan.txt"}), (Said{"Archived\t1.1\tplan.txt\n", "", 0}));
    EXPECT_EQ(Run(joe, {"checkout", "-r", "1.0", "-o", "old.txt", "plan.txt"}).status, 0);
    EXPECT_TRUE(joe.Read("old.txt") == Terms("")) << "revision 1.0 came back otherwise";
    EXPECT_EQ(Run(joe, {"log", "plan.txt"}).status, 0);
    EXPECT_EQ(Run(joe, {"lock", "plan.txt"}), (Said{"plan.txt: locked 1.1\n", "", 0}));
}

INSTANTIATE_TEST_SUITE_P(Modes, DamagedArchives, testing::Values("exclusive", "single", "concurrent"));

}  // namespace
}  // namespace orvane::test
