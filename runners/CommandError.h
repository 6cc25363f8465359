#pragma once

#include <stdexcept>
#include <string_view>

#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"

namespace orvane::runners {

/// Ends a runner's command as a failure. It never leaves the runner, whose callers get a status.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Fails the command unless an operation on the file at `path` has succeeded.
template <class Result>
Result Checked(Result result, std::string_view path) {
    if (!result) throw CommandError(Concat(DisplayPath(path), ": ", files::LastErrorText()));
    return result;
}

}  // namespace orvane::runners
