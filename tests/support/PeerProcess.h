#pragma once

#include <string>
#include <vector>

namespace orvane::test {

/// A server on loopback, in a process of its own, for as long as this object lives. It dies with the test's process.
class PeerProcess {
public:
    /// Starts the host command and waits for the first line of its output, which is the port that it listens on.
    /// Throws, and so fails the test, when no port arrives.
    explicit PeerProcess(std::vector<std::string> command);
    /// The same for a script of tests/peers/, run by the system's Python.
    static PeerProcess Python(const std::string& script, std::vector<std::string> arguments);
    static std::vector<std::string> PythonCommand(const std::string& script, std::vector<std::string> arguments);

    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int Port() const { return port_; }

    /// Asks the peer to end with SIGTERM, and returns its exit status; -1 when the signal itself ended it.
    int Stop();

private:
    int process_ = 0;
    int port_ = 0;
};

}  // namespace orvane::test
