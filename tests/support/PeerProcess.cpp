/*
 * Starts a child process with its standard output on a pipe and takes the port from the first
 * line. The constructor blocks until that line or the end of the output arrives. Stop ends and
 * reaps the child, at the latest from the destructor.
 */
#include "tests/support/PeerProcess.h"

#include <array>
#include <csignal>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Strings.h"

namespace orvane::test {

// The pointers in argv lead into the strings of `command`, which must stay unchanged until the
// child has called execvp.
PeerProcess::PeerProcess(std::vector<std::string> command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::array<int, 2> output{};
    if (::pipe2(output.data(), O_CLOEXEC) != 0 || (process_ = ::fork()) < 0) throw std::runtime_error("cannot fork");
    if (process_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(output[1], STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    ::close(output[1]);
    std::string line;
    for (char c = 0; ::read(output[0], &c, 1) == 1 && c != '\n';) line += c;
    ::close(output[0]);

    port_ = LeadingInt(line);
    // A constructor that throws runs no destructor, so the child has to be reaped here.
    if (port_ <= 0) {
        Stop();
        throw std::runtime_error("the peer did not start: " + Join(command, " "));
    }
}

PeerProcess PeerProcess::Python(const std::string& script, std::vector<std::string> arguments) {
    return PeerProcess(PythonCommand(script, std::move(arguments)));
}

std::vector<std::string> PeerProcess::PythonCommand(const std::string& script, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"/usr/bin/python3", "-uB", ORVANE_SOURCE_DIR "/tests/peers/" + script});
    return arguments;
}

PeerProcess::~PeerProcess() {
    Stop();
}

// Clearing process_ makes a second call return 0 without signalling a process id that may belong
// to another process by then.
int PeerProcess::Stop() {
    if (process_ == 0) return 0;
    ::kill(process_, SIGTERM);
    int status = 0;
    ::waitpid(std::exchange(process_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace orvane::test
