#pragma once

#include <string>

namespace orvane {

/// Whether the repository whose master setup file is `master` is there to be loaded. Where it is not, the user is told
/// so, and the ways back to it, before its load reports a file that cannot be read.
bool RepositoryIsThere(const std::string& master);

}  // namespace orvane
