#pragma once

#include <string_view>

namespace orvane {

class File;

/// Opens `file` to the same people as `model`, whatever this user's umask: it gets the model's mode and, as far as the
/// user may give them, its owner and group. Nothing changes when there is no such model.
/// A folder as the model does not make the file executable.
void ShareLike(const File& file, std::string_view model);

/// Gives `file` the mode of `model` and nothing else: its owner and group stay those that its folder gave it. Nothing
/// changes when there is no such model.
void TakeModeOf(const File& file, std::string_view model);

}  // namespace orvane
