#pragma once

#include <string>
#include <string_view>

#include "orvcore/compare/report/DiffFriendly.h"
#include "orvcore/compare/report/SegmentWriters.h"

namespace orvane {

/// Renders a difference as an HTML report in which each change has an anchor: "c0", "c1" and so on.
class DiffHtml : public DiffFriendly {
public:
    DiffHtml(const TextDifference& difference, const RenderSettings& settings);

    /// What `DoLoopOperation` has written.
    const std::string& Report() const { return report_; }
    int AnchorCount() const { return anchorCount_; }

private:
    /// Where the current change is still to get its anchor.
    enum class Anchor {
        Nowhere,
        AtNextChangedText,
        AtNextVisibleChange,  ///< The change began where no anchor can stand, and may turn out to be format only.
    };

    void WriteText(std::string_view text, SegmentKind kind) override;
    void BeginChange(BlockKind kind) override;
    void WriteHeader() override;
    void WriteFooter() override;

    std::string Style() const;
    std::string BodyStart() const;
    /// The navigation form, and the heading that names the document and its two sides.
    std::string Introduction() const;
    bool WriteTableCells(std::string_view text, SegmentKind kind);
    void WriteAnchored(std::string_view text, SegmentKind kind);
    void WriteSegment(std::string_view text, SegmentKind kind);

    std::string report_;
    TextWriter textWriter_;
    HtmlWriter htmlWriter_;
    Anchor anchor_ = Anchor::Nowhere;
    int anchorCount_ = 0;
};

}  // namespace orvane
