#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/compare/DiffOptions.h"
#include "orvcore/compare/report/RenderSettings.h"

namespace orvane {

/// Compares two versions of a document and writes a report for a browser.
///
/// An engine throws nothing and shows no message: when it cannot compare, the report says "CANNOT COMPARE!!!" and why.
/// Changes in the amount of white space never count, changes of case always do. Engines share nothing, so several may
/// work at once.
class DiffEngine {
public:
    virtual ~DiffEngine() = default;

    /// What true means is for each engine to say; it is never the answer when the report is missing or incomplete.
    virtual bool CreateReport(std::string_view base, std::string_view modified, std::string_view report) = 0;

    const DiffOptions& GetOptions() const { return options_; }
    void SetOptions(const DiffOptions& options) { options_ = options; }

    /// The number of changes that the last report can navigate to.
    int ChangeCount() const { return changeCount_; }

    bool noGui = false;           ///< Work without a progress window.
    bool showNavigation = false;  ///< Give the report its "Navigate Changes" button.

    /// The paths or addresses beside which the images of the two documents lie.
    std::string baseDocument;
    std::string modifiedDocument;
    /// What the report's title and heading name.
    ReportSides sides;

protected:
    explicit DiffEngine(InputKind inputKind) : inputKind_(inputKind) {}

    /// A document as bytes that can be compared.
    struct Input {
        std::string text;
        bool utf8 = false;
    };

    /// UTF-16 becomes UTF-8, and byte order marks go. Empty when the file cannot be read.
    static std::optional<Input> ReadInput(std::string_view path);

    /// Compares two texts that are in the engine's comparison form, and writes the report or the page that says why
    /// there is none. `appendix` follows a report that shows changes. False when that is not all written.
    bool RunTextDiff(const Input& base, const Input& modified, std::string_view report, std::string_view appendix = {});

    /// Writes the page that gives `reason`, which is HTML, for there being no report.
    void WriteReasonPage(std::string_view report, std::string_view reason);

    static constexpr std::string_view BinaryData = "FILES CONTAIN BINARY DATA";

private:
    struct Page {
        std::string html;
        bool complete = true;
    };

    Page Render(const Input& base, const Input& modified);

    InputKind inputKind_;
    DiffOptions options_;
    int changeCount_ = 0;
};

/// Replaces the report with "CANNOT COMPARE!!!" and the reason, which is HTML.
void WriteFailurePage(std::string_view report, std::string_view reason);

}  // namespace orvane
