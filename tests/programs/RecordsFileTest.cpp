#include "programs/orvane/RecordsFile.h"

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <variant>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/Files.h"
#include "platform/NamedMutex.h"
#include "tests/programs/EarlierRecords.h"
#include "tests/support/DiskFault.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using cli::records::Index;
using cli::records::Saved;
using cli::records::Snapshot;

constexpr std::string_view ThisRun = "this run";

/// Every record that was ever saved under each name, and the last.
struct History {
    std::map<std::string, std::set<std::string>> ever;
    std::map<std::string, std::string> last;

    void Add(const CStrMap<std::string>& saved) {
        for (const auto& [name, record] : saved) {
            ever[name].insert(record);
            last[name] = record;
        }
    }
    /// A record is one that was saved under its name, in this run.
    bool Vouches(const Saved& saved) const {
        const auto found = ever.find(std::string(saved.name));
        return saved.boot == ThisRun && found != ever.end() && found->second.contains(std::string(saved.record));
    }
};

std::map<std::string, std::string> AllOf(const Snapshot& snapshot) {
    std::map<std::string, std::string> all;
    for (const Saved& saved : snapshot.All()) all.emplace(saved.name, saved.record);
    return all;
}

/// Looks a name up as a command that names one file does.
std::optional<std::string> LookUp(const std::string& path, std::string_view name) {
    std::variant<Index, Snapshot> opened = Index::Open(path);
    const Snapshot found = std::holds_alternative<Index>(opened) ? std::get<Index>(opened).Find(name)
                                                                 : std::move(std::get<Snapshot>(opened));
    const std::optional<Saved> saved = found.Find(name);
    if (!saved) return std::nullopt;
    EXPECT_EQ(saved->boot, ThisRun);
    return std::string(saved->record);
}

class RecordsFile : public testing::Test {
protected:
    std::string Record(std::size_t size) { return RandomBytes(size, random_()); }
    std::string NameOf(std::size_t number) { return fmt::format("d{}.txt", number); }

    /// `count` names among the first `names`, each with a new record.
    CStrMap<std::string> Changes(std::size_t count, std::size_t names) {
        CStrMap<std::string> changes;
        while (changes.size() < count) changes[NameOf(random_() % names)] = Record(40 + random_() % 400);
        return changes;
    }

    bool Save(const CStrMap<std::string>& changes) {
        history_.Add(changes);
        return cli::records::Save(path_, changes, ThisRun);
    }

    TestHome home;
    std::string path_ = home.Path("records\\,records");
    std::mt19937 random_{7};
    History history_;
};

TEST_F(RecordsFile, WhatIsSavedIsFoundOneByOneAndWholeAndTheFileStaysNearItsSize) {
    ASSERT_TRUE(files::CreateDirectory(home.Path("records")));
    // Few records at a time are appended; many, or a table that fills, make the file be written anew.
    for (int round = 0; round < 300; ++round) {
        const std::size_t names = std::min<std::size_t>(3000, 20 + 10 * round);
        ASSERT_TRUE(Save(Changes(round % 50 == 49 ? 400 : 1 + round % 5, names))) << round;
        if (round % 25 != 0 && round < 290) continue;
        const Snapshot all = Snapshot::ReadAll(path_);
        ASSERT_EQ(AllOf(all), history_.last) << round;
        for (std::size_t number = 0; number < names; number += 7) {
            const auto found = history_.last.find(NameOf(number));
            EXPECT_EQ(LookUp(path_, NameOf(number)),
                      found == history_.last.end() ? std::nullopt : std::optional(found->second))
                << round << " " << number;
        }
    }

    // One record written again and again leaves its old bytes behind, which a save now and then drops.
    for (int round = 0; round < 6000; ++round) ASSERT_TRUE(Save({{"d1.txt", Record(400)}}));
    std::uint64_t live = 0;
    for (const auto& [name, record] : history_.last) live += 12 + name.size() + ThisRun.size() + record.size();
    EXPECT_LT(files::Examine(path_)->size, 2 * live + 512 * 1024);
    EXPECT_EQ(AllOf(Snapshot::ReadAll(path_)), history_.last);
}

TEST_F(RecordsFile, DamageLeavesEachRecordWholeOrAbsentNeverAnother) {
    ASSERT_TRUE(files::CreateDirectory(home.Path("records")));
    ASSERT_TRUE(Save(Changes(500, 500)));
    for (int round = 0; round < 40; ++round) ASSERT_TRUE(Save(Changes(1 + round % 3, 500)));
    const std::string whole = Content(path_);
    ASSERT_GT(whole.size(), 100'000U);

    // What a power cut, a bad disk or a writer at work can leave of a file that is written in place.
    std::vector<std::string> damages{"", whole + whole, whole.substr(0, whole.size() / 2) + std::string(4096, '\0')};
    for (std::size_t size = 0; size < whole.size(); size += 997) damages.push_back(whole.substr(0, size));
    for (std::size_t at = 0; at < whole.size(); at += at < 4096 ? 3 : 211) {
        damages.push_back(whole);
        damages.back()[at] ^= 0x10;
    }
    for (std::size_t at = 0; at < whole.size(); at += 16384) {
        damages.push_back(whole);
        damages.back().replace(at, 4096, std::string(std::min<std::size_t>(4096, whole.size() - at), '\0'));
    }
    for (const std::string& damaged : damages) {
        Put(path_, damaged);
        const Snapshot all = Snapshot::ReadAll(path_);
        for (const Saved& saved : all.All()) {
            ASSERT_TRUE(history_.Vouches(saved)) << saved.name << " of " << damaged.size() << " bytes";
        }
        for (std::size_t number = 0; number < 500; number += 37) {
            const std::optional<std::string> found = LookUp(path_, NameOf(number));
            ASSERT_TRUE(!found || history_.ever[NameOf(number)].contains(*found)) << number;
        }
    }

    // Saving over damage keeps what is whole and takes what is new.
    Put(path_, damages[damages.size() / 2]);
    const std::map<std::string, std::string> before = AllOf(Snapshot::ReadAll(path_));
    const CStrMap<std::string> changes = Changes(3, 500);
    ASSERT_TRUE(Save(changes));
    std::map<std::string, std::string> after = AllOf(Snapshot::ReadAll(path_));
    for (const auto& [name, record] : changes) EXPECT_EQ(std::exchange(after[name], {}), record);
    for (const auto& [name, record] : before) {
        if (!changes.contains(name)) {
            EXPECT_EQ(after[name], record) << name;
        }
    }
}

TEST_F(RecordsFile, ASaveThatFailsPartWayLeavesEachRecordTheOldOrTheNew) {
    ASSERT_TRUE(files::CreateDirectory(home.Path("records")));
    ASSERT_TRUE(Save(Changes(400, 400)));
    const std::string start = Content(path_);
    const std::map<std::string, std::string> before = AllOf(Snapshot::ReadAll(path_));
    // Of names that have records, and of new ones too; few, which are appended, and many, which rewrite the file.
    for (const auto& [count, names] : {std::pair(3, 400), std::pair(40, 600), std::pair(100, 600)}) {
        const CStrMap<std::string> changes = Changes(count, names);
        for (int victim = 1, struck = true; struck; ++victim) {
            Put(path_, start);
            int changesMade = 0;
            bool saved = false;
            {
                const DiskFault fault([&](FileChange, std::string_view path) {
                    return path.ends_with(",records") && ++changesMade == victim;
                });
                saved = cli::records::Save(path_, changes, ThisRun);
                struck = fault.Struck();
            }
            EXPECT_NE(saved, struck) << victim;
            // A record that was to change may still be the old one, or none where there was none, until the save
            // succeeds; every other stays as it was.
            std::map<std::string, std::optional<std::string>> names(before.begin(), before.end());
            for (const auto& [name, record] : changes) names.try_emplace(name);
            for (const auto& [name, old] : names) {
                const std::optional<std::string> found = LookUp(path_, name);
                const std::string* changed = Lookup(changes, name);
                EXPECT_TRUE((changed && found == *changed) || ((!changed || !saved) && found == old))
                    << victim << " " << name;
            }
        }
    }
}

TEST_F(RecordsFile, WritersMeanwhileKeepEachOthersRecordsAndReadersSeeOnlyWholeOnes) {
    constexpr int Writers = 6;
    constexpr int Saves = 60;
    ASSERT_TRUE(files::CreateDirectory(home.Path("records")));
    std::mutex historyMutex;
    std::vector<std::thread> threads;
    std::atomic<int> writing = Writers;
    for (int writer = 0; writer < Writers; ++writer) {
        threads.emplace_back([&, writer] {
            std::mt19937 random(writer);
            for (int save = 0; save < Saves; ++save) {
                // Now and then many at once, which writes the file anew while the others read it.
                const int count = save % 20 == 19 ? 300 : 1 + save % 3;
                CStrMap<std::string> changes;
                for (int each = 0; each < count; ++each) {
                    changes[fmt::format("w{}-{}.txt", writer, random() % 400)] =
                        RandomBytes(50 + random() % 300, random());
                }
                {
                    const std::scoped_lock lock(historyMutex);
                    history_.Add(changes);
                }
                NamedMutex mutex("FileRecords");
                const std::scoped_lock lock(mutex);
                ASSERT_TRUE(cli::records::Save(path_, changes, ThisRun));
            }
            --writing;
        });
    }
    std::atomic<int> seen = 0;
    threads.emplace_back([&] {
        while (writing > 0) {
            const Snapshot all = Snapshot::ReadAll(path_);
            const std::scoped_lock lock(historyMutex);
            for (const Saved& saved : all.All()) {
                ASSERT_TRUE(history_.Vouches(saved)) << saved.name;
                ++seen;
            }
        }
    });
    for (std::thread& thread : threads) thread.join();
    EXPECT_GT(seen, 0);
    EXPECT_EQ(AllOf(Snapshot::ReadAll(path_)), history_.last);
}

TEST_F(RecordsFile, RecordsOfTheBuildBeforeAreReadWithTheRunsTheyCameFromAndKeptOnTheNextSave) {
    const std::map<std::string, std::string> records{{"1.txt", Record(60)}, {"plan.txt", Record(300)}, {"zoo.txt", ""}};
    std::map<std::string, std::string> marked = records;
    marked["\\boot"] = ThisRun;
    marked["\\doubted"] = std::string("1.txt\0zoo.txt", 13);
    const std::map<std::string, std::map<std::string, std::string>> runs{
        {"this run", {{"1.txt", "an earlier run"}, {"plan.txt", "this run"}, {"zoo.txt", "an earlier run"}}},
        {"", {{"1.txt", ""}, {"plan.txt", ""}, {"zoo.txt", ""}}},
    };
    for (const auto& file : {marked, records}) {
        Put(path_, EarlierRecordsForm(file));
        const std::map<std::string, std::string>& expected = runs.at(file.contains("\\boot") ? "this run" : "");
        const auto runsOf = [](const Snapshot& snapshot) {
            std::map<std::string, std::string> runs;
            for (const Saved& saved : snapshot.All()) runs.emplace(saved.name, saved.boot);
            return runs;
        };
        EXPECT_EQ(AllOf(Snapshot::ReadAll(path_)), records);
        EXPECT_EQ(runsOf(Snapshot::ReadAll(path_)), expected);

        ASSERT_TRUE(cli::records::Save(path_, {{"new.txt", "new"}}, ThisRun));
        std::map<std::string, std::string> after = records;
        after["new.txt"] = "new";
        std::map<std::string, std::string> afterRuns = expected;
        afterRuns["new.txt"] = ThisRun;
        EXPECT_EQ(AllOf(Snapshot::ReadAll(path_)), after);
        EXPECT_EQ(runsOf(Snapshot::ReadAll(path_)), afterRuns);

        // One byte off, and nothing of the earlier form is believed.
        std::string damaged = EarlierRecordsForm(file);
        damaged[damaged.size() / 2] ^= 1;
        Put(path_, damaged);
        EXPECT_THAT(Snapshot::ReadAll(path_).All(), testing::IsEmpty());
    }
}

}  // namespace
}  // namespace orvane::test
