#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// Lines [begin, end) of a text, counted from 0.
struct LineRange {
    std::size_t begin = 0;
    std::size_t end = 0;

    std::size_t Size() const { return end - begin; }
    bool Empty() const { return begin == end; }
};

/// Lines of the base and the lines of the modified text that take their place. At most one of the two is empty.
struct Hunk {
    LineRange deleted;
    LineRange inserted;
};

/// A text cut into lines, each of which ends with one LF, whether the file had LF, CR LF or nothing there.
class TextLines {
public:
    explicit TextLines(std::string bytes);
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    std::string_view operator[](std::size_t index) const { return lines_[index]; }
    std::size_t Count() const { return lines_.size(); }
    const std::vector<std::string_view>& All() const { return lines_; }
    /// Whether the last line's LF was not in the file.
    bool MissingNewline() const { return missingNewline_; }

private:
    std::string text_;
    std::vector<std::string_view> lines_;
    bool missingNewline_;
};

enum class Comparison {
    Trouble = -1,  ///< Binary data that differs, or a file that could not be read or written.
    Same = 0,
    Different = 1,
};

/// How two texts differ, line by line. Changes in the amount of white space are no difference; changes of case are.
/// A text with a NUL byte among its first 8192 is binary data: it is the same as another or not, and has no lines.
class TextDifference {
public:
    TextDifference(std::string base, std::string modified);

    Comparison Result() const;
    bool IsBinary() const { return binary_; }
    const TextLines& Base() const { return base_; }
    const TextLines& Modified() const { return modified_; }
    /// In order, with at least one unchanged line between any two.
    const std::vector<Hunk>& Hunks() const { return hunks_; }

    /// The hunks in the normal output format of POSIX `diff`.
    std::string NormalFormat() const;

private:
    bool binary_;
    bool differentData_;
    TextLines base_;
    TextLines modified_;
    std::vector<Hunk> hunks_;
};

/// Writes the differences of two text files to `output` in the normal format; it is empty when there are none.
/// Nothing is written for binary data or an unreadable file.
Comparison CompareTextFiles(std::string_view base, std::string_view modified, std::string_view output);

}  // namespace orvane
