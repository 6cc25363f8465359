/*
 * Cuts tokens off the front of a view without copying text.
 */
#include "orvcore/util/NextToken.h"

#include <algorithm>

namespace orvane {

std::string_view NextToken(std::string_view& rest, std::string_view delimiters, bool keepEmpty) {
    const std::size_t run = std::min(rest.find_first_not_of(delimiters), rest.size());
    // With one delimiter, "||b" has a run of 2, so one is dropped and an empty token returned.
    if (keepEmpty && run > delimiters.size()) {
        rest.remove_prefix(1);
        return {};
    }
    rest.remove_prefix(run);
    const std::string_view token = rest.substr(0, rest.find_first_of(delimiters));
    rest.remove_prefix(token.size());
    return token;
}

}  // namespace orvane
