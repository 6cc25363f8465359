#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view List = "list.txt";
constexpr int Rounds = 25;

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

bool Contribute(TestRepository& repository, const std::string& user) {
    Workstation desk(repository, user);
    for (int round = 0; round < Rounds; ++round) {
        if (!Persist([&] { return desk.Open(List).SetLock(true, true) != OperationReturnState::Failure; }) ||
            !Succeeded(desk.Open(List).RetrieveHeadRevision()))
            return false;
        desk.Write(List, desk.Read(List) + Line(user, round));
        if (!Persist([&] { return Succeeded(desk.Open(List).CheckIn()); })) return false;
    }
    return true;
}

TEST(Contention, EightUsersOfOneDocumentLoseNoLine) {
    const std::vector<std::string> users{"ann", "bob", "cat", "dan", "eve", "fay", "gus", "hal"};
    const ScriptedUser nobody;
    TestRepository repository({.users = users});
    Workstation ann(repository, "ann");
    ann.Add(List, "start\r\n");

    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (const std::string& user : users) {
        children.push_back(::fork());
        if (children.back() == 0) ::_exit(Contribute(repository, user) && !HasFailure() ? 0 : 1);
    }
    for (const pid_t child : children) {
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(status, 0);
    }

    const std::string head = ann.Revision(List, "1.200");
    EXPECT_EQ(std::ranges::count(head, '\n'), 201);
    for (const std::string& user : users) {
        for (int round = 0; round < Rounds; ++round) EXPECT_TRUE(Contains(head, Line(user, round))) << user << round;
    }
    Command rlog;
    rlog.program = "rlog";
    rlog.arguments = {OnHost(repository.Archive(List) + ",v")};
    EXPECT_THAT(RunProgram(rlog).output, testing::HasSubstr("total revisions: 201;"));
}

}  // namespace
}  // namespace orvane::test
