#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two ways in which a list of arguments travels as one text.
namespace orvane {

/// Splits arguments as a Windows program does: blanks and tabs separate, double quotes group, and backslashes are
/// special only before a double quote.
std::vector<std::string> SplitArguments(std::string_view arguments);

/// Splits a whole Windows command line. The first word is the program, in which a backslash is never special.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

/// `argument` between double quotes, escaped so that `SplitArguments` gives it back as one argument. A text that holds
/// no double quote and does not end in a backslash is only enclosed.
std::string QuoteArgument(std::string_view argument);

/// The parameter string of the RCS and CVS runners: each parameter stands between '" and "' and is followed by a
/// blank. Only the closing pair "' is escaped inside a parameter, by a second apostrophe.
std::string JoinParameters(const std::vector<std::string>& parameters);

/// The parameters that `JoinParameters` was given; empty for a text that it cannot have made.
std::optional<std::vector<std::string>> SplitParameters(std::string_view parameterString);

}  // namespace orvane
