#pragma once

#include <optional>
#include <string_view>

#include "runners/History.h"

namespace orvane::cvs {

/// The history in what "cvs log" prints for one file; empty when that is incomplete.
/// A branch's name stands for the branch's real number: 1.2.4 where CVS writes 1.2.0.4.
std::optional<runners::History> ReadLog(std::string_view log);

}  // namespace orvane::cvs
