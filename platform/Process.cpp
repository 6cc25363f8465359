#include "platform/Process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <exception>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/BuiltInProgram.h"
#include "platform/CommandLine.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

using Instant = std::chrono::steady_clock::time_point;

constexpr int FirstPrivateDescriptor = STDERR_FILENO + 1;
constexpr std::size_t PipeCapacity = 64 * 1024;
constexpr std::chrono::milliseconds ExitPollInterval{2};

class Pipe {
public:
    Pipe() {
        if (pipe2(ends_.data(), O_CLOEXEC) != 0) ends_ = {-1, -1};
    }
    ~Pipe() {
        CloseWriteEnd();
        if (ends_[0] >= 0) close(ends_[0]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    explicit operator bool() const { return ends_[0] >= 0; }
    int ReadEnd() const { return ends_[0]; }
    int WriteEnd() const { return ends_[1]; }
    void CloseWriteEnd() {
        if (ends_[1] >= 0) close(std::exchange(ends_[1], -1));
    }
    /// Refuses more than a pipe is sure to hold while nobody reads it.
    bool FillAndClose(std::string_view bytes) {
        const bool filled =
            bytes.size() <= PIPE_BUF && write(WriteEnd(), bytes.data(), bytes.size()) == std::ssize(bytes);
        CloseWriteEnd();
        return filled;
    }

private:
    std::array<int, 2> ends_{};
};

std::vector<std::string> EnvironmentOf(const Command& command) {
    std::vector<std::string> variables;
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        const std::string_view text = *variable;
        if (!command.environment.contains(std::string(text.substr(0, text.find('='))))) variables.emplace_back(text);
    }
    for (const auto& [name, value] : command.environment) {
        if (value) variables.push_back(Concat(name, "=", *value));
    }
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// A command made ready for the host. The standard streams are the caller's until they are redirected.
class Launch {
public:
    explicit Launch(const Command& command)
        : words_(command.arguments), variables_(EnvironmentOf(command)), handedDown_(command.handedDown) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        const std::optional<std::string> program = FindHostProgram(command.program);
        words_.insert(words_.begin(), program.value_or(""));
        // A NUL byte would silently cut an argument short.
        valid_ = program && EnterFolder(command.folder) &&
                 std::ranges::none_of(words_, [](const std::string& word) { return word.find('\0') != word.npos; });
        arguments_ = Pointers(words_);
        environment_ = Pointers(variables_);
    }
    ~Launch() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    void Redirect(int stream, int descriptor) { posix_spawn_file_actions_adddup2(&actions_, descriptor, stream); }
    void Silence(int stream) { posix_spawn_file_actions_addopen(&actions_, stream, "/dev/null", O_RDWR, 0); }
    /// Cuts the program off from the terminal and makes it the leader of a process group.
    void UseOwnSession() { flags_ |= POSIX_SPAWN_SETSID; }

    /// Call once, after the redirections.
    bool Prepare() {
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes_, &signals);
        sigaddset(&signals, SIGPIPE);
        sigaddset(&signals, SIGCHLD);
        posix_spawnattr_setsigdefault(&attributes_, &signals);
        posix_spawnattr_setflags(&attributes_, flags_);
        // After the redirections, whose pipes may have had that number.
        int kept = FirstPrivateDescriptor;
        if (handedDown_ && posix_spawn_file_actions_adddup2(&actions_, *handedDown_, kept++) != 0) return false;
        return valid_ && posix_spawn_file_actions_addclosefrom_np(&actions_, kept) == 0;
    }

    /// Allocates nothing, so the child of a `fork` may call it.
    std::optional<pid_t> Start() const {
        pid_t id = 0;
        const int error =
            posix_spawn(&id, arguments_[0], &actions_, &attributes_, arguments_.data(), environment_.data());
        return error == 0 ? std::optional(id) : std::nullopt;
    }

private:
    bool EnterFolder(std::string_view folder) {
        if (folder.empty()) return true;
        const std::optional<std::string> hostFolder = ToHostPath(folder);
        return hostFolder && posix_spawn_file_actions_addchdir_np(&actions_, hostFolder->c_str()) == 0;
    }

    std::vector<std::string> words_;
    std::vector<std::string> variables_;
    std::vector<char*> arguments_;
    std::vector<char*> environment_;
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    short flags_ = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    std::optional<int> handedDown_;
    bool valid_ = false;
};

/// A started program. One that was not waited for is killed, so that no way out of a call leaves it behind.
class Child {
public:
    Child(pid_t id, bool leadsGroup) : id_(id), leadsGroup_(leadsGroup) {}
    ~Child() {
        if (id_ == 0) return;
        kill(leadsGroup_ ? -id_ : id_, SIGKILL);
        Wait();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// The exit status; empty when the program is still running at the deadline.
    std::optional<int> Wait(std::optional<Instant> deadline = std::nullopt) {
        int status = 0;
        pid_t ended = 0;
        while ((ended = TEMP_FAILURE_RETRY(waitpid(id_, &status, deadline ? WNOHANG : 0))) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(ExitPollInterval);
        }
        id_ = 0;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : ProgramFailed;
    }

private:
    pid_t id_;
    bool leadsGroup_;
};

/// As `poll` wants it: -1 for no deadline.
int MillisecondsUntil(std::optional<Instant> deadline) {
    if (!deadline) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

/// Reads both pipes until the program has closed them. False when the run has to be given up before that.
bool Collect(const Command& command, const Pipe& output, const Pipe& errors, std::optional<Instant> deadline,
             ProcessResult& result) {
    std::array<pollfd, 2> pipes{{{output.ReadEnd(), POLLIN, 0}, {errors.ReadEnd(), POLLIN, 0}}};
    std::array<char, PipeCapacity> buffer;
    std::optional<Instant> heard;
    if (command.silence) heard = std::chrono::steady_clock::now();
    while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
        std::optional<Instant> until = deadline;
        if (heard && (!until || *heard + *command.silence < *until)) until = *heard + *command.silence;
        result.timedOut = MillisecondsUntil(until) == 0;
        if (result.timedOut) return false;
        if (TEMP_FAILURE_RETRY(poll(pipes.data(), pipes.size(), MillisecondsUntil(until))) < 0) return false;
        for (pollfd& pipe : pipes) {
            if (pipe.revents == 0) continue;
            const ssize_t count = TEMP_FAILURE_RETRY(read(pipe.fd, buffer.data(), buffer.size()));
            if (count < 0) return false;
            if (heard) heard = std::chrono::steady_clock::now();
            const std::string_view piece(buffer.data(), static_cast<std::size_t>(count));
            if (piece.empty()) {
                pipe.fd = -1;
            } else if (pipe.fd == errors.ReadEnd()) {
                result.errors += piece;
            } else if (!command.onOutput) {
                result.output += piece;
            } else if (!command.onOutput(piece)) {
                return false;
            }
        }
    }
    return true;
}

std::optional<int> RunOnTerminal(const Command& command) {
    Launch launch(command);
    const std::optional<pid_t> id = launch.Prepare() ? launch.Start() : std::nullopt;
    if (!id) return std::nullopt;
    return Child(*id, false).Wait();
}

Command CommandFromWords(std::string_view program, const std::vector<std::string>& words) {
    Command command{.program = std::string(program)};
    for (const std::string& word : words) command.arguments.push_back(HostArgument(word));
    return command;
}

}  // namespace

ProcessResult RunProgram(const Command& command) {
    ProcessResult result;
    Pipe input;
    Pipe output;
    Pipe errors;
    if (!input || !output || !errors || !input.FillAndClose(command.input)) return result;

    Launch launch(command);
    launch.Redirect(STDIN_FILENO, input.ReadEnd());
    launch.Redirect(STDOUT_FILENO, output.WriteEnd());
    launch.Redirect(STDERR_FILENO, command.errorsToOutput ? output.WriteEnd() : errors.WriteEnd());
    const bool ownSession = command.timeout || command.silence || command.withoutTerminal;
    if (ownSession) launch.UseOwnSession();
    const std::optional<pid_t> id = launch.Prepare() ? launch.Start() : std::nullopt;
    if (!id) return result;

    Child child(*id, ownSession);
    result.started = true;
    output.CloseWriteEnd();
    errors.CloseWriteEnd();
    std::optional<Instant> deadline;
    if (command.timeout) deadline = std::chrono::steady_clock::now() + *command.timeout;
    if (Collect(command, output, errors, deadline, result)) {
        const std::optional<int> status = child.Wait(deadline);
        result.timedOut = !status;
        result.status = status.value_or(ProgramFailed);
    }
    return result;
}

std::optional<int> StartProgram(const Command& command) {
    Launch launch(command);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) launch.Silence(stream);
    launch.UseOwnSession();
    Pipe report;
    if (!report || !launch.Prepare()) return std::nullopt;

    // A go-between starts the program and ends at once, which leaves the program for init to reap.
    const pid_t goBetween = fork();
    if (goBetween < 0) return std::nullopt;
    if (goBetween == 0) {
        const pid_t started = launch.Start().value_or(0);
        _exit(write(report.WriteEnd(), &started, sizeof started) < 0 ? 1 : 0);
    }
    report.CloseWriteEnd();
    pid_t id = 0;
    const bool reported = TEMP_FAILURE_RETRY(read(report.ReadEnd(), &id, sizeof id)) == sizeof id;
    Child(goBetween, false).Wait();
    return reported && id != 0 ? std::optional(id) : std::nullopt;
}

Command CommandFromLine(std::string_view commandLine) {
    const std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) return {};
    return CommandFromWords(words.front(), {words.begin() + 1, words.end()});
}

std::optional<int> RunCommandLine(std::string_view commandLine) {
    return RunOnTerminal(CommandFromLine(commandLine));
}

int SpawnProgram(std::string_view program, std::string_view parameters, bool wait) {
    if (const std::optional<BuiltInProgram::Main> main = BuiltInProgram::Find(program)) {
        int status = ProgramFailed;
        try {
            status = (*main)(parameters);
        } catch (const std::exception& error) {
            TraceAssertion(error.what());
        }
        return wait ? status : 0;
    }
    const Command command = CommandFromWords(program, SplitArguments(parameters));
    if (wait) return RunOnTerminal(command).value_or(ProgramFailed);
    return StartProgram(command) ? 0 : ProgramFailed;
}

}  // namespace orvane
