/*
 * Compares two plain text files, writing either the raw differences or an HTML page.
 */
#include "orvcore/compare/TextlDiffEngine.h"

#include "orvcore/compare/lines/TextDifference.h"

namespace orvane {

bool TextlDiffEngine::CreateReport(std::string_view base, std::string_view modified, std::string_view report) {
    if (rawOutput) return CompareTextFiles(base, modified, report) == Comparison::Different;

    const std::optional<Input> baseText = ReadInput(base);
    const std::optional<Input> modifiedText = ReadInput(modified);
    if (!baseText || !modifiedText) {
        WriteReasonPage(report, BinaryData);
        return false;
    }
    // `RunTextDiff` is also true for identical texts, whose page leaves the count at 0, so the
    // count decides.
    return RunTextDiff(*baseText, *modifiedText, report) && ChangeCount() > 0;
}

}  // namespace orvane
