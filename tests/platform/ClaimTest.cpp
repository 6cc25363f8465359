#include "platform/Claim.h"

#include <array>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/TempFiles.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using Kind = ClaimHolder::Kind;

std::string TimeOfDay(std::time_t time) {
    std::array<char, 16> text{};
    std::tm local{};
    localtime_r(&time, &local);
    return {text.data(), std::strftime(text.data(), text.size(), "%H:%M:%S", &local)};
}

class Claims : public testing::Test {
protected:
    std::string Name() const { return home.Path(",plan.txt,"); }
    std::string Record() const { return home.HostPath(".orvane=,plan.txt,"); }

    /// Runs `hold` in a child that holds the name until told to go, and returns once it holds it.
    pid_t ChildHolding(const std::function<std::optional<Claim>()>& take = {}) {
        ready_ = Pipe();
        go_ = Pipe();
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const bool told = [&] {
                const std::optional<Claim> claim = take ? take() : Claim::Take(Name());
                char byte = claim ? 'y' : 'n';
                return write(ready_[1], &byte, 1) == 1 && read(go_[0], &byte, 1) == 1;
            }();
            _exit(told ? 0 : 2);
        }
        char byte = 0;
        EXPECT_EQ(read(ready_[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'y');
        return child;
    }
    void LetGo(pid_t child, int signal = 0) {
        const char byte = 'g';
        if (signal != 0) {
            kill(child, signal);
        } else {
            EXPECT_EQ(write(go_[1], &byte, 1), 1);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
    }

    static std::array<int, 2> Pipe() {
        std::array<int, 2> ends{};
        EXPECT_EQ(pipe(ends.data()), 0);
        return ends;
    }

    TestHome home;
    TestClock clock;
    std::array<int, 2> ready_{}, go_{};
};

TEST_F(Claims, ANameIsHeldWhileItsClaimLivesAndGoesWithItsRecord) {
    clock.StopAt(std::time(nullptr));
    {
        std::optional<Claim> claim = Claim::Take(Name());
        ASSERT_TRUE(claim);
        EXPECT_TRUE(files::Exists(Name()));
        ClaimHolder holder;
        EXPECT_FALSE(Claim::Take(Name(), Claim::MakeEmpty, &holder));
        EXPECT_EQ(files::LastError(), files::Error::AlreadyExists);
        EXPECT_EQ(holder.kind, Kind::Running);
        EXPECT_EQ(holder.process, getpid());
        EXPECT_EQ(holder.user, "ann");
        EXPECT_EQ(holder.computer, host::ComputerName());
        EXPECT_EQ(Claim::Describe(holder, ",plan.txt,"),
                  " by ann (process " + std::to_string(getpid()) + " on " + host::ComputerName() + ") since " +
                      TimeOfDay(holder.since) + ", for 0 seconds; it is free as soon as that process ends");
    }
    EXPECT_FALSE(files::Exists(Name()));
    EXPECT_FALSE(std::filesystem::exists(Record()));

    // A name that was renamed away is not deleted; its record goes all the same.
    {
        std::optional<Claim> claim = Claim::Take(Name());
        ASSERT_TRUE(claim);
        std::filesystem::rename(claim->HostPath(), home.HostPath("plan.txt,v"));
        claim->Gone();
    }
    EXPECT_TRUE(files::Exists(home.Path("plan.txt,v")));
    EXPECT_FALSE(std::filesystem::exists(Record()));
}

TEST_F(Claims, AnotherProcessKeepsTheNameUntilItEndsAndAKilledOneLosesItAtOnce) {
    const pid_t holder = ChildHolding();
    ClaimHolder seen;
    EXPECT_FALSE(Claim::Take(Name(), Claim::MakeEmpty, &seen));
    EXPECT_EQ(seen.kind, Kind::Running);
    EXPECT_EQ(seen.process, holder);
    // However old the name is, a maker that runs keeps it.
    clock.Advance(std::chrono::hours(1));
    EXPECT_FALSE(Claim::Take(Name()));
    clock.Advance(-std::chrono::hours(1));

    LetGo(holder, SIGKILL);
    const std::optional<ClaimHolder> left = Claim::HolderOf(Name());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->kind, Kind::Ended);
    EXPECT_EQ(Claim::Describe(*left, ",plan.txt,"), ": its lock file ,plan.txt, was left by ann (process " +
                                                        std::to_string(holder) + " on " + host::ComputerName() +
                                                        "), which has ended; the next command takes it over");
    std::optional<Claim> mine = Claim::Take(Name());
    ASSERT_TRUE(mine);
    EXPECT_EQ(Claim::HolderOf(Name())->process, getpid());

    // One that ends in good order leaves nothing.
    mine.reset();
    LetGo(ChildHolding());
    EXPECT_FALSE(files::Exists(Name()));
    EXPECT_FALSE(std::filesystem::exists(Record()));
}

TEST_F(Claims, ANameWithoutARecordOfOursOrWithOneOfAnotherMachineIsTakenOverOnlyOnceItIsOld) {
    // A record as another machine's process leaves it: made by a killed one here, and then moved there.
    const auto fromAnotherMachine = [&] {
        LetGo(ChildHolding(), SIGKILL);
        std::stringstream record;
        record << std::ifstream(Record()).rdbuf();
        std::string moved;
        for (std::string line; std::getline(record, line);) {
            if (line.starts_with("machine ")) line = "machine another-machine";
            if (line.starts_with("user ")) line = "user joe";
            if (line.starts_with("computer ")) line = "computer WS2";
            if (line.starts_with("process ")) line = "process 1 1";
            if (line.starts_with("since ")) line = "since " + std::to_string(files::ModifiedTime(Name()));
            moved += line + "\n";
        }
        std::ofstream(Record()) << moved;
    };
    const struct Case {
        bool elsewhere;
        Kind kind;
    } cases[] = {{false, Kind::Foreign}, {true, Kind::Elsewhere}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.elsewhere);
        if (each.elsewhere) {
            files::Delete(Name());
            fromAnotherMachine();
        } else {
            Put(Name(), "");
        }
        const std::time_t made = files::ModifiedTime(Name());
        clock.StopAt(made + ClaimsAgeAfterSeconds);

        ClaimHolder holder;
        EXPECT_FALSE(Claim::Take(Name(), Claim::MakeEmpty, &holder));
        EXPECT_EQ(holder.kind, each.kind);
        EXPECT_EQ(holder.takenOverAt, made + ClaimsAgeAfterSeconds);
        const std::string old = TimeOfDay(made), due = TimeOfDay(made + ClaimsAgeAfterSeconds);
        EXPECT_EQ(Claim::Describe(holder, ",plan.txt,"),
                  each.kind == Kind::Foreign
                      ? ": its lock file ,plan.txt, was made by another program at " + old +
                            ", 5 minutes ago, and is taken over at " + due + ", once it is five minutes old"
                      : " by joe (process 1 on WS2) since " + old +
                            ", for 5 minutes; another machine's process cannot be seen from here, so its lock file "
                            ",plan.txt, is taken over at " +
                            due + ", once it is five minutes old");
        // The record of another machine stays for its holder's sake; a record made for nothing goes.
        EXPECT_EQ(std::filesystem::exists(Record()), each.kind == Kind::Elsewhere);

        clock.StopAt(made + ClaimsAgeAfterSeconds + 1);
        std::optional<Claim> claim = Claim::Take(Name());
        ASSERT_TRUE(claim);
        EXPECT_EQ(Claim::HolderOf(Name())->kind, Kind::Running);
    }
}

TEST_F(Claims, AStockLockFileWhoseTimeLiesAheadIsSaidToAndIsTakenOverFiveMinutesAfterThatTime) {
    Put(Name(), "");
    const std::time_t made = files::ModifiedTime(Name());
    clock.StopAt(made - 100);
    ClaimHolder holder;
    EXPECT_FALSE(Claim::Take(Name(), Claim::MakeEmpty, &holder));
    EXPECT_EQ(Claim::Describe(holder, ",plan.txt,"),
              ": its lock file ,plan.txt, was made by another program at " + TimeOfDay(made) +
                  ", 100 seconds ahead of this computer's clock, and is taken over at " +
                  TimeOfDay(made + ClaimsAgeAfterSeconds) + ", five minutes after that time");
    clock.StopAt(made + ClaimsAgeAfterSeconds);
    EXPECT_FALSE(Claim::Take(Name(), Claim::MakeEmpty));
    clock.StopAt(made + ClaimsAgeAfterSeconds + 1);
    EXPECT_TRUE(Claim::Take(Name(), Claim::MakeEmpty));
}

TEST_F(Claims, AStockLockFileMadeWhereAnEndedClaimWasIsNotTakenForTheEndedOne) {
    LetGo(ChildHolding(), SIGKILL);
    files::Delete(Name());
    Put(Name(), "");  // another inode, under the ended claim's record
    ClaimHolder holder;
    EXPECT_FALSE(Claim::Take(Name(), Claim::MakeEmpty, &holder));
    EXPECT_EQ(holder.kind, Kind::Foreign);
}

// A maker killed between making the name and writing down which file it is: the name is its own where it was made at
// once, and the next claimant takes it over; one made later, as a stock program makes it, ages.
TEST_F(Claims, ANameWhoseMakerWasKilledAsItMadeItIsTakenOverAtOnceAndOneMadeLaterIsNot) {
    const auto killedWhileMaking = [&](bool makes) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            Claim::Take(Name(), [makes](const std::string& hostPath) {
                if (makes) Claim::MakeEmpty(hostPath);
                raise(SIGKILL);
                return false;
            });
            _exit(2);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        return child;
    };

    const pid_t maker = killedWhileMaking(true);
    const std::optional<ClaimHolder> left = Claim::HolderOf(Name());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->kind, Kind::Ended);
    EXPECT_EQ(left->process, maker);
    ASSERT_TRUE(Claim::Take(Name()));
    EXPECT_FALSE(files::Exists(Name()));

    // Killed before it made the name, which a stock program makes two seconds later.
    killedWhileMaking(false);
    Put(Name(), "");
    const std::time_t later = files::ModifiedTime(Name()) + 2;
    const struct timespec times[] = {{later, 0}, {later, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, home.HostPath(",plan.txt,").c_str(), times, 0), 0);
    ClaimHolder holder;
    EXPECT_FALSE(Claim::Take(Name(), Claim::MakeEmpty, &holder));
    EXPECT_EQ(holder.kind, Kind::Foreign);
}

TEST_F(Claims, ASelfRecordedNameIsOneFileThatItsHolderKeepsAndThatIsTakenOverOrClearedOnceItIsKilled) {
    const std::string name = home.Path(".orvane-name-0a1b");
    const auto folderHolds = [&] {
        std::vector<std::string> names;
        for (const auto& each : std::filesystem::directory_iterator(home.HostPath(""))) {
            if (each.path().filename().string().starts_with(".orvane")) names.push_back(each.path().filename());
        }
        return names;
    };
    const pid_t child = ChildHolding([&] { return Claim::TakeSelfRecorded(name); });
    EXPECT_THAT(folderHolds(), testing::ElementsAre(".orvane-name-0a1b"));
    ClaimHolder holder;
    EXPECT_FALSE(Claim::TakeSelfRecorded(name, &holder));
    EXPECT_EQ(files::LastError(), files::Error::AlreadyExists);
    EXPECT_EQ(holder.kind, Kind::Running);
    EXPECT_EQ(holder.process, child);
    EXPECT_EQ(holder.user, "ann");
    // However old the name is, a holder that runs keeps it, and a look at the folder leaves it.
    clock.Advance(std::chrono::hours(1));
    EXPECT_FALSE(Claim::TakeSelfRecorded(name));
    clock.Advance(-std::chrono::hours(1));
    Claim::RemoveSelfRecordedIfEnded(home.HostPath(".orvane-name-0a1b"));
    EXPECT_TRUE(files::Exists(name));

    LetGo(child, SIGKILL);
    ASSERT_TRUE(Claim::HolderOf(name));
    EXPECT_EQ(Claim::HolderOf(name)->kind, Kind::Ended);
    {
        std::optional<Claim> mine = Claim::TakeSelfRecorded(name);
        ASSERT_TRUE(mine);
        EXPECT_EQ(Claim::HolderOf(name)->process, getpid());
    }
    EXPECT_THAT(folderHolds(), testing::IsEmpty());

    // What a killed holder left goes with the next look at the folder.
    LetGo(ChildHolding([&] { return Claim::TakeSelfRecorded(name); }), SIGKILL);
    Claim::RemoveSelfRecordedIfEnded(home.HostPath(".orvane-name-0a1b"));
    EXPECT_THAT(folderHolds(), testing::IsEmpty());

    // A name of this kind that an earlier build made, with its record beside it, keeps others out as that record says.
    {
        std::optional<Claim> earlier = Claim::Take(name);
        ASSERT_TRUE(earlier);
        EXPECT_FALSE(Claim::TakeSelfRecorded(name, &holder));
        EXPECT_EQ(holder.kind, Kind::Running);
    }
    LetGo(ChildHolding([&] { return Claim::Take(name); }), SIGKILL);
    EXPECT_TRUE(Claim::TakeSelfRecorded(name));
    EXPECT_THAT(folderHolds(), testing::IsEmpty());
}

TEST_F(Claims, WhileReuseLivesAnEndedClaimsFileServesTheNextClaimInItsFolderAndNoneIsLeftBehind) {
    const auto folderHolds = [&] {
        std::vector<std::string> names;
        for (const auto& each : std::filesystem::directory_iterator(home.HostPath(""))) {
            if (each.path().filename().string().starts_with(".orvane")) names.push_back(each.path().filename());
        }
        std::ranges::sort(names);
        return names;
    };
    const auto inode = [&](std::string_view name) {
        struct stat status {};
        return stat(home.HostPath(name).c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const std::string name = home.Path(".orvane-name-0a1b");
    {
        const Claim::Reuse reuse;
        std::optional<Claim> lockFile = Claim::Take(Name());
        ASSERT_TRUE(lockFile);
        const ino_t record = inode(".orvane=,plan.txt,");
        lockFile.reset();
        // Aside, with this process in its name, which a sweep of what ended processes left passes over.
        const std::vector<std::string> aside = folderHolds();
        ASSERT_THAT(aside, testing::ElementsAre(testing::StartsWith(".orvane-spare")));
        EXPECT_FALSE(IsScratchOfEndedProcess(aside[0]));
        EXPECT_EQ(inode(aside[0]), record);

        // The next claim takes it, as a name that holds its own record, which says who holds it.
        std::optional<Claim> selfRecorded = Claim::TakeSelfRecorded(name);
        ASSERT_TRUE(selfRecorded);
        EXPECT_THAT(folderHolds(), testing::ElementsAre(".orvane-name-0a1b"));
        EXPECT_EQ(inode(".orvane-name-0a1b"), record);
        ClaimHolder holder;
        EXPECT_FALSE(Claim::TakeSelfRecorded(name, &holder));
        EXPECT_EQ(holder.kind, Kind::Running);
        EXPECT_EQ(holder.process, getpid());
        selfRecorded.reset();

        // Where a record of that name is there already, the claim opens it as ever, and the file aside stays aside.
        { std::ofstream(Record()) << ""; }
        lockFile = Claim::Take(Name());
        ASSERT_TRUE(lockFile);
        EXPECT_EQ(Claim::HolderOf(Name())->process, getpid());
        EXPECT_THAT(folderHolds(), testing::ElementsAre(testing::StartsWith(".orvane-spare"), ".orvane=,plan.txt,"));
        lockFile.reset();
        const auto twoAside = testing::AllOf(testing::SizeIs(2), testing::Each(testing::StartsWith(".orvane-spare")));
        EXPECT_THAT(folderHolds(), twoAside);

        // A child that a fork made keeps nothing aside.
        LetGo(ChildHolding([&] {
            Claim::Take(home.Path(",child.txt,")).reset();
            return Claim::Take(Name());
        }));
        EXPECT_THAT(folderHolds(), twoAside);
    }
    EXPECT_THAT(folderHolds(), testing::IsEmpty());

    // What a killed process kept aside goes with what else it left, when a listing finds it.
    LetGo(ChildHolding([&] {
              new Claim::Reuse;  // Never ended: the process is killed.
              std::optional<Claim> held = Claim::Take(Name());
              Claim::Take(home.Path(",child.txt,")).reset();
              return held;
          }),
          SIGKILL);
    const std::vector<std::string> left = folderHolds();
    EXPECT_THAT(left, testing::ElementsAre(testing::StartsWith(".orvane-spare"), ".orvane=,plan.txt,"));
    RemoveScratchOfEndedProcessesAmong(home.Path(""), left);
    EXPECT_THAT(folderHolds(), testing::IsEmpty());
}

}  // namespace
}  // namespace orvane::test
