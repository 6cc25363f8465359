#pragma once

#include <string>
#include <string_view>

namespace orvane::rcs {

/// The shortest edit script, in the form that archives store ("d5 2", "a7 1" and the added lines), that turns `from`
/// into `to`. A line ends after its "\n"; the last one may lack it and then differs from the same bytes with one.
std::string EditScript(std::string_view from, std::string_view to);

}  // namespace orvane::rcs
