#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct pcre2_real_code_8;

namespace orvane {

/// A regular expression in PCRE2's syntax. `^` and `$` match at every line, whichever way it ends.
///
/// Pattern and text are UTF-8, and malformed bytes of a text match nothing. A pattern that is itself not UTF-8 works on
/// bytes. Any number of threads may search with one object.
class Regex {
public:
    enum class Case { Sensitive, Ignored };

    Regex(std::string_view pattern, Case letterCase);

    /// The pattern that matches `text` and nothing else.
    static std::string Quote(std::string_view text);

    /// Why the pattern is none; empty when it is good. A bad pattern matches nothing.
    const std::string& Error() const { return error_; }

    using Accept = std::function<bool(std::size_t start, std::size_t length)>;
    /// Whether the text holds a match. After one that `accept` refuses, the search tries every other way to match.
    bool Search(std::string_view text, const Accept& accept = {}) const;

private:
    std::shared_ptr<pcre2_real_code_8> code_;
    std::string error_;
};

}  // namespace orvane
