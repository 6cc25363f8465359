/*
 * Sorts a command's words into options and names and gives checked access to them, with a
 * `CommandError` for words that are missing or do not fit.
 */
#include "runners/cvs/Commands.h"

namespace orvane::cvs {

using runners::CommandError;

Arguments::Arguments(const Words& words, std::string_view takeValues) {
    for (std::size_t place = 0; place < words.size(); ++place) {
        const std::string& word = words[place];
        if (!word.starts_with('-')) {
            names.push_back(PlainName(word));
        } else if (word.size() == 2 && Contains(takeValues, word.substr(1))) {
            // When `takeValues` holds "r", the words "-r" and "1.5" become the one option "-r1.5",
            // the form in which a joined option arrives anyway. Advancing `place` keeps the value
            // from being read again as a name.
            options.push_back(word + WordAt(words, ++place));
            // Alone it would swallow the next word.
            if (options.back() == word) throw CommandError(Concat("the option ", word, " needs a value"));
        } else {
            options.push_back(word);
        }
    }
}

std::optional<std::string> Arguments::Take(std::string_view prefix) {
    std::optional<std::string> rest;
    for (const std::string& option : options) {
        // The last one wins: "-r1.4 -r1.5" gives "1.5". All of them are then removed, so that what
        // stays in `options` no longer holds any.
        if (option.starts_with(prefix)) rest = option.substr(prefix.size());
    }
    std::erase_if(options, [&](const std::string& option) { return option.starts_with(prefix); });
    return rest;
}

const std::string& Arguments::Name() const {
    if (names.size() != 1 || names.front().empty()) throw CommandError("exactly one name is needed");
    return names.front();
}

std::string PlainName(std::string_view word) {
    return std::string(word.starts_with("./") ? word.substr(2) : word);
}

const std::string& WordAt(const Words& words, std::size_t place) {
    if (place >= words.size()) throw CommandError("too few arguments");
    return words[place];
}

}  // namespace orvane::cvs
