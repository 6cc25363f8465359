#pragma once

#include <functional>
#include <latch>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Process.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {

inline ProcessResult RunOrvaneProgram(const TestRepository& repository, const std::string& user,
                                      const std::string& folder, std::vector<std::string> arguments,
                                      bool errorsToOutput) {
    files::CreateDirectory(folder);
    return RunProgram({.program = ORVANE_BIN_DIR "/orvane",
                       .arguments = std::move(arguments),
                       .folder = folder,
                       .environment = {{"ORVANE_HOME", repository.Home(user)}, {"LOGNAME", user}},
                       .errorsToOutput = errorsToOutput});
}

/// Runs `orvane` at a user's workstation, in a folder that is made if need be.
/// All that it writes, and "FAILED" after that unless it succeeds. A diff that finds differences succeeds with 1.
inline std::string RunOrvane(const TestRepository& repository, const std::string& user, const std::string& folder,
                             std::vector<std::string> arguments) {
    const ProcessResult result = RunOrvaneProgram(repository, user, folder, arguments, true);
    const bool differ = !arguments.empty() && arguments.front() == "diff" && result.status == 1;
    return result.output + (result.Succeeded() || differ ? "" : "FAILED");
}

/// What a user reads of a command: standard output, standard error and the exit status, each apart.
struct Said {
    std::string out;
    std::string err;
    int status = 0;

    bool operator==(const Said&) const = default;
    friend std::ostream& operator<<(std::ostream& stream, const Said& said) {
        return stream << "{out: " << testing::PrintToString(said.out) << ", err: " << testing::PrintToString(said.err)
                      << ", status: " << said.status << "}";
    }
};

inline Said RunOrvaneApart(const TestRepository& repository, const std::string& user, const std::string& folder,
                           std::vector<std::string> arguments) {
    ProcessResult result = RunOrvaneProgram(repository, user, folder, std::move(arguments), false);
    return {std::move(result.output), std::move(result.errors), result.status};
}

/// What each of two commands said, run at the same moment: two processes released together.
inline std::pair<Said, Said> SaidAtOnce(const std::function<Said()>& first, const std::function<Said()>& second) {
    std::pair<Said, Said> said;
    std::latch ready(2);
    const auto run = [&ready](const std::function<Said()>& command, Said& into) {
        ready.arrive_and_wait();
        into = command();
    };
    std::thread one(run, std::cref(first), std::ref(said.first));
    std::thread other(run, std::cref(second), std::ref(said.second));
    one.join();
    other.join();
    return said;
}

}  // namespace orvane::test
