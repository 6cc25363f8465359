#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::cvs {

/// Calls `run` while the text files that CVS knows in `folder` have the line ends that the repository stores: the
/// named ones or, with no names, all of them down to the last sub-folder. Afterwards they have CR LF, unless
/// `unixLineEnds` is set; when `run` throws, they have the line ends they had.
///
/// Each conversion replaces a file in one step and keeps its time, by which CVS tells whether it was edited.
void WithStoredLineEnds(std::string_view folder, const std::vector<std::string>& names, bool unixLineEnds,
                        const std::function<void()>& run);

/// The option by which a command on whole folders asks for `unixLineEnds`.
inline constexpr std::string_view UnixLineEndsOption = "--lf";

bool IsWorkFolder(std::string_view folder);

}  // namespace orvane::cvs
