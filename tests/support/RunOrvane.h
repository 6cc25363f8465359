#pragma once

#include <ostream>
#include <string>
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

}  // namespace orvane::test
