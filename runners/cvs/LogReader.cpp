/*
 * Parses the log of one file by moving a span of lines forward: the header up to "description:",
 * then the description, then one revision after another. Each step takes its lines off the front
 * of the span, so the order of the calls matters. The lines are views into the caller's text,
 * while the resulting `History` holds its own strings.
 */
#include "runners/cvs/LogReader.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/Dates.h"
#include "platform/Strings.h"

namespace orvane::cvs {

using namespace runners;

namespace {

using LineSpan = std::span<const std::string_view>;

constexpr std::string_view RevisionSeparator = "----------------------------";
constexpr std::string_view FileSeparator = "========================";

std::string RealNumber(std::string_view number) {
    const std::string_view line = Stem(number);
    if (IsOnTrunk(number) || !line.ends_with(".0")) return std::string(number);
    return Concat(Stem(line), number.substr(line.size()));
}

/// A message may hold a line of dashes too, so it takes three lines to recognise a revision.
bool AtRevision(LineSpan lines) {
    return lines.size() >= 3 && lines[0] == RevisionSeparator && lines[1].starts_with("revision ") &&
           lines[2].starts_with("date: ");
}

// Stops before the next revision's separator and leaves it in the span, so afterwards the span is
// either empty or at a revision. `TakeRevision` relies on that.
std::string TakeText(LineSpan& lines) {
    std::string text;
    for (; !lines.empty() && !AtRevision(lines); lines = lines.subspan(1)) text += Concat(lines.front(), "\n");
    return text;
}

void TakeHeader(LineSpan& lines, History& history) {
    bool inSymbols = false;
    while (!lines.empty()) {
        const std::string_view line = lines.front();
        lines = lines.subspan(1);
        if (line == "description:") return;
        if (!line.starts_with('\t')) inSymbols = line == "symbolic names:";
        if (const auto branch = AfterPrefix(line, "branch: ")) history.defaultBranch = *branch;
        if (const auto mode = AfterPrefix(line, "keyword substitution: ")) history.keywordMode = *mode;
        if (const std::size_t colon = line.find(": "); inSymbols && colon != std::string_view::npos) {
            history.symbols.push_back({std::string(Trim(line.substr(0, colon))), RealNumber(line.substr(colon + 2))});
        }
    }
}

void ReadDateLine(std::string_view line, Revision& revision) {
    for (const std::string_view padded : Split(line, ';')) {
        const std::string_view field = Trim(padded);
        if (const auto date = AfterPrefix(field, "date: ")) revision.date = DateStrToCtime(*date);
        if (const auto author = AfterPrefix(field, "author: ")) revision.author = *author;
        if (const auto state = AfterPrefix(field, "state: ")) revision.state = *state;
        // "lines: +3 -1" gives 3 added and 1 deleted. A revision without this field keeps its
        // initial counts.
        if (const auto counts = AfterPrefix(field, "lines: +")) {
            revision.linesAdded = LeadingInt(*counts);
            revision.linesDeleted = LeadingInt(counts->substr(counts->find('-') + 1));
        }
    }
}

// Needs the three lines that `AtRevision` has checked. The number ends at a tab, since a locked
// revision has more text after it.
Revision TakeRevision(LineSpan& lines) {
    const std::string_view number = *AfterPrefix(lines[1], "revision ");
    Revision revision{.number = std::string(number.substr(0, number.find('\t')))};
    ReadDateLine(lines[2], revision);
    lines = lines.subspan(3);
    if (!lines.empty() && lines.front().starts_with("branches:  ")) lines = lines.subspan(1);
    revision.log = TakeText(lines);
    return revision;
}

}  // namespace

std::optional<History> ReadLog(std::string_view log) {
    const std::vector<std::string_view> all = Lines(log);
    // The closing line of equals signs comes last, so a log without it was cut short and is
    // refused rather than read as a shorter history.
    if (all.empty() || !all.back().starts_with(FileSeparator)) return std::nullopt;
    LineSpan lines = LineSpan(all).first(all.size() - 1);

    History history;
    TakeHeader(lines, history);
    history.description = TakeText(lines);
    while (!lines.empty()) history.revisions.push_back(TakeRevision(lines));
    const auto isRevision = [](const Revision& revision) {
        return IsNumber(revision.number) && !IsLine(revision.number);
    };
    // A header without "description:" uses up all the lines, and so ends here with no revisions.
    if (history.revisions.empty() || !std::ranges::all_of(history.revisions, isRevision)) return std::nullopt;
    return history;
}

}  // namespace orvane::cvs
