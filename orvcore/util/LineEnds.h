#pragma once

#include <string_view>

namespace orvane {

enum class LineEnds { Lf, CrLf };

enum class Conversion { NotNeeded, Done, Failed };

/// Gives every line of a file the same end, in one step, keeping the file's mode and time. A CR that stands before no
/// LF is text and stays; so does CR CR LF on the way to LF, as the archive stores it. A file that holds a NUL byte, as
/// UTF-16 does, is not touched.
Conversion ConvertLineEnds(std::string_view path, LineEnds ends);

}  // namespace orvane
