#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvcore/compare/lines/TextDifference.h"
#include "orvcore/compare/report/RenderSettings.h"
#include "orvcore/compare/report/Segment.h"
#include "platform/Progress.h"

namespace orvane {

enum class BlockKind { Addition = 1, Deletion = 2, Change = 3, Conflict = 4 };

/// Tells a difference as a person would read it: the whole text once, in segments that are unchanged, deleted or
/// added, with changed lines refined to their changed words. A renderer derives from it and fills in the hooks.
///
/// One object renders one report. The difference and the settings must outlive it.
class DiffFriendly {
public:
    DiffFriendly(const TextDifference& difference, const RenderSettings& settings);
    virtual ~DiffFriendly() = default;

    /// Runs through the difference. False when the user cancelled; the report then has no footer.
    bool DoLoopOperation();

protected:
    /// `text` is never empty.
    virtual void WriteText(std::string_view text, SegmentKind kind) = 0;
    /// Brackets each hunk that the reader would see. A change to the tags of an HTML page alone is no such hunk.
    virtual void BeginChange(BlockKind kind) = 0;
    virtual void EndChange() {}
    virtual void WriteHeader() {}
    virtual void WriteFooter() {}

    const RenderSettings& Settings() const { return settings_; }
    bool IsHtmlPage() const { return settings_.inputKind == InputKind::HtmlPage; }
    /// Whether the base text has reached the title of an HTML page and not yet left it.
    bool InTitle() const { return inTitle_; }

private:
    void WriteHunk(const Hunk& hunk);
    BlockKind KindOf(const Hunk& hunk) const;
    bool IsHidden(const Hunk& hunk) const;

    void CopyUnchangedLines(LineRange lines, bool afterHunk, bool beforeHunk);
    void CopyBaseLines(LineRange lines, SegmentKind kind);
    void SkipBaseLines(LineRange lines);
    void WriteNewLines(LineRange lines);

    void RefineChange(const Hunk& hunk);
    void RefineAroundBestRun(const Hunk& hunk);
    void RefineInOrder(const Hunk& hunk);
    std::size_t CanRefine(std::size_t oldLine, std::size_t newLine) const;
    void RefinePair(std::size_t oldLine, std::size_t newLine);
    void WriteWholeLines(const TextLines& text, LineRange lines, SegmentKind kind);

    std::string LineNumber(std::size_t line) const;
    void Gather(std::size_t number, std::string_view line, SegmentKind kind);
    void Flush(SegmentKind kind);
    void Write(std::string_view text, SegmentKind kind);

    const TextDifference& difference_;
    const TextLines& base_;
    const TextLines& modified_;
    const RenderSettings& settings_;
    Progress progress_;
    std::uint64_t baseBytesPassed_ = 0;
    std::string gathered_;
    bool inConflict_ = false;
    bool inTitle_ = false;
};

}  // namespace orvane
