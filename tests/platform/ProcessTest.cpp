/*
 * Runs real child processes, mostly small shell scripts, to pin down what reaches a program and
 * what comes back from it. The fixture writes the scripts into its TestHome, and a named pipe
 * there carries back the arguments of programs that are started without being waited for. Built-in
 * programs, viewers, mutexes shared by name and reply slots are covered too, the last two with
 * threads as the competing callers.
 */
#include "platform/Process.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/BuiltInProgram.h"
#include "platform/CommandLine.h"
#include "platform/Desktop.h"
#include "platform/Host.h"
#include "platform/NamedMutex.h"
#include "platform/ReplySlot.h"
#include "platform/Strings.h"
#include "platform/ViewFileButton.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

class Processes : public testing::Test {
protected:
    // With WNOHANG, -1 means there is no child at all. 0 would be one still running, and a process
    // id one that had ended but was never waited for.
    void TearDown() override { EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child was left behind"; }

    static Command Shell(const std::string& script) { return {.program = "sh.exe", .arguments = {"-c", script}}; }

    std::string Script(const std::string& name, const std::string& body) {
        Put(home.Path(name), "#!/bin/sh\n" + body + "\n");
        chmod(home.HostPath(name).c_str(), S_IRWXU);
        return home.Path(name);
    }

    /// A program that reports its arguments to `Reported`, which waits for them.
    std::string Reporter(const std::string& name) {
        // Opening a pipe blocks until its other end is open too, so program and reader meet
        // without polling, whichever comes first.
        mkfifo(home.HostPath("report").c_str(), S_IRWXU);
        return Script(name, "printf '<%s>' \"$@\" > '" + home.HostPath("report") + "'");
    }
    std::string Reported() {
        // The limit keeps a program that never reports from hanging the test.
        return RunProgram({.program = "cat", .arguments = {home.HostPath("report")}, .timeout = 60s}).output;
    }

    TestHome home;
};

TEST_F(Processes, ArgumentsFolderAndEnvironmentArriveAndBothStreamsComeBack) {
    const ScopedEnvironment unwanted("UNWANTED", "1");
    // What follows the script of sh -c becomes $0, which is how the awkward argument added below
    // gets in. The last field is empty because $(cat) finds nothing on standard input.
    Command command =
        Shell(R"sh(printf '%s|%s|%s|%s|%s' "$0" "$PWD" "$GIVEN" "$UNWANTED" "$(cat)"; echo bad >&2; exit 3)sh");
    command.arguments.emplace_back("$(a) \"b\"\n");
    command.folder = home.Path();
    // A variable without a value is taken out of the child's environment, though this process has
    // it set.
    command.environment = {{"GIVEN", "yes"}, {"UNWANTED", std::nullopt}};

    const ProcessResult result = RunProgram(command);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.output, "$(a) \"b\"\n|" + home.HostPath() + "|yes||");
    EXPECT_EQ(result.errors, "bad\n");
}

TEST_F(Processes, MuchOutputOnBothStreamsDoesNotDeadlock) {
    // Both amounts exceed what a pipe holds by default, and the errors come first: reading all
    // output before any errors would leave both sides waiting.
    const ProcessResult result = RunProgram(Shell("head -c 500000 /dev/zero >&2; head -c 500000 /dev/zero"));
    EXPECT_EQ(result.output.size(), 500000U);
    EXPECT_EQ(result.errors.size(), 500000U);
}

TEST_F(Processes, OpenFilesAreNotInherited) {
    // Opened without O_CLOEXEC, so exec alone would pass it on.
    const int descriptor = open("/dev/null", O_RDONLY);
    EXPECT_FALSE(RunProgram(Shell("test -e /proc/self/fd/" + std::to_string(descriptor))).Succeeded());
    close(descriptor);
}

TEST_F(Processes, OfTheCallersOpenFilesOnlyTheOneHandedDownIsInherited) {
    const std::string held = home.HostPath("held");
    const int descriptor = open(held.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const int other = open("/dev/null", O_RDONLY);
    // The file handed down arrives as descriptor 3. "alone" is printed only if neither 4 nor the
    // number of the other file is open in the shell.
    Command command = Shell(Concat("readlink /proc/$$/fd/3; test -e /proc/$$/fd/4 || test -e /proc/$$/fd/",
                                   std::to_string(other), " || echo alone"));
    command.handedDown = descriptor;
    EXPECT_EQ(RunProgram(command).output, held + "\nalone\n");
    close(other);
    close(descriptor);
}

TEST_F(Processes, WhatCannotRunOrDoesNotEndIsAFailure) {
    EXPECT_FALSE(RunProgram({.program = "no-such-program.exe"}).started);
    EXPECT_FALSE(RunProgram({.program = "true", .folder = home.Path("missing")}).started);
    // Program arguments end at a NUL, so this one would arrive as "a"; it is refused instead.
    EXPECT_FALSE(RunProgram({.program = "true", .arguments = {std::string("a\0b", 3)}}).started);
    EXPECT_EQ(RunProgram(Shell("kill -9 $$")).status, ProgramFailed);
    // "yes" never stops writing by itself; the false from onOutput ends the run.
    EXPECT_EQ(RunProgram({.program = "yes", .onOutput = [](std::string_view) { return false; }}).status, ProgramFailed);
    // The second script closes both its streams, so the time limit must hold even after the output
    // has ended.
    for (const char* script : {"sleep 600", "exec sleep 600 >&- 2>&-"}) {
        Command command = Shell(script);
        command.timeout = 50ms;
        EXPECT_TRUE(RunProgram(command).timedOut);
    }
    EXPECT_EQ(RunCommandLine("no-such-program.exe a"), std::nullopt);
    EXPECT_EQ(SpawnProgram("no-such-program.exe", "", false), ProgramFailed);
}

TEST_F(Processes, ACommandLineNamesAHostProgramAndHostPaths) {
    // The file is called "My Tool", without the .EXE of the line. The switch /s arrives untouched
    // while the path becomes a host path.
    const std::string line = QuoteArgument(Reporter("My Tool") + ".EXE") + " /s " + QuoteArgument(home.Path("a b.txt"));
    ASSERT_TRUE(StartProgram(CommandFromLine(line)));
    EXPECT_EQ(Reported(), "</s><" + home.HostPath("a b.txt") + ">");
    EXPECT_EQ(RunCommandLine(QuoteArgument(Script("seven", "exit 7"))), 7);
}

TEST_F(Processes, ABuiltInProgramAnswersInAnyFolderWhileItLives) {
    {
        const BuiltInProgram program("tool.exe", [](std::string_view parameters) {
            if (parameters.empty()) throw std::runtime_error("no parameters");
            return static_cast<int>(parameters.size());
        });
        EXPECT_TRUE(ProgramExists(R"(C:\System\TOOL.exe)"));
        // The parameters arrive raw, with quotes and trailing blank: four characters, hence 4.
        EXPECT_EQ(SpawnProgram(R"(C:\System\TOOL.exe)", "\"a\" ", true), 4);
        // The exception thrown for empty parameters becomes a failure status.
        EXPECT_EQ(SpawnProgram("tool.exe", "", true), ProgramFailed);
    }
    EXPECT_FALSE(ProgramExists("tool.exe"));
}

TEST_F(Processes, AFileGoesToTheUsersViewerOrElseToTheDesktop) {
    const std::string document = home.Path("-plan.txt");
    Put(document, "text");
    EXPECT_TRUE(ViewFileButton(document, QuoteArgument(Reporter("viewer")) + " -r").DoAction());
    EXPECT_EQ(Reported(), "<-r><" + OnHost(document) + ">");
    EXPECT_FALSE(ViewFileButton(document, "no-such-viewer.exe").UserViewerValid());

    // Placed first in PATH, this script takes the place of the desktop's own opener.
    Reporter("xdg-open");
    const ScopedEnvironment path("PATH", home.HostPath() + ":" + host::Environment("PATH"));
    EXPECT_TRUE(ViewFileButton(document).DoAction());
    EXPECT_EQ(Reported(), "<" + OnHost(document) + ">");
    EXPECT_FALSE(OpenWithDesktop(home.Path("missing.txt")));
    EXPECT_FALSE(OpenWithDesktop("--help"));
}

TEST_F(Processes, MutexesOfOneNameExcludeEachOther) {
    std::atomic<int> counter = 0;
    const auto count = [&] {
        // Each thread makes its own object, so only the shared name can keep them apart.
        NamedMutex mutex("../Com/CallGnu");
        for (int i = 0; i < 200; ++i) {
            const std::scoped_lock lock(mutex);
            const int seen = counter;
            // Yielding between reading and storing invites the other thread in. Without exclusion
            // an increment would be lost and the sum fall short of 2 x 200.
            std::this_thread::yield();
            counter = seen + 1;
        }
    };
    std::thread other(count);
    count();
    other.join();
    EXPECT_EQ(counter, 400);
}

TEST(ReplySlots, OnlyTheCallThatMadeASlotCanPostToIt) {
    const ReplySlot mine("slot");
    std::thread([] {
        // A slot of this name exists, but it was made on another thread.
        EXPECT_FALSE(ReplySlot::Post("slot", "stray"));
        const ReplySlot theirs("slot");
        EXPECT_TRUE(ReplySlot::Post("slot", "theirs"));
    }).join();
    EXPECT_TRUE(ReplySlot::Post("slot", "a") && ReplySlot::Post("slot", "b"));
    // Posts are joined in order, and "theirs" went to the other thread's slot.
    EXPECT_EQ(mine.Reply(), "ab");
}

}  // namespace
}  // namespace orvane::test
