#pragma once

#include <string>
#include <string_view>

// The RCS runner, "gnu.exe": the library's only way to change an archive. docs/runners.md describes its commands.
namespace orvane::rcs {

inline constexpr std::string_view ProgramName = "gnu.exe";
/// The runner as a `ProgramServer`, for the web server.
inline constexpr std::string_view AutomationId = "DadEza.DadEzaObj.1";

/// Runs one command and gives its exit status: 0 for success. The parameter string (see `JoinParameters`) holds the
/// command, its arguments, the user and the RCS suffix. Paths are Windows paths. Safe to call from several threads.
int Run(std::string_view parameterString);

/// Why this thread's latest `ci`, `co` or `rcs` failed, for a host to show; empty when none has since the last call.
std::string TakeLastFailure();

/// From now on this process answers `ProgramName` and `AutomationId` itself.
void RegisterRunner();

}  // namespace orvane::rcs
