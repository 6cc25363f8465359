#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::rcs {

/// The texts of revisions of the archive at `path` as it stores them, with one reading of it and no process: for each
/// name, the revision that `co -r` with that name would give (the default line's head for an empty name). Empty where
/// only a check-out can tell: a binary archive, a text that may hold a keyword, a name that selects no revision, or an
/// archive that cannot be read.
std::optional<std::vector<std::string>> StoredTexts(std::string_view path, const std::vector<std::string>& names);

}  // namespace orvane::rcs
