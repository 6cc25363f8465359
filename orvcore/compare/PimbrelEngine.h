#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "orvcore/compare/DiffEngine.h"

namespace orvane {

/// Compares HTML pages. The report is the page itself, with what a reader would see change marked in it.
///
/// The report on two frame sets is the modified one, in which each frame shows a report on its two pages. Those reports
/// are files in the temporary folder, and stay there for the browser.
class PimbrelEngine : public DiffEngine {
public:
    PimbrelEngine() : DiffEngine(InputKind::HtmlPage) {}

    /// True whether or not the pages differ. An empty `baseDocument` or `modifiedDocument` is set to its input.
    bool CreateReport(std::string_view base, std::string_view modified, std::string_view report) override;

private:
    struct FrameSet {
        std::string_view path;
        std::string_view html;
    };

    bool ComparePages(std::string_view base, std::string_view modified, std::string_view report);
    bool CompareFrames(const FrameSet& base, const FrameSet& modified, std::string_view report);
    std::string FrameReport(const std::string& base, const std::string& modified);

    /// The report on each pair of pages met so far, by their resolved paths; empty while it is being made.
    std::map<std::pair<std::string, std::string>, std::string> reports_;
};

}  // namespace orvane
