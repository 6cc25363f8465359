/*
 * Runs an operation over and over, each time striking a later one of its file changes, until a
 * round ends before its victim is reached. Every round runs in a forked child, so a kill or a
 * spoiled library state stays out of the test process. The child's wait status tells whether the
 * victim was struck, and a failed expectation in the child becomes a failure of the parent, which
 * ends the sweep. Between rounds the parent restores the folder from a copy taken at the start.
 * After a kill the check needs a second process, since the first is dead.
 */
#include "tests/faults/Sweep.h"

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/TempFiles.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::minutes UntilLocksAreStale{6};

enum ExitCode { Struck, NotStruck, ExpectationFailed };

/// Gives the child's wait status.
int InChild(const std::function<ExitCode()>& act) {
    // The child inherits the failures recorded so far, so it compares counts instead of asking
    // whether there are failures.
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    // Output still buffered at the fork would be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int before = result.total_part_count();
        // If act throws, the code keeps this value.
        ExitCode code = ExpectationFailed;
        EXPECT_NO_THROW(code = act());
        // The child leaves through _exit, which neither flushes streams nor runs destructors. The
        // flush is therefore done by hand, and the fixture's folders are left for the parent,
        // which still uses them.
        std::fflush(nullptr);
        ::_exit(result.total_part_count() == before ? code : ExpectationFailed);
    }
    // If no child could be made, this value stays, and it matches none of the exit codes.
    int status = -1;
    ::waitpid(child, &status, 0);
    return status;
}

/// The scratch files and folders in the temporary folder that carry the process which made them.
std::vector<std::string> Scratches() {
    std::vector<std::string> names;
    for (const files::Entry& entry : files::Find(GetSystemTempFolder(), "*")) {
        if (Contains(entry.name, "~")) names.push_back(entry.name);
    }
    return names;
}

/// What killed processes may leave beside archives and work files, below `folder`: scratch copies, and the records of
/// lock files. A killed conversion leaves its document's "_Back" copy, archive and side folder, which are no scratch of
/// a folder that anybody looks at.
std::vector<std::string> LeftBeside(std::string_view folder) {
    std::vector<std::string> names;
    // With an error code, a folder that does not exist gives an empty walk instead of an
    // exception.
    std::error_code absent;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(OnHost(folder), absent)) {
        const std::string name = entry.path().filename().string();
        // ".plan~12" counts as scratch, "plan~1.txt" does not, as it lacks the leading dot.
        const bool scratch = name.starts_with(".orvane") || (name.starts_with(".") && Contains(name, "~"));
        if (scratch && !Contains(entry.path().string(), "_Back.")) names.push_back(entry.path().string());
    }
    return names;
}

/// The lock files of archives below `folder`: the archive's name with a comma for its first character and no "v".
std::vector<std::string> LockFilesBelow(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code absent;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(OnHost(folder), absent)) {
        const std::string name = entry.path().filename().string();
        // The archive "plan.txt,v" has the lock file ",lan.txt,". The size check rules out names
        // that are nothing but commas.
        if (name.size() > 2 && name.starts_with(',') && name.ends_with(',')) names.push_back(entry.path().string());
    }
    return names;
}

// On a full disk the other changes, such as deletions, still succeed.
bool NeedsRoom(FileChange change) {
    return change == FileChange::Create || change == FileChange::Write || change == FileChange::MakeFolder;
}

bool EndedWith(int status, ExitCode code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

}  // namespace

void Mirror(const fs::path& from, const fs::path& to) {
    // Files that the struck operation added must vanish too, and copying over the old folder would
    // keep them.
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // The copies carry new times. They are set in a second pass because creating files inside a
    // folder changes that folder's time.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        // Setting the time follows a link, so it would change the target or throw if there is
        // none.
        if (entry.is_symlink()) continue;
        fs::last_write_time(to / entry.path().lexically_relative(from), entry.last_write_time());
    }
}

std::string Sweep::CaseName(const testing::TestParamInfo<ParamType>& info) {
    // The order must be that of Mishap, whose value is the index. Kill with share 1 gives "Kill1".
    constexpr std::array Names{"OneFailure", "FullDisk", "Kill"};
    const auto [mishap, share, shares] = info.param;
    return Names.at(static_cast<std::size_t>(mishap)) + std::to_string(share);
}

void Sweep::Strike(const Operation& operation, const Check& check) {
    const auto [mishap, share, shares] = GetParam();
    const Sandbox pristine;
    Mirror(repository.HostPath(), pristine.HostPath());
    int victim = share;
    // With five changes, numbered 0 to 4, and two shares, share 0 strikes 0, 2 and 4 and stops at
    // 6, while share 1 strikes 1 and 3 and stops at 5.
    for (; !HasFailure(); victim += shares) {
        SCOPED_TRACE("change " + std::to_string(victim));
        if (!(mishap == Mishap::Kill ? KillAt(victim, operation, check) : FailAt(victim, operation, check))) break;
        Mirror(pristine.HostPath(), repository.HostPath());
    }
    // Only share 0 can notice this: it stops with victim 0 if there was no change to strike.
    EXPECT_TRUE(victim > 0 || HasFailure()) << "the operation changes nothing";
    if (mishap == Mishap::Kill) {
        RecordProperty("kills", kills_);
        RecordProperty("lockFilesLeft", lockFilesLeft_);
        RecordProperty("lockFilesKept", lockFilesKept_);
    }
}

bool Sweep::FailAt(int victim, const Operation& operation, const Check& check) {
    const bool staysFull = std::get<Mishap>(GetParam()) == Mishap::FullDisk;
    const int status = InChild([&] {
        std::string struck;
        bool succeeded = false;
        {
            // Changes may come from several threads: each is counted once, and one alone is the victim.
            std::atomic<int> next = 0;
            std::atomic<bool> hit = false;
            // The fault ends with this block, so check and its retries work on a sound disk.
            const DiskFault fault([&](FileChange change, std::string_view path) {
                // For FullDisk with victim 2, changes 0 and 1 pass and 2 fails whatever its kind.
                // After that a write fails and a deletion passes.
                if (next++ != victim) return staysFull && hit && NeedsRoom(change);
                struck = path;
                hit = true;
                // The child that made a lock file is still alive, so nobody may take the lock over
                // on the ground that its maker has ended. It has to grow old instead.
                if (change == FileChange::Delete) clock.Advance(UntilLocksAreStale);
                return true;
            });
            succeeded = operation();
        }
        SCOPED_TRACE(struck);
        // An operation may succeed in spite of the strike, but it may not fail without one.
        EXPECT_TRUE(succeeded || !struck.empty()) << "it fails on a sound disk";
        check(succeeded ? Told::Success : Told::Failure);
        return struck.empty() ? NotStruck : Struck;
    });
    // A failed expectation or a crash in the child gives neither code and is recorded here.
    EXPECT_TRUE(EndedWith(status, Struck) || EndedWith(status, NotStruck)) << "wait status " << status;
    return EndedWith(status, Struck);
}

bool Sweep::KillAt(int victim, const Operation& operation, const Check& check) {
    const int status = InChild([&] {
        std::atomic<int> next = 0;
        // For the victim raise does not return, so the change is not carried out. For the others
        // the condition is false and they go ahead.
        const DiskFault fault([&](FileChange, std::string_view) { return next++ == victim && ::raise(SIGKILL) == 0; });
        EXPECT_TRUE(operation());
        return NotStruck;
    });
    // Here the operation ran to its end, so there is nothing to recover from and check is not
    // called.
    if (EndedWith(status, NotStruck)) return false;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
    ++kills_;
    if (!LockFilesBelow(repository.Root()).empty()) ++lockFilesLeft_;

    // No time passes: what the killed process held is taken over at once, as its maker is known to have ended.
    repository.InAnotherProcess(repository.User(), [&] {
        // The temporary folder must be empty before check does anything, whereas the leftovers
        // beside archives and work files are looked for after check has used them.
        EXPECT_THAT(Scratches(), testing::IsEmpty()) << "what the killed process left in the temporary folder";
        check(Told::Nothing);
        EXPECT_THAT(LeftBeside(repository.Root()), testing::IsEmpty())
            << "what the killed process left in the repository";
        EXPECT_THAT(LeftBeside(TestRepository::Work()), testing::IsEmpty())
            << "what the killed process left in the work folder";
    });
    if (!LockFilesBelow(repository.Root()).empty()) ++lockFilesKept_;
    return true;
}

}  // namespace orvane::test
