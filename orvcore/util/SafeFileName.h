#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// What becomes of the bytes from 0x80 up. Stored names depend on the choice, so each caller keeps to its own.
enum class NonAscii { Keep, Replace };

/// Turns the name of a project, module or branch into one path component that cannot lead anywhere else:
/// control characters, \ / : * " < > | and the dots of "." and ".." become "_".
std::string SafeFileName(std::string_view name, NonAscii nonAscii = NonAscii::Keep);

}  // namespace orvane
