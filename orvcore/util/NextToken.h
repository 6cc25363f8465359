#pragma once

#include <string_view>

namespace orvane {

/// Takes the next token, and the delimiters before it, from the front of `rest`. A caller takes the first token and
/// then one more while `rest` is not empty.
///
/// With `keepEmpty` and one delimiter, "a||b" has an empty token in the middle and "a|b|" one at the end, but "|b" has
/// none at the start.
std::string_view NextToken(std::string_view& rest, std::string_view delimiters, bool keepEmpty = false);

}  // namespace orvane
