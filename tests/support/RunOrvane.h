#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Process.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {

/// Runs `orvane` at a user's workstation, in a folder that is made if need be.
/// All that it writes, and "FAILED" after that unless it succeeds. A diff that finds differences succeeds with 1.
inline std::string RunOrvane(const TestRepository& repository, const std::string& user, const std::string& folder,
                             std::vector<std::string> arguments) {
    files::CreateDirectory(folder);
    const ProcessResult result = RunProgram({.program = ORVANE_BIN_DIR "/orvane",
                                             .arguments = arguments,
                                             .folder = folder,
                                             .environment = {{"ORVANE_HOME", repository.Home(user)}, {"LOGNAME", user}},
                                             .errorsToOutput = true});
    const bool differ = !arguments.empty() && arguments.front() == "diff" && result.status == 1;
    return result.output + (result.Succeeded() || differ ? "" : "FAILED");
}

}  // namespace orvane::test
