#include "orvcore/compare/report/DiffFriendly.h"

#include <algorithm>
#include <vector>

#include "orvcore/compare/report/LinePair.h"
#include "orvcore/compare/report/Markup.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::string_view ProgressTitle = "Varnholt Diff";
constexpr std::string_view ProgressText = "Displaying differences...";

/// What a merge leaves in a file, and what the report shows for it.
constexpr std::string_view StartMarker = "<<<<<<< ";
constexpr std::string_view SeparatorMarker = "=======\n";
constexpr std::string_view EndMarker = ">>>>>>> ";
constexpr std::string_view StartOfConflict = ">>>> ---- Start Conflict Section ---- <<<<\r\n";
constexpr std::string_view ConflictCaption = "Modified File\n";
constexpr std::string_view ConflictSeparator = "------------------------------------------\r\n";
constexpr std::string_view EndOfConflict = ">>>> ----- End Conflict Section ----- <<<<\r\n";

/// Lines of one kind go out together, in segments of about this many bytes.
constexpr std::size_t SegmentSize = 20'000;
/// Up to this many lines on each side, every old line of a change is tried against every new one.
constexpr std::size_t MaxCrossSearch = 20;

std::uint64_t ByteCount(const TextLines& text) {
    std::uint64_t bytes = 0;
    for (const std::string_view line : text.All()) bytes += line.size();
    return bytes;
}

/// A link is for the reader to see even where its line has no text.
bool IsTagOnly(std::string_view line) {
    line = TrimLeft(line);
    return line.starts_with('<') && !line.starts_with("<a") && !markup::HasVisibleContent(line);
}

}  // namespace

DiffFriendly::DiffFriendly(const TextDifference& difference, const RenderSettings& settings)
    : difference_(difference),
      base_(difference.Base()),
      modified_(difference.Modified()),
      settings_(settings),
      progress_(ProgressTitle, ProgressText, std::max<std::uint64_t>(ByteCount(base_), 1),
                settings.noGui ? Progress::Window::None : Progress::Window::Shown) {}

bool DiffFriendly::DoLoopOperation() {
    WriteHeader();
    std::size_t nextLine = 0;
    bool afterHunk = false;
    for (const Hunk& hunk : difference_.Hunks()) {
        CopyUnchangedLines({nextLine, hunk.deleted.begin}, afterHunk, true);
        if (progress_.Cancelled()) return false;
        WriteHunk(hunk);
        nextLine = hunk.deleted.end;
        afterHunk = true;
    }
    CopyUnchangedLines({nextLine, base_.Count()}, afterHunk, false);
    if (progress_.Cancelled()) return false;
    WriteFooter();
    return true;
}

void DiffFriendly::WriteHunk(const Hunk& hunk) {
    const bool continuesConflict = inConflict_ && hunk.deleted.Empty();
    if (continuesConflict || IsHidden(hunk)) {
        SkipBaseLines(hunk.deleted);
        WriteNewLines(hunk.inserted);
        return;
    }
    const BlockKind kind = KindOf(hunk);
    BeginChange(kind);
    if (kind == BlockKind::Change) {
        RefineChange(hunk);
    } else if (kind == BlockKind::Deletion) {
        CopyBaseLines(hunk.deleted, SegmentKind::Deleted);
    } else {
        WriteNewLines(hunk.inserted);
    }
    EndChange();
}

BlockKind DiffFriendly::KindOf(const Hunk& hunk) const {
    if (hunk.inserted.Empty()) return BlockKind::Deletion;
    if (!hunk.deleted.Empty()) return BlockKind::Change;
    return modified_[hunk.inserted.begin].starts_with(StartMarker) ? BlockKind::Conflict : BlockKind::Addition;
}

/// One tag of a page added, removed or altered: the report takes the new tag and does not call that a change.
bool DiffFriendly::IsHidden(const Hunk& hunk) const {
    const auto atMostATag = [](const TextLines& text, LineRange lines) {
        return lines.Empty() || (lines.Size() == 1 && IsTagOnly(text[lines.begin]));
    };
    return IsHtmlPage() && atMostATag(base_, hunk.deleted) && atMostATag(modified_, hunk.inserted);
}

void DiffFriendly::CopyUnchangedLines(LineRange lines, bool afterHunk, bool beforeHunk) {
    const auto context = static_cast<std::size_t>(std::max(settings_.options.contextLines, 0));
    const std::size_t leading = afterHunk ? context : 0;
    const std::size_t trailing = beforeHunk ? context : 0;
    if (!settings_.options.contextOnly || leading + trailing >= lines.Size()) {
        return CopyBaseLines(lines, SegmentKind::Unchanged);
    }
    const LineRange elided{lines.begin + leading, lines.end - trailing};
    CopyBaseLines({lines.begin, elided.begin}, SegmentKind::Unchanged);
    SkipBaseLines(elided);
    if (afterHunk) Write("\n", SegmentKind::Unchanged);
    CopyBaseLines({elided.end, lines.end}, SegmentKind::Unchanged);
}

void DiffFriendly::CopyBaseLines(LineRange lines, SegmentKind kind) {
    for (std::size_t line = lines.begin; line < lines.end && !progress_.Cancelled(); ++line) {
        SkipBaseLines({line, line + 1});
        Gather(line, base_[line], kind);
    }
    Flush(kind);
}

/// Takes note of base lines without writing them.
void DiffFriendly::SkipBaseLines(LineRange lines) {
    for (std::size_t line = lines.begin; line < lines.end; ++line) {
        baseBytesPassed_ += base_[line].size();
        if (!IsHtmlPage()) continue;
        if (Contains(base_[line], "<title")) {
            inTitle_ = true;
        } else if (Contains(base_[line], "</title>")) {
            inTitle_ = false;
        }
    }
}

/// The lines of a conflict section that goes on in a later hunk are not marked as added: they are one of two versions.
void DiffFriendly::WriteNewLines(LineRange lines) {
    std::size_t number = lines.begin;
    for (std::size_t line = lines.begin; line < lines.end && !progress_.Cancelled(); ++line) {
        const std::string_view text = modified_[line];
        const bool first = line == lines.begin;
        const bool mayBeMarker = !first || inConflict_;
        if (first && text.starts_with(StartMarker)) {
            inConflict_ = true;
            Write(StartOfConflict, SegmentKind::ConflictMarker);
            Write(ConflictCaption, SegmentKind::Unchanged);
        } else if (mayBeMarker && text == SeparatorMarker) {
            gathered_ += ConflictSeparator;
        } else if (mayBeMarker && text.starts_with(EndMarker)) {
            inConflict_ = false;
            Flush(SegmentKind::Added);
            Write(EndOfConflict, SegmentKind::ConflictMarker);
        } else {
            Gather(number++, text, SegmentKind::Added);
            if (text.starts_with(StartMarker)) {
                inConflict_ = true;
                Flush(SegmentKind::Added);
            }
        }
    }
    Flush(inConflict_ ? SegmentKind::Unchanged : SegmentKind::Added);
}

void DiffFriendly::RefineChange(const Hunk& hunk) {
    if (hunk.deleted.Size() <= MaxCrossSearch && hunk.inserted.Size() <= MaxCrossSearch) {
        RefineAroundBestRun(hunk);
        SkipBaseLines(hunk.deleted);
    } else {
        RefineInOrder(hunk);
    }
}

/// Refines the longest sequence of similar pairs; among equals, the one whose first pair is most alike.
void DiffFriendly::RefineAroundBestRun(const Hunk& hunk) {
    const auto& [deleted, inserted] = hunk;
    std::vector<std::size_t> scores;
    for (std::size_t x = deleted.begin; x < deleted.end; ++x) {
        for (std::size_t y = inserted.begin; y < inserted.end; ++y) scores.push_back(CanRefine(x, y));
    }

    std::pair<std::size_t, std::size_t> best{0, 0};  // length, score
    std::size_t oldLine = deleted.end;
    std::size_t newLine = inserted.end;
    const std::size_t width = inserted.Size();
    for (std::size_t pair = 0; pair < scores.size(); ++pair) {
        const std::size_t x = deleted.begin + pair / width;
        const std::size_t y = inserted.begin + pair % width;
        const std::size_t room = std::min(deleted.end - x, inserted.end - y);
        std::size_t length = 0;
        while (length < room && scores[pair + length * (width + 1)] != 0) ++length;
        if (const std::pair candidate{length, scores[pair]}; candidate > best) {
            best = candidate;
            oldLine = x;
            newLine = y;
        }
    }

    WriteWholeLines(base_, {deleted.begin, oldLine}, SegmentKind::Deleted);
    WriteWholeLines(modified_, {inserted.begin, newLine}, SegmentKind::Added);
    for (std::size_t pairs = best.first; pairs > 0; --pairs) RefinePair(oldLine++, newLine++);
    WriteWholeLines(base_, {oldLine, deleted.end}, SegmentKind::Deleted);
    WriteWholeLines(modified_, {newLine, inserted.end}, SegmentKind::Added);
}

/// Pairs the lines off until two have too little in common.
void DiffFriendly::RefineInOrder(const Hunk& hunk) {
    auto [deleted, inserted] = hunk;
    for (; !deleted.Empty() && !inserted.Empty() && CanRefine(deleted.begin, inserted.begin) != 0; ++inserted.begin) {
        RefinePair(deleted.begin, inserted.begin);
        SkipBaseLines({deleted.begin, deleted.begin + 1});
        ++deleted.begin;
    }
    const bool refused = !deleted.Empty() && !inserted.Empty();
    CopyBaseLines(deleted, SegmentKind::Deleted);
    if (refused) {
        WriteWholeLines(modified_, {inserted.begin, inserted.begin + 1}, SegmentKind::Added);
        ++inserted.begin;
    }
    WriteNewLines(inserted);
}

std::size_t DiffFriendly::CanRefine(std::size_t oldLine, std::size_t newLine) const {
    return LinePair(base_[oldLine], modified_[newLine], settings_).CanRefine();
}

void DiffFriendly::RefinePair(std::size_t oldLine, std::size_t newLine) {
    Write(LineNumber(oldLine), SegmentKind::Unchanged);
    for (const Segment& segment : LinePair(base_[oldLine], modified_[newLine], settings_).RefinePair()) {
        Write(segment.text, segment.kind);
    }
}

void DiffFriendly::WriteWholeLines(const TextLines& text, LineRange lines, SegmentKind kind) {
    for (std::size_t line = lines.begin; line < lines.end; ++line) {
        Write(LineNumber(line), kind);
        Write(text[line], kind);
    }
}

std::string DiffFriendly::LineNumber(std::size_t line) const {
    return settings_.options.showLineNumbers && !IsHtmlPage() ? std::to_string(line + 1) + ":\t" : "";
}

void DiffFriendly::Gather(std::size_t number, std::string_view line, SegmentKind kind) {
    gathered_.append(LineNumber(number)).append(line);
    if (gathered_.size() > SegmentSize) Flush(kind);
}

void DiffFriendly::Flush(SegmentKind kind) {
    if (gathered_.empty()) return;
    WriteText(gathered_, kind);
    gathered_.clear();
    progress_.SetPosition(baseBytesPassed_);
}

void DiffFriendly::Write(std::string_view text, SegmentKind kind) {
    if (!text.empty()) WriteText(text, kind);
}

}  // namespace orvane
