/*
 * Splits a command's arguments into options and files, then finds options by letter, the last one
 * winning. A lone "-" or an empty argument counts as a file, so an option has a letter at index 1.
 */
#include <algorithm>

#include "runners/rcs/Commands.h"

namespace orvane::rcs {

Arguments::Arguments(const Call& call) {
    for (const std::string& argument : call.arguments) {
        (argument.size() > 1 && argument.front() == '-' ? options : files).push_back(argument);
    }
}

bool Arguments::Has(char letter) const {
    return Value(letter).has_value();
}

std::optional<std::string> Arguments::Value(char letter) const {
    const auto last =
        std::find_if(options.rbegin(), options.rend(), [&](const std::string& option) { return option[1] == letter; });
    if (last == options.rend()) return std::nullopt;
    // Empty for an option without a value, such as "-l", which Has still counts as present.
    return last->substr(2);
}

std::optional<std::string> Arguments::Take(char letter) {
    std::optional<std::string> value = Value(letter);
    std::erase_if(options, [&](const std::string& option) { return option[1] == letter; });
    return value;
}

}  // namespace orvane::rcs
