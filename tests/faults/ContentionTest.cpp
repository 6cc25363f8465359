#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view List = "list.txt";
const std::vector<std::string> Users{"ann", "bob", "cat", "dan", "eve", "fay", "gus", "hal"};

std::string Line(const std::string& user, int round) {
    return Concat(user, " ", std::to_string(round), "\r\n");
}

/// Repeats an attempt that another writer may be in the way of.
bool Persist(const std::function<bool()>& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + 4min;
    while (!attempt()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

/// Runs each user's part in a process of its own, all at once, and fails the test for each that fails.
void AllAtOnce(const std::function<bool(const std::string& user)>& part) {
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (const std::string& user : Users) {
        children.push_back(::fork());
        if (children.back() == 0) ::_exit(part(user) && !testing::Test::HasFailure() ? 0 : 1);
    }
    for (const pid_t child : children) {
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(status, 0);
    }
}

/// Writes and syncs large files beside the test for as long as it lives, so that every file operation waits its turn.
class DiskHammer {
public:
    explicit DiskHammer(const std::string& folder) {
        std::fflush(nullptr);
        const pid_t parent = ::getpid();
        child_ = ::fork();
        if (child_ == 0) Hammer(folder + "/hammer", parent);
    }
    ~DiskHammer() {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    DiskHammer(const DiskHammer&) = delete;
    DiskHammer& operator=(const DiskHammer&) = delete;

private:
    [[noreturn]] static void Hammer(const std::string& path, pid_t parent) {
        constexpr std::size_t Chunk = 1 << 20;
        constexpr int ChunksPerFile = 16;
        const std::string block(Chunk, 'x');
        // Whatever ends the test ends this too.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        while (::getppid() == parent) {
            const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (descriptor < 0) ::_exit(1);
            for (int chunk = 0; chunk < ChunksPerFile; ++chunk) {
                if (::write(descriptor, block.data(), block.size()) < 0) break;
                ::fdatasync(descriptor);
            }
            ::close(descriptor);
            ::unlink(path.c_str());
        }
        ::_exit(0);
    }

    pid_t child_ = -1;
};

/// What stock `co` gives of the head, and what stock `rlog` says of the archive.
std::string StockHead(const TestRepository& repository) {
    Command co;
    co.program = "co";
    co.arguments = {"-q", "-p", OnHost(repository.Archive(List) + ",v")};
    return RunProgram(co).output;
}
std::string StockRlog(const TestRepository& repository) {
    Command rlog;
    rlog.program = "rlog";
    rlog.arguments = {OnHost(repository.Archive(List) + ",v")};
    return RunProgram(rlog).output;
}

void ExpectEachLineOnce(const TestRepository& repository, int rounds) {
    const std::string head = StockHead(repository);
    EXPECT_EQ(std::ranges::count(head, '\n'), static_cast<long>(Users.size()) * (rounds + 1)) << head;
    for (const std::string& user : Users) {
        for (int round = 0; round < rounds; ++round) {
            // The archive keeps LF, and so does what stock `co` prints.
            const std::string line = Concat(user, " ", std::to_string(round), "\n");
            const std::size_t first = head.find(line);
            EXPECT_NE(first, std::string::npos) << line;
            EXPECT_EQ(head.find(line, first + 1), std::string::npos) << line << "twice";
        }
    }
    EXPECT_THAT(StockRlog(repository),
                testing::HasSubstr(Concat("total revisions: ", std::to_string(Users.size() * rounds + 1), ";")));
}

TEST(Contention, EightUsersOfOneDocumentLoseNoLine) {
    constexpr int Rounds = 25;
    const ScriptedUser nobody;
    TestRepository repository({.users = Users});
    Workstation ann(repository, "ann");
    ann.Add(List, "start\r\n");

    AllAtOnce([&](const std::string& user) {
        Workstation desk(repository, user);
        for (int round = 0; round < Rounds; ++round) {
            if (!Persist([&] { return desk.Open(List).SetLock(true, true) != OperationReturnState::Failure; }) ||
                !Succeeded(desk.Open(List).RetrieveHeadRevision()))
                return false;
            desk.Write(List, desk.Read(List) + Line(user, round));
            if (!Persist([&] { return Succeeded(desk.Open(List).CheckIn()); })) return false;
        }
        return true;
    });

    const std::string head = ann.Revision(List, "1.200");
    EXPECT_EQ(std::ranges::count(head, '\n'), 201);
    for (const std::string& user : Users) {
        for (int round = 0; round < Rounds; ++round) EXPECT_TRUE(Contains(head, Line(user, round))) << user << round;
    }
    EXPECT_THAT(StockRlog(repository), testing::HasSubstr("total revisions: 201;"));
}

/// A document with a section for each user, who writes only there.
std::string Sections() {
    std::string text;
    for (const std::string& user : Users) text += Concat("[", user, "]\r\n");
    return text;
}

/// Adds a line at the end of the user's section.
std::string WithLine(std::string text, const std::string& user, int round) {
    const auto next = std::ranges::find(Users, user) + 1;
    const std::size_t end = next == Users.end() ? text.size() : text.find(Concat("[", *next, "]\r\n"));
    return text.insert(end == std::string::npos ? text.size() : end, Line(user, round));
}

enum class Attempt { Done, Again, Failed };

/// One try at a check-in in the concurrent mode: whoever is behind the head merges first, and locks only to check in.
Attempt CheckInMerged(Workstation& desk) {
    RCSFile& file = desk.Open(List);
    if (file.CheckedOutRevision() != file.GetHeadRevNum()) {
        // Each writes only in a section of their own, so any conflict is false.
        if (!Succeeded(file.CvsMergeToWork())) return Attempt::Failed;
        const std::string merged = desk.Read(List);
        EXPECT_FALSE(Contains(merged, "<<<<<<<")) << merged;
        if (Contains(merged, "<<<<<<<")) return Attempt::Failed;
    }
    if (file.SetLock(true, true) == OperationReturnState::Failure) return Attempt::Again;
    file.UpdateStatus(false);
    if (file.CheckedOutRevision() != file.GetHeadRevNum()) {
        file.SetLock(false, true);
        return Attempt::Again;
    }
    return Succeeded(file.CheckIn()) ? Attempt::Done : Attempt::Again;
}

TEST(Contention, EightUsersMergingIntoOneDocumentUnderDiskLoadKeepEachLineOnce) {
    constexpr int Rounds = 30;
    const ScriptedUser nobody;
    TestRepository repository({.users = Users});
    TestRepository::Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; });
    Workstation ann(repository, "ann");
    ann.Add(List, Sections());
    const DiskHammer hammer(repository.HostPath({}));

    AllAtOnce([&](const std::string& user) {
        Workstation desk(repository, user);
        for (int round = 0; round < Rounds; ++round) {
            RCSFile& file = desk.Open(List);
            if (file.Status() == RCSStatus::New || file.Status() == RCSStatus::Updated) {
                if (!Succeeded(file.RetrieveHeadRevision())) return false;
            }
            desk.Write(List, WithLine(desk.Read(List), user, round));
            Attempt attempt = Attempt::Again;
            if (!Persist([&] { return (attempt = CheckInMerged(desk)) != Attempt::Again; })) return false;
            if (attempt == Attempt::Failed) return false;
        }
        return true;
    });

    ExpectEachLineOnce(repository, Rounds);
}

}  // namespace
}  // namespace orvane::test
