/*
 * Turns lists of arguments into one text and back, in two encodings: Windows command-line quoting,
 * and a parameter string that is delimited by pairs of characters. The helpers in the unnamed
 * namespace take a view by reference and cut what they read off its front, so that the next call
 * goes on where the last one stopped. The splitting functions run them until the view is empty.
 */
#include "platform/CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace orvane {
namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view ParameterOpening = "'\"";
constexpr std::string_view ParameterClosing = "\"'";

bool IsBlank(char c) {
    return Blanks.find(c) != std::string_view::npos;
}

/// Removes the leading characters that are among `characters` and returns their number.
std::size_t Skip(std::string_view& text, std::string_view characters) {
    // Where the whole text matches, the search gives npos, which the minimum turns into the text's
    // length.
    const std::size_t count = std::min(text.find_first_not_of(characters), text.size());
    text.remove_prefix(count);
    return count;
}

bool Take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Stops before the blank that ends the argument and leaves it in `text`. A quote that is never
// closed groups up to the end of the text.
std::string TakeArgument(std::string_view& text) {
    std::string argument;
    bool quoted = false;
    while (!text.empty() && (quoted || !IsBlank(text.front()))) {
        if (const std::size_t backslashes = Skip(text, "\\"); backslashes > 0) {
            const bool beforeQuote = text.starts_with('"');
            argument.append(beforeQuote ? backslashes / 2 : backslashes, '\\');
            // Three backslashes and a quote give one backslash and a literal quote. Two give one
            // backslash, and the quote stays in the text for the next round, where it opens or
            // closes a group.
            if (backslashes % 2 == 1 && Take(text, "\"")) argument += '"';
        } else if (quoted && Take(text, "\"\"")) {
            // Within a group, a doubled quote is one literal quote and the group stays open.
            // Outside one, the same two characters open and close a group, so that "" alone is an
            // empty argument.
            argument += '"';
        } else if (Take(text, "\"")) {
            quoted = !quoted;
        } else {
            argument += text.front();
            text.remove_prefix(1);
        }
    }
    return argument;
}

std::string TakeProgram(std::string_view& text) {
    std::string program;
    for (bool quoted = false; !text.empty() && (quoted || !IsBlank(text.front())); text.remove_prefix(1)) {
        if (text.front() == '"') {
            quoted = !quoted;
        } else {
            program += text.front();
        }
    }
    return program;
}

std::optional<std::string> TakeParameter(std::string_view& text) {
    if (!Take(text, ParameterOpening)) return std::nullopt;
    std::string parameter;
    for (;;) {
        // What follows the closing pair decides: a blank ends the parameter, an apostrophe makes
        // the pair literal, anything else is malformed. So '"a"''b"' and a blank give a"'b.
        const std::size_t closing = text.find(ParameterClosing);
        if (closing == std::string_view::npos) return std::nullopt;
        parameter += text.substr(0, closing);
        text.remove_prefix(closing + ParameterClosing.size());
        if (Take(text, " ")) return parameter;
        if (!Take(text, "'")) return std::nullopt;
        parameter += ParameterClosing;
    }
}

}  // namespace

std::vector<std::string> SplitArguments(std::string_view arguments) {
    std::vector<std::string> words;
    for (Skip(arguments, Blanks); !arguments.empty(); Skip(arguments, Blanks)) words.push_back(TakeArgument(arguments));
    return words;
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    Skip(commandLine, Blanks);
    if (commandLine.empty()) return {};
    std::string program = TakeProgram(commandLine);
    std::vector<std::string> words = SplitArguments(commandLine);
    words.insert(words.begin(), std::move(program));
    return words;
}

std::string QuoteArgument(std::string_view argument) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        // The run of backslashes before the quote is already copied, so as many again and one more
        // make it odd: a\"b becomes a\\\"b.
        if (c == '"') quoted.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        quoted += c;
    }
    // Doubles a final run, as the closing quote would otherwise be read as escaped.
    quoted.append(backslashes, '\\');
    return quoted + '"';
}

std::string JoinParameters(const std::vector<std::string>& parameters) {
    std::string text;
    for (const std::string& parameter : parameters) {
        text += ParameterOpening;
        // Starts anew for each parameter: the quote of the opening pair does not count, since the
        // reader has cut it off before it looks for a closing pair.
        char previous = '\0';
        for (const char c : parameter) {
            text += c;
            if (std::exchange(previous, c) == '"' && c == '\'') text += '\'';
        }
        text += ParameterClosing;
        text += ' ';
    }
    return text;
}

std::optional<std::vector<std::string>> SplitParameters(std::string_view parameterString) {
    std::vector<std::string> parameters;
    while (!parameterString.empty()) {
        std::optional<std::string> parameter = TakeParameter(parameterString);
        if (!parameter) return std::nullopt;
        parameters.push_back(std::move(*parameter));
    }
    return parameters;
}

}  // namespace orvane
