// A check-in killed once the archive had its revision, before the records of the work folder were saved: the next edit
// is made to that revision, which is the user's own, and goes in without a word about newer revisions.

#include <array>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "runners/rcs/RevisionText.h"
#include "tests/stories/ThreeWorkstations.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

using testing::HasSubstr;
using testing::Not;

/// Runs `orvane` at `desk` with `script` standing in for the stock `rcs`, which it finds after it on the path.
std::string WithStockRcs(const TestRepository& repository, const Desk& desk, std::vector<std::string> words,
                         std::string_view script) {
    const fs::path bin = repository.HostPath("killing-rcs");
    fs::create_directories(bin);
    std::ofstream(bin / "rcs") << script;
    fs::permissions(bin / "rcs", fs::perms::owner_all);
    const ProcessResult result =
        RunProgram({.program = ORVANE_BIN_DIR "/orvane",
                    .arguments = std::move(words),
                    .folder = desk.Path(),
                    .environment = {{"ORVANE_HOME", repository.Home(desk.User())},
                                    {"LOGNAME", desk.User()},
                                    {"PATH", Concat(bin.string(), ":", host::Environment("PATH"))}},
                    .errorsToOutput = true});
    EXPECT_FALSE(result.Succeeded()) << result.output;
    return result.output;
}

/// Runs `orvane` at `desk` with a stock `rcs` that, once a check-in of its own has stored the revision, kills the
/// `orvane` that ran it: what a user's kill at the worst moment leaves. Only a text too long for Orvane's own writer of
/// archives goes to the stock `ci`.
std::string KilledOnceStored(const TestRepository& repository, const Desk& desk, std::vector<std::string> words,
                             std::string_view signal = "KILL") {
    return WithStockRcs(repository, desk, std::move(words),
                        Concat("#!/bin/sh\n"
                               "PATH=${PATH#*:} rcs \"$@\" || exit\n"
                               "if [ \"$1\" = ci ]; then kill -",
                               signal, " $PPID; fi\n"));
}

/// The revision after "1.N" on the trunk.
std::string After(std::string_view revision) {
    return Concat("1.", std::to_string(std::stoi(std::string(revision.substr(2))) + 1));
}

struct Road {
    const char* mode;
    bool lockFirst;  ///< The lock is taken by a verb of its own, not by the check-in.
};

/// What the user's text looks like, which is not what the archive gives back: a killed check-in leaves it so.
enum class Form {
    Plain,
    Keyword,  ///< With "$Id$", whose value the check-in would have written.
    CrLf,     ///< With CR LF, where the project keeps LF.
};

class InterruptedCheckIn : public ThreeWorkstations, public testing::WithParamInterface<std::tuple<Road, Form>> {};

TEST_P(InterruptedCheckIn, LeavesTheNextEditToGoIn) {
    const auto [road, kind] = GetParam();
    const Form form = kind;
    const auto [mode, lockFirst] = road;
    Start(mode);
    if (form == Form::Keyword) {
        repository.Restart();
        TestRepository::Configure([](ProjectPrm& prm) { prm.keyExpand = true; });
    }
    const std::string_view end = form == Form::CrLf ? "\r\n" : "\n";
    std::string terms = form == Form::Keyword ? "$Id$\n" : "";
    while (terms.size() <= 9 << 20) terms += Concat("clause ", std::to_string(terms.size()), end);
    // As the archive keeps it, and as the work file is once the check-in has done its work.
    const auto stored = [&](std::string text) {
        if (form == Form::CrLf) text = ReplaceAll(text, "\r\n", "\n");
        return text;
    };
    const auto lease = [&](std::string_view rent) { return Concat(terms, ReplaceAll(rent, "\n", end)); };
    const auto expectHolds = [&](std::string_view text) {
        const std::string held = ann.Read("lease.txt");
        if (form == Form::Keyword) {
            EXPECT_TRUE(rcs::SameButForKeywordValues(held, text) && held != text) << "its keyword was not expanded";
        } else {
            EXPECT_TRUE(held == stored(std::string(text))) << "the work file holds another text";
        }
    };
    ann.Write("lease.txt", lease("rent 900\n"));
    ann.Do({"add", "lease.txt"});
    Note("lease.txt", "1.0", stored(lease("rent 900\n")));

    for (const char* next : {"checkin", "lock"}) {
        SCOPED_TRACE(next);
        const std::string head = StockRevisions("lease.txt").front();
        if (lockFirst) ann.Do({"lock", "lease.txt"});
        ann.Write("lease.txt", lease(Concat("rent 950 after ", head, "\n")));
        const std::string given = lease(Concat("rent 950 after ", head, "\n"));
        KilledOnceStored(repository, ann, {"checkin", "-m", "raise", "lease.txt"});
        Note("lease.txt", After(head), stored(given));
        const std::string made = StockRevisions("lease.txt").front();
        ASSERT_EQ(made, After(head)) << "the killed check-in stored nothing";

        // Ann looks at what the check-in did, and edits on.
        EXPECT_EQ(StatusOf(ann, "lease.txt"), "Archived\t" + made);
        expectHolds(given);
        const std::string further = lease(Concat("rent 950 after ", head, "\nfrom May\n"));
        ann.Write("lease.txt", further);
        const std::string newer = Concat("revision ", made, " is newer");
        if (std::string_view(next) == "lock") {
            EXPECT_THAT(ann.Do({"lock", "lease.txt"}), Not(HasSubstr(newer)));
            EXPECT_EQ(StockLocker("lease.txt"), "ann");
        }
        EXPECT_THAT(ann({"checkin", "-m", "from May", "lease.txt"}), HasSubstr(Concat("checked in as ", After(made))));
        Note("lease.txt", After(made), stored(further));
        expectHolds(further);
        EXPECT_EQ(StockLocker("lease.txt"), "");
    }
    // Keywords are given their values by a check-out, so only the stored texts can be noted.
    if (form != Form::Keyword) ExpectEveryRevision(kim, "lease.txt");
}

TEST_P(InterruptedCheckIn, AnEditMadeBeforeTheNextCommandIsMadeToTheUsersOwnRevision) {
    const auto [road, form] = GetParam();
    Start(road.mode);
    if (form == Form::Keyword) {
        repository.Restart();
        TestRepository::Configure([](ProjectPrm& prm) { prm.keyExpand = true; });
    }
    const std::string_view end = form == Form::CrLf ? "\r\n" : "\n";
    std::string text = form == Form::Keyword ? "$Id$\n" : "";
    while (text.size() <= 9 << 20) text += Concat("clause ", std::to_string(text.size()), end);
    const auto stored = [crLf = form == Form::CrLf](const std::string& bytes) {
        return crLf ? ReplaceAll(bytes, "\r\n", "\n") : bytes;
    };
    ann.Write("lease.txt", Concat(text, "rent 900", end));
    ann.Do({"add", "lease.txt"});
    if (road.lockFirst) ann.Do({"lock", "lease.txt"});
    const std::string given = Concat(text, "rent 950", end);
    ann.Write("lease.txt", given);
    KilledOnceStored(repository, ann, {"checkin", "-m", "raise", "lease.txt"});
    ASSERT_EQ(StockRevisions("lease.txt").front(), "1.1") << "the killed check-in stored nothing";

    // Before any command, Ann edits on. 1.1 is her own check-in, which her edit is made to: nothing is newer, and
    // nothing is to be merged.
    const std::string further = Concat(given, "from May", end);
    ann.Write("lease.txt", further);
    EXPECT_EQ(ann.Apart({"status", "lease.txt"}), (Said{"Modified (Unlocked)\t1.1\tlease.txt\n", "", 0}));
    if (road.lockFirst) {
        EXPECT_EQ(ann.Apart({"lock", "lease.txt"}), (Said{"lease.txt: locked 1.1\n", "", 0}));
        EXPECT_EQ(StockLocker("lease.txt"), "ann");
        EXPECT_EQ(ann.Apart({"status", "lease.txt"}), (Said{"Modified\t1.1\tlease.txt\n", "", 0}));
    }
    EXPECT_TRUE(ann.Read("lease.txt") == further) << "the edit is not in the work file";
    EXPECT_EQ(ann.Apart({"checkin", "-m", "from May", "lease.txt"}), (Said{"lease.txt: checked in as 1.2\n", "", 0}));
    EXPECT_TRUE(rcs::SameButForKeywordValues(StockCo("lease.txt", "1.1"), stored(given)));
    EXPECT_TRUE(rcs::SameButForKeywordValues(StockCo("lease.txt", "1.2"), stored(further)));
    EXPECT_EQ(StockLocker("lease.txt"), "");
    EXPECT_EQ(StatusOf(ann, "lease.txt"), "Archived\t1.2");
}

/// A stock `rcs` whose check-in goes on alone once the `orvane` that ran it is killed, and writes as the stock program
/// does: its lock file first, then the new archive into it, which it renames over the archive a second later. The next
/// command comes while it writes.
constexpr std::string_view WriterThatOutlivesOrvane = R"(#!/bin/bash
[ "$1" = ci ] || PATH=${PATH#*:} exec rcs "$@"
archive=${!#}
lock=${archive%/*}/,${archive##*/}
lock=${lock%v}
: >"$lock"
kill -KILL $PPID
exec </dev/null >/dev/null 2>&1
side=$(mktemp -d)
arguments=("$@")
arguments[-1]=$side/${archive##*/}
cp "$archive" "$side/"
PATH=${PATH#*:} rcs "${arguments[@]}"
mv "$side/${archive##*/}" "$lock"
sleep 1
mv "$lock" "$archive"
rm -rf "$side"
)";

class OutlivedCheckIn : public ThreeWorkstations, public testing::WithParamInterface<Road> {};

TEST_P(OutlivedCheckIn, IsTheUsersOwnRevisionToTheCommandThatComesAtOnce) {
    const auto [mode, lockFirst] = GetParam();
    Start(mode);
    repository.Restart();
    TestRepository::Configure([](ProjectPrm& prm) { prm.keyExpand = true; });
    ann.Write("lease.txt", "$Id$\nrent 900\n");
    ann.Do({"add", "lease.txt"});
    if (lockFirst) ann.Do({"lock", "lease.txt"});
    ann.Write("lease.txt", "$Id$\nrent 950\n");
    WithStockRcs(repository, ann, {"checkin", "-m", "raise", "lease.txt"}, WriterThatOutlivesOrvane);

    // Ann looks at once, while the stock program still writes the revision, then edits on.
    EXPECT_EQ(ann.Apart({"status", "lease.txt"}), (Said{"Archived\t1.1\tlease.txt\n", "", 0}));
    EXPECT_EQ(StockRevisions("lease.txt").front(), "1.1");
    EXPECT_EQ(StockCo("lease.txt", "1.1"), "$Id$\nrent 950\n");
    EXPECT_EQ(StockLocker("lease.txt"), "");
    ann.Write("lease.txt", ann.Read("lease.txt") + "from May\n");
    if (lockFirst) {
        EXPECT_EQ(ann.Apart({"lock", "lease.txt"}), (Said{"lease.txt: locked 1.1\n", "", 0}));
        EXPECT_EQ(StockLocker("lease.txt"), "ann");
    }
    EXPECT_EQ(ann.Apart({"checkin", "-m", "from May", "lease.txt"}), (Said{"lease.txt: checked in as 1.2\n", "", 0}));
    EXPECT_TRUE(rcs::SameButForKeywordValues(StockCo("lease.txt", "1.2"), "$Id$\nrent 950\nfrom May\n"))
        << StockCo("lease.txt", "1.2");
    EXPECT_EQ(StockLocker("lease.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, OutlivedCheckIn,
                         testing::Values(Road{"exclusive", true}, Road{"single", false}, Road{"concurrent", false}),
                         [](const testing::TestParamInfo<Road>& info) { return std::string(info.param.mode); });

/// A stock `rcs` whose check-in is killed together with the `orvane` that ran it, as a closed terminal or a service
/// stop kills a command, once it has made its lock file and begun to write the archive's next form into it.
constexpr std::string_view WriterKilledWithOrvane = R"(#!/bin/bash
[ "$1" = ci ] || PATH=${PATH#*:} exec rcs "$@"
archive=${!#}
lock=${archive%/*}/,${archive##*/}
lock=${lock%v}
head -c 100 "$archive" >"$lock"
chmod a-w "$lock"
kill -KILL $PPID $$
)";

TEST_P(OutlivedCheckIn, LeftWithTheLockFileOfItsStockProgramWhenBothAreKilledIsFreeAtOnce) {
    const auto [mode, lockFirst] = GetParam();
    Start(mode);
    repository.Restart();
    TestRepository::Configure([](ProjectPrm& prm) { prm.keyExpand = true; });
    ann.Write("lease.txt", "$Id$\nrent 900\n");
    ann.Do({"add", "lease.txt"});
    if (lockFirst) ann.Do({"lock", "lease.txt"});
    ann.Write("lease.txt", "$Id$\nrent 950\n");
    WithStockRcs(repository, ann, {"checkin", "-m", "raise", "lease.txt"}, WriterKilledWithOrvane);
    const fs::path folder = fs::path(Archive("lease.txt")).parent_path();
    ASSERT_TRUE(fs::exists(folder / ",lease.txt,")) << "the stock program made no lock file";

    // Nobody is at work on the archive any more: the next command goes on at once, whoever gives it.
    EXPECT_EQ(ann.Apart({"status", "lease.txt"}), (Said{"Modified\t1.0\tlease.txt\n", "", 0}));
    EXPECT_EQ(ann.Apart({"checkin", "-m", "raise", "lease.txt"}), (Said{"lease.txt: checked in as 1.1\n", "", 0}));
    EXPECT_TRUE(rcs::SameButForKeywordValues(StockCo("lease.txt", "1.1"), "$Id$\nrent 950\n"))
        << StockCo("lease.txt", "1.1");
    EXPECT_EQ(StockLocker("lease.txt"), "");
    if (lockFirst) {
        joe.Do({"checkout", "lease.txt"});
        EXPECT_EQ(joe.Apart({"lock", "lease.txt"}), (Said{"lease.txt: locked 1.1\n", "", 0}));
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        EXPECT_FALSE(name.starts_with(',') || name.starts_with(".orvane")) << name << " is left beside the archive";
    }
}

TEST_F(ThreeWorkstations, AnAddKilledAmidAFolderLeavesOnlyWholeArchivesAndTheNextAddFinishes) {
    // An add writes the archives of a folder's new documents ahead, 128 at a time. The ".c" document goes to the stock
    // program, which kills the add amid the second batch, with the rest of that batch written ahead and not yet added.
    Start("single");
    std::map<std::string, std::string> texts;
    for (int number = 0; number < 140; ++number) {
        const std::string digits = std::to_string(1000 + number).substr(1);
        texts[Concat("terms/d", digits, ".txt")] = Concat("clause ", digits, "\n", std::string(2000, 'x'), "\n");
    }
    texts["terms/d130.c"] = "int clause;\n";
    for (int number = 0; number < 5; ++number) texts[Concat("annex/a", std::to_string(number), ".txt")] = "annex\n";
    for (const auto& [name, text] : texts) ann.Write(name, text);

    KilledOnceStored(repository, ann, {"add", "."});
    std::size_t archived = 0;
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(ann.Read(name), text) << name;
        if (!fs::exists(Archive(name))) continue;
        ++archived;
        EXPECT_TRUE(StockCo(name, "1.0") == text) << name << " is archived, but not whole";
    }
    EXPECT_EQ(archived, 5U + 131U) << "the kill came elsewhere than amid the second batch";

    ann.Do({"add", "."});
    for (const auto& [name, text] : texts) EXPECT_TRUE(StockCo(name, "1.0") == text) << name;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(OnHost(ProjectArchives()))) {
        if (entry.path().filename().string().starts_with(",")) ADD_FAILURE() << entry.path() << " is held";
    }
    Note("terms/d139.txt", "1.0", texts["terms/d139.txt"]);
    ExpectEveryRevision(ann, "terms/d139.txt");
    EXPECT_EQ(StatusOf(ann, "terms/d139.txt"), "Archived\t1.0");
}

TEST_F(ThreeWorkstations, AnAddInterruptedAtTheFirstOfThreeNamedDocumentsNamesBothOthers) {
    // The ".c" document goes to the stock program, which interrupts the add once it has stored it.
    Start("single");
    for (const char* name : {"a.c", "b.txt", "c.txt"}) ann.Write(name, "text\n");
    const std::string said = KilledOnceStored(repository, ann, {"add", "a.c", "b.txt", "c.txt"}, "INT");
    EXPECT_THAT(said, HasSubstr("interrupted; not reached: b.txt, c.txt"));
}

std::string NameOf(const testing::TestParamInfo<InterruptedCheckIn::ParamType>& info) {
    const auto& [road, form] = info.param;
    constexpr std::array<const char*, 3> forms = {"", "WithAKeyword", "WithCrLf"};
    return Concat(road.mode, road.lockFirst ? "LockedFirst" : "", forms.at(static_cast<std::size_t>(form)));
}

INSTANTIATE_TEST_SUITE_P(Roads, InterruptedCheckIn,
                         testing::Combine(testing::Values(Road{"exclusive", true}, Road{"single", true},
                                                          Road{"single", false}, Road{"concurrent", false}),
                                          testing::Values(Form::Plain, Form::Keyword, Form::CrLf)),
                         NameOf);

}  // namespace
}  // namespace orvane::test

namespace orvane::test {
namespace {

/// Ann at a second workstation of her own, under the same name: her locks are the same locks there.
std::string AtLaptop(const TestRepository& repository, std::vector<std::string> words) {
    const std::string folder = repository.HostPath("laptop/Docs");
    std::filesystem::create_directories(folder);
    const ProcessResult result =
        RunProgram({.program = ORVANE_BIN_DIR "/orvane",
                    .arguments = std::move(words),
                    .folder = FromHostPath(folder),
                    .environment = {{"ORVANE_HOME", repository.Home("ann-laptop")}, {"LOGNAME", "ann"}},
                    .errorsToOutput = true});
    return result.output + (result.Succeeded() ? "" : "FAILED");
}

TEST_F(ThreeWorkstations, EditsToARevisionThatTheSameUserCheckedInElsewhereAreStillRefused) {
    Start("exclusive");
    ann.Write("lease.txt", "rent 900\n");
    ann.Do({"add", "lease.txt"});
    ann.Do({"lock", "lease.txt"});
    EXPECT_THAT(AtLaptop(repository, {"init", "--repository", OnHost(repository.Root()), "--project", "Docs"}),
                HasSubstr("Joined the repository"));
    EXPECT_THAT(AtLaptop(repository, {"checkout", "lease.txt"}), HasSubstr("checked out 1.0"));
    CheckIn(ann, "lease.txt", "rent 950\n", {"-l"});

    // The laptop's copy was made from 1.0 under Ann's lock; 1.1 is Ann's own, but was not made from this copy.
    Put(repository.Path("laptop\\Docs\\lease.txt"), "rent 900\npets allowed\n");
    EXPECT_THAT(AtLaptop(repository, {"checkin", "-m", "pets", "lease.txt"}),
                AllOf(HasSubstr("revision 1.1 is newer"), testing::EndsWith("FAILED")));
    EXPECT_EQ(StockRevisions("lease.txt").front(), "1.1");
    EXPECT_EQ(StockCo("lease.txt", "1.1"), "rent 950\n");
}

}  // namespace
}  // namespace orvane::test
