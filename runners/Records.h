#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "runners/History.h"

// The records in which both runners answer the library; see docs/runners.md.
namespace orvane::runners {

/// The answer to "status": `head` and what holds for the whole archive.
std::string StatusReply(const History& history, const Revision& head);

/// The answer to "brstatus": the heads of a branch and of its parent line, and where each stood at the last merge, or
/// else when the branch was made. Throws `CommandError` when `branch` is no branch of this history.
std::string BranchStatusReply(const History& history, std::string_view branch, std::optional<std::time_t> lastMerge);

/// The answer to "log": every revision and symbolic name.
std::string LogReply(const History& history);

/// Throws `CommandError` when the caller has no reply slot of that name.
void PostReply(std::string_view slot, std::string_view reply);

}  // namespace orvane::runners
