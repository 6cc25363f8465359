/*
 * Compares two files line by line and writes the result in the normal format of the diff tool.
 * Each text gets LF line ends and is cut into views; equal lines at both ends are skipped, and the
 * rest goes to the line differ. Data with a NUL near its start is only compared as a whole, and no
 * output file is written for it.
 */
#include "orvcore/compare/lines/TextDifference.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include <fmt/format.h>

#include "orvcore/compare/lines/LineDiffer.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Unicode.h"

namespace orvane {
namespace {

// A NUL further in than this leaves the data counted as text.
constexpr std::size_t BinaryProbeSize = 8192;

bool HoldsBinaryData(std::string_view bytes) {
    return bytes.substr(0, BinaryProbeSize).find('\0') != bytes.npos;
}

/// Turns each CR LF into LF, in place.
void DropCarriageReturns(std::string& text) {
    std::size_t kept = text.find("\r\n");
    if (kept == std::string::npos) return;
    for (std::size_t at = kept; at < text.size(); ++at) {
        // The write position never passes the read position, so the byte looked at next is still
        // the original one. A CR goes only when an LF follows: a, CR, CR, LF becomes a, CR, LF.
        if (text[at] != '\r' || at + 1 == text.size() || text[at + 1] != '\n') text[kept++] = text[at];
    }
    text.resize(kept);
}

std::size_t CountLines(std::string_view text) {
    std::size_t count = 0;
    for (const char *at = text.data(), *end = at + text.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr; ++at) {
        ++count;
    }
    return count;
}

/// Only the lines between the identical head and the identical tail are hashed and searched.
std::vector<Hunk> FindHunks(const TextLines& base, const TextLines& modified) {
    const std::size_t shorter = std::min(base.Count(), modified.Count());
    std::size_t head = 0;
    while (head < shorter && base[head] == modified[head]) ++head;

    // Head and tail together stay within the shorter text, so no line is counted twice. For a,a
    // against a,a,a the head is 2 and the tail 0, which leaves one inserted line.
    std::size_t tail = 0;
    if (base.MissingNewline() == modified.MissingNewline()) {
        while (head + tail < shorter && base[base.Count() - tail - 1] == modified[modified.Count() - tail - 1]) ++tail;
    }

    const auto middle = [&](const TextLines& text) {
        return std::span(text.All()).subspan(head, text.Count() - head - tail);
    };
    return lines::Diff(middle(base), middle(modified), head);
}

/// An empty range is named by the line before it.
std::string RangeText(LineRange range) {
    // Ranges count from 0 and exclude their end: {4,7} gives 5,7, {4,5} gives 5, and the empty
    // {4,4} gives 4.
    return range.Size() > 1 ? fmt::format("{},{}", range.begin + 1, range.end) : std::to_string(range.end);
}

void AppendLines(std::string& output, std::string_view flag, const TextLines& text, LineRange range) {
    for (std::size_t line = range.begin; line < range.end; ++line) output.append(flag).append(text[line]);
    // The LF of this last line was added by TextLines, so the output has to say that the file
    // lacks it.
    if (!range.Empty() && range.end == text.Count() && text.MissingNewline()) {
        output += "\\ No newline character at end of file\n";
    }
}

}  // namespace

TextLines::TextLines(std::string bytes) : text_(std::move(bytes)) {
    DropCarriageReturns(text_);
    missingNewline_ = !text_.empty() && text_.back() != '\n';
    // This must come before the views are made, since appending can move the buffer that they
    // point into. It also makes every search for a line end below succeed.
    if (missingNewline_) text_ += '\n';
    lines_.reserve(CountLines(text_));
    for (std::size_t begin = 0; begin < text_.size();) {
        const std::size_t end = text_.find('\n', begin) + 1;
        lines_.emplace_back(text_.data() + begin, end - begin);
        begin = end;
    }
}

// The strings must be compared before they are moved from, so this relies on the order in which
// the members are declared. Binary data leaves both texts empty and thus yields no hunks.
TextDifference::TextDifference(std::string base, std::string modified)
    : binary_(HoldsBinaryData(base) || HoldsBinaryData(modified)),
      differentData_(binary_ && base != modified),
      base_(binary_ ? std::string() : std::move(base)),
      modified_(binary_ ? std::string() : std::move(modified)),
      hunks_(FindHunks(base_, modified_)) {}

Comparison TextDifference::Result() const {
    if (differentData_) return Comparison::Trouble;
    return hunks_.empty() ? Comparison::Same : Comparison::Different;
}

std::string TextDifference::NormalFormat() const {
    std::string output;
    for (const Hunk& hunk : hunks_) {
        // No hunk is empty on both sides, so one letter is enough. Deleted {4,4} with inserted
        // {4,6} gives 4a5,6.
        const char letter = hunk.deleted.Empty() ? 'a' : hunk.inserted.Empty() ? 'd' : 'c';
        output += RangeText(hunk.deleted) + letter + RangeText(hunk.inserted) + '\n';
        AppendLines(output, "< ", base_, hunk.deleted);
        if (letter == 'c') output += "---\n";
        AppendLines(output, "> ", modified_, hunk.inserted);
    }
    return output;
}

Comparison CompareTextFiles(std::string_view base, std::string_view modified, std::string_view output) {
    // Trouble is told on the standard error stream, as the differ of the command line tells it.
    const auto trouble = [](std::string_view name) {
        fmt::print(stderr, "{}: {}\n", name, files::LastErrorText());
        return Comparison::Trouble;
    };
    std::optional<std::string> baseBytes = files::Read(base);
    if (!baseBytes) return trouble(base);
    std::optional<std::string> modifiedBytes = files::Read(modified);
    if (!modifiedBytes) return trouble(modified);

    const TextDifference difference(ToByteText(std::move(*baseBytes)), ToByteText(std::move(*modifiedBytes)));
    if (difference.IsBinary()) {
        if (difference.Result() == Comparison::Trouble)
            fmt::print("Binary files '{}' and '{}' differ\n", base, modified);
        return difference.Result();
    }
    // Texts without hunks are written too, as an empty result.
    if (!files::WriteText(output, difference.NormalFormat())) return trouble(output);
    return difference.Result();
}

}  // namespace orvane
