/*
 * Turns the saved output of CVS commands into dates, revisions, users, tag counts and the data of
 * single files. The free functions each take a text or read a whole output file and keep nothing
 * between calls. `CvsLogReader` loads a log once and moves a single position through its lines,
 * which all its methods share. Each of its record readers stops behind the line that ends a
 * record, so successive calls yield successive files, and a record that one method has read is
 * gone for the others.
 */
#include "orvcore/remote/cvs/CvsOutput.h"

#include <algorithm>

#include <fmt/core.h>

#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

// Both are compared as beginnings of a line, so the rulers that CVS prints may be longer.
constexpr std::string_view EndOfRecord = "========================";
constexpr std::string_view FirstRevision = "-----------------";

std::string TextOf(std::string_view file) {
    return files::Read(file).value_or("");
}

/// The text between `label` and the next ";"; empty when either is missing.
std::string Field(std::string_view line, std::string_view label) {
    const std::size_t begin = line.find(label);
    // A missing label leaves `begin` at npos, and a search from there finds nothing, so the one
    // test below covers both cases. In "date: 2004-03-05 12:34:56;  author: ann;" the label
    // "author: " gives "ann".
    const std::size_t end = line.find(';', begin);
    if (end == std::string_view::npos) return {};
    return std::string(line.substr(begin + label.size(), end - begin - label.size()));
}

// The revision is not on this line; `GetLogData` fills it in from the line before.
HeadInfo ParseDateLine(std::string_view line) {
    return {.time = ParseStandardCvsDate(Field(line, "date: ")),
            .author = Field(line, "author: "),
            .state = Field(line, "state: ")};
}

/// A locked revision has its holder behind a tab.
std::string RevisionNumberIn(std::string_view rest) {
    // "1.4", a tab and "locked by: ann;" gives "1.4". Without a tab `find` returns npos, and the
    // whole text is kept.
    return std::string(rest.substr(0, rest.find('\t')));
}

FolderAndName GetFullPath(std::string_view folder, std::string_view relative) {
    if (!Contains(relative, "/")) return {std::string(folder), std::string(relative)};
    // "docs/b.txt" logged in "C:\w" gives the folder "C:\w\docs" and the name "b.txt".
    return SplitPath(ToBackslashes(Concat(folder, "\\", relative)));
}

}  // namespace

std::time_t ParseStandardCvsDate(std::string_view text) {
    return DateStrToCtime(text, Zone::Utc);
}

std::time_t ParseCvsDate(std::string_view text) {
    enum Place { Weekday, Month, Day, Time, Year, Count };
    const std::vector<std::string_view> fields = Tokens(text, " ");
    // Entries files also hold texts that are no date, such as "Result of merge"; these have too
    // few fields and give 0. "Fri Mar  5 12:34:56 2004" becomes "2004-03-05 12:34:56", the day
    // being padded as text and the month as a number.
    if (fields.size() < Count) return 0;
    return ParseStandardCvsDate(
        fmt::format("{}-{:02}-{:0>2} {}", fields[Year], GetMonthNum(fields[Month]), fields[Day], fields[Time]));
}

std::string ParseCvsLogRev(std::string_view text) {
    const std::string branchPoint = Contains(text, ".0.") ? GetTrunkOfBranch(text, false) : "";
    return branchPoint.empty() ? std::string(text) : branchPoint;
}

std::string ParseLockLog(std::string_view file) {
    const std::string log = TextOf(file);
    for (const std::string_view line : Lines(log)) {
        // The added ";" ends the name on a line that has none of its own, without which `Field`
        // would return nothing.
        if (Contains(line, "locked by: ")) return Field(Concat(line, ";"), "locked by: ");
    }
    return {};
}

std::string ParsEditOutput(std::string_view file) {
    const std::string output = TextOf(file);
    // Only the first line is split, and its second field is the user: "b.txt", tab, "ann", tab and
    // so on gives "ann".
    const std::vector<std::string_view> fields =
        Split(std::string_view(output).substr(0, output.find_first_of("\r\n")), '\t');
    return fields.size() > 1 ? std::string(fields[1]) : std::string();
}

bool LockedByUser(std::string_view file, std::string_view user) {
    // The tabs on both sides keep "ann" from matching "joann".
    return Contains(TextOf(file), Concat("\t", user, "\t"));
}

TagCounts ParseTagOp(std::string_view file, bool showWarnings) {
    TagCounts counts;
    const std::string output = TextOf(file);
    for (const std::string_view line : Lines(output)) {
        if (line.starts_with('T')) ++counts.tagged;
        // Warnings are counted whether or not they are shown. Lines with other first letters count
        // as neither.
        if (line.starts_with('W')) ++counts.warnings;
        if (line.starts_with('W') && showWarnings) ShowWarning(line);
    }
    return counts;
}

bool GetFilteredLsFromFile(std::string_view input, std::string_view output) {
    const std::string listing = TextOf(input);
    std::string filtered;
    std::string_view folder;
    for (const std::string_view line : Lines(listing)) {
        if (const auto heading = AfterPrefix(line, "Directory ")) {
            // "Directory ./docs" gives "docs", and "b.txt" below it becomes "docs/b.txt". In a
            // heading without a slash npos + 1 is 0, which keeps all of it.
            folder = heading->substr(heading->find('/') + 1);
        } else if (!line.empty() && line != "CVSROOT" && folder != "CVSROOT" && !Contains(folder, "CVS.adm")) {
            filtered += Concat(folder, folder.empty() ? "" : "/", line, "\n");
        }
    }
    return files::WriteText(output, filtered);
}

// `lines_` holds views into `text_`, so `text_` has to be initialised first and must not change
// afterwards.
CvsLogReader::CvsLogReader(std::string_view file) : text_(TextOf(file)), lines_(Lines(text_)) {
    std::erase(lines_, "");
}

std::optional<std::string_view> CvsLogReader::NextLine() {
    return next_ < lines_.size() ? std::optional(lines_[next_++]) : std::nullopt;
}

std::string CvsLogReader::ReadDescription() {
    std::string description;
    for (; next_ < lines_.size(); ++next_) {
        // The ruler is left unread: `GetLogData` must still see the end of a record that lists no
        // revision, or it would run on into the next file.
        if (lines_[next_].starts_with(FirstRevision) || lines_[next_].starts_with(EndOfRecord)) break;
        description += Concat(lines_[next_], "\n");
    }
    return description;
}

void CvsLogReader::SkipRestOfRecord() {
    while (const auto line = NextLine()) {
        if (line->starts_with(EndOfRecord)) return;
    }
}

std::optional<CvsLogReader::LogData> CvsLogReader::GetLogData(std::string_view branch, std::time_t branchTime,
                                                              std::string_view folder) {
    LogData data;
    std::string listed;
    std::string branchPoint;
    while (const auto line = NextLine()) {
        if (const auto working = AfterPrefix(*line, "Working file: ")) {
            const FolderAndName path = GetFullPath(folder, *working);
            data.folder = path.folder;
            data.name = path.name;
        } else if (const auto head = AfterPrefix(*line, "head: ")) {
            // Provisional: a "revision" line replaces it, and it reaches the result only when a
            // "date:" line follows.
            listed = *head;
        } else if (const auto revision = AfterPrefix(*line, "revision ")) {
            listed = RevisionNumberIn(*revision);
        } else if (const auto mode = AfterPrefix(*line, "keyword substitution: ")) {
            data.binary = *mode == "b";
        } else if (line->starts_with("description:")) {
            // Consumes the whole description, so that a line in it that looks like a field is not
            // taken for one.
            data.description = ReadDescription();
        } else if (line->starts_with("date:")) {
            data.head = ParseDateLine(*line);
            data.head.revision = listed;
            // The first revision listed is enough. The older ones are skipped, so that the next
            // call starts at the next file.
            SkipRestOfRecord();
            return data;
        } else if (const auto number = AfterPrefix(*line, Concat("\t", branch, ": ")); number && !branch.empty()) {
            branchPoint = ParseCvsLogRev(*number);
        } else if (line->starts_with(EndOfRecord)) {
            // The record ended without a revision, as for a file with no commit on the branch yet:
            // its head is then the branch point, dated `branchTime`.
            if (!branchPoint.empty()) data.head = {.revision = branchPoint, .time = branchTime};
            return data;
        }
    }
    // The log ended before the record did, so what was gathered of it is dropped.
    return std::nullopt;
}

/// The rest of the first line that begins with `prefix` once a line has begun with `heading`.
std::optional<CvsLogReader::ArchiveRevision> CvsLogReader::ReadRevisionAfter(std::string_view heading,
                                                                             std::string_view prefix) {
    ArchiveRevision found;
    // Needed for tags: the lock holders above "symbolic names:" are also written as a tab, a name,
    // ": " and a revision, and one of them could pass for the tag.
    bool belowHeading = false;
    while (const auto line = NextLine()) {
        if (found.archive.empty()) {
            found.archive = AfterPrefix(*line, "RCS file: ").value_or("");
        } else if (line->starts_with(EndOfRecord)) {
            // The file lacks the revision: its archive is returned with an empty one, which
            // differs from the end of the log.
            return found;
        } else if (const auto rest = AfterPrefix(*line, prefix); rest && belowHeading) {
            found.revision = RevisionNumberIn(*rest);
            SkipRestOfRecord();
            return found;
        }
        // Tested last, so that the heading line itself is never taken for the revision.
        belowHeading = belowHeading || line->starts_with(heading);
    }
    return std::nullopt;
}

std::optional<CvsLogReader::ArchiveRevision> CvsLogReader::ParseRevisionByName(std::string_view tag) {
    std::optional<ArchiveRevision> found = ReadRevisionAfter("symbolic names:", Concat("\t", tag, ": "));
    if (found) found->revision = ParseCvsLogRev(found->revision);
    return found;
}

std::optional<CvsLogReader::ArchiveRevision> CvsLogReader::ParseRevisionByDate() {
    // The archive's own line serves as heading here, so the first "revision " line below it
    // counts. No date is compared.
    return ReadRevisionAfter("RCS file: ", "revision ");
}

std::optional<HeadInfo> CvsLogReader::GetBranchAnchorRevInfo(std::string_view branch) {
    // An empty branch returns without reading, and the reader stays at the same record. For a
    // record that lacks the tag the result is a `HeadInfo` with an empty revision, not nothing.
    const std::optional<ArchiveRevision> found = branch.empty() ? std::nullopt : ParseRevisionByName(branch);
    return found ? std::optional(HeadInfo{.revision = found->revision}) : std::nullopt;
}

}  // namespace orvane
