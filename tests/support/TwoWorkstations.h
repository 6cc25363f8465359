#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/util/CStrMap.h"
#include "platform/BuiltInProgram.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestRepository.h"

namespace orvane {
void PrintTo(OperationReturnState state, std::ostream* out);
}

namespace orvane::test {

/// One user's documents, handled as a host would: each file keeps its record from one call to the next.
///
/// A call takes the process to this user's workstation, which ends every `RCSFile` that was opened at another.
/// Names are relative to the project's work root. The calls that return nothing fail the test when they fail.
class Workstation {
public:
    Workstation(TestRepository& repository, std::string user) : repository_(repository), user_(std::move(user)) {}

    /// The file with its status up to date. The same object until the library restarts; then it is restored.
    RCSFile& Open(std::string_view name);
    std::string Status(std::string_view name) { return Open(name).GetStatus(); }

    /// The work file, whatever its mode; `Write` leaves it writable.
    void Write(std::string_view name, std::string_view text);
    std::string Read(std::string_view name);
    bool IsReadOnly(std::string_view name);

    void Add(std::string_view name, std::string_view text);
    void Retrieve(std::string_view name);
    /// Locks the head and brings a missing or outdated work file up to it.
    void Lock(std::string_view name);
    /// Locks if need be, writes `text` and checks it in.
    void CheckIn(std::string_view name, std::string_view text, const CheckInRequest& request = {});
    /// The content of a revision.
    std::string Revision(std::string_view name, std::string_view revision);

    /// Defines a branch of the current one, and starts it in the named files at their heads.
    void Branch(std::string_view branch, const std::vector<std::string>& names);
    /// The next `Open` of each file brings its work file to that branch. Empty for the trunk.
    void Switch(std::string_view branch);

    /// Turns the open files into records and back, as the end of a host's run would. `dropped` bytes are cut from
    /// the end of each record, as an earlier build that kept fewer fields saved it.
    void SaveAndReload(std::size_t dropped = 0);
    /// Goes to this workstation.
    void Sit();

private:
    TestRepository& repository_;
    std::string user_;
    CStrMap<std::string> records_;
    CStrMap<RCSFile> open_;
    int loads_ = 0;  ///< `TestRepository::Loads` when `open_` was filled.
};

/// Notes each command that the RCS runner is given, for as long as it lives.
class RunnerLog {
public:
    RunnerLog();
    /// The first word of each command since the last call: "status", "ci", "cmp", ...
    std::vector<std::string> Take() { return std::exchange(commands_, {}); }

private:
    std::vector<std::string> commands_;
    BuiltInProgram::Main runner_;
    BuiltInProgram spy_;
};

/// Ann and Joe share the project "Docs" of a real repository; Ann administers it. The process starts at Ann's.
///
///     ann.Add("plan.txt", "one\r\n");
///     joe.Lock("plan.txt");
///     EXPECT_EQ(ann.Status("plan.txt"), "Blocked by joe");
///
/// To let Joe act while a file of Ann's stays open, use `Meanwhile`.
class TwoWorkstations : public testing::Test {
protected:
    using enum OperationReturnState;

    /// The archive of a document.
    std::string Archive(std::string_view name) const { return repository.Archive(name) + ",v"; }
    /// What the stock `rlog` prints about a document.
    std::string StockRlog(std::string_view name, const std::vector<std::string>& options = {}) const;
    /// Changes the project's parameters, as Ann.
    void Configure(const TestRepository::Edit& edit);
    /// Runs `act` at Joe's in another process. His records do not come back from there.
    void Meanwhile(const std::function<void()>& act) { repository.InAnotherProcess("joe", act); }

    TestClock clock;
    ScriptedUser user;
    TestRepository repository;
    Workstation ann{repository, "ann"};
    Workstation joe{repository, "joe"};
};

}  // namespace orvane::test
