#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Starts other programs. No shell is involved, and no call leaves a zombie, changes this process's folder or
// environment, or hands an open file to the program. Every function may be called from several threads at once.
//
// A program is named as on Windows. "x.exe" is the host program `x`: a bare name is looked up along PATH and a
// Windows path in its own folder; failing that, either is looked up beside the running program. A name that begins
// with "/" is a host path.
namespace orvane {

/// The status of a program that could not be started, was killed by a signal or ran out of time.
inline constexpr int ProgramFailed = -1;

/// One run of a host program.
struct Command {
    std::string program;
    /// Handed over byte for byte; `HostArgument` turns a Windows path into one.
    std::vector<std::string> arguments;
    /// The Windows path of the program's current folder; empty for the caller's.
    std::string folder;
    /// Set on top of the caller's environment; a variable without a value is removed.
    std::map<std::string, std::optional<std::string>> environment;
    /// All of its standard input: at most `PIPE_BUF` bytes, such as a password that must not show among the arguments.
    std::string input;
    /// When it has passed, the program is killed together with its children.
    std::optional<std::chrono::milliseconds> timeout;
    /// When the program has written nothing for this long, it is killed together with its children, as at `timeout`.
    std::optional<std::chrono::milliseconds> silence;
    /// Whether the program is kept from the user's terminal, so that it cannot stop to ask for a password there.
    bool withoutTerminal = false;
    /// Whether the error output joins the standard output, in the order written.
    bool errorsToOutput = false;
    /// A descriptor that the program holds as its first one after the standard streams, such as a file whose flock
    /// then lasts until both the caller and the program have ended.
    std::optional<int> handedDown;
    /// Takes the standard output piece by piece, in place of `ProcessResult::output`. False ends the run as a failure.
    std::function<bool(std::string_view)> onOutput;
};

struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int status = ProgramFailed;
    std::string output;
    std::string errors;

    bool Succeeded() const { return status == 0; }
};

/// Runs a host program to its end and captures what it writes.
ProcessResult RunProgram(const Command& command);

/// Starts a host program and lets it go: it outlives the caller, and what it writes is dropped. Only the program,
/// arguments, folder and environment of the command count. Gives its process id; empty when it could not be started.
std::optional<int> StartProgram(const Command& command);

/// The command that a Windows command line stands for: its first word is the program, and every further word goes
/// through `HostArgument`.
Command CommandFromLine(std::string_view commandLine);

/// Runs a Windows command line to its end, on the caller's terminal, since the program may be a tool that the user
/// works in. Returns its exit status; empty when it could not be started.
std::optional<int> RunCommandLine(std::string_view commandLine);

/// Runs `program` with `parameters` as the rest of its command line, and returns its exit status or `ProgramFailed`.
/// Unless `wait` is set the answer is 0 as soon as it has started.
///
/// This is the way to a built-in program (see BuiltInProgram.h), which gets `parameters` as they stand and has ended
/// when the call returns, whatever `wait` says.
int SpawnProgram(std::string_view program, std::string_view parameters, bool wait);

/// Whether a process of this machine has been stopped by a signal, as a terminal's Ctrl-Z stops its job: it goes on
/// only when someone tells it to.
bool IsStopped(long process);

/// Whether `program` is built in or can be found on the host. Ask this, not whether "x.exe" exists as a file.
bool ProgramExists(std::string_view program);

/// The host path of a program that is not built in; empty when it cannot be found.
std::optional<std::string> FindHostProgram(std::string_view program);

/// The host path for an argument that is a full Windows path on a known volume; any other argument as it is.
std::string HostArgument(std::string_view argument);

}  // namespace orvane
