/*
 * Turns two documents into one HTML page and writes it to the report path. `ReadInput` gives the
 * text of a file, and `RunTextDiff` has `Render` choose between a report and a page that says why
 * there is none. The number of changes travels back from `Render` through `changeCount_`.
 */
#include "orvcore/compare/DiffEngine.h"

#include <exception>

#include "orvcore/compare/lines/TextDifference.h"
#include "orvcore/compare/report/Charset.h"
#include "orvcore/compare/report/DiffHtml.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/Unicode.h"

namespace orvane {
namespace {

constexpr std::string_view CannotCompare = "CANNOT COMPARE!!!<br><br>REASON: ";

constexpr std::string_view FormatOnlyPage =
    R"(<html><p align="center"><font face="Courier New"><br><b>Contents of files differ only in format or style.</b>)"
    R"(<br>To get better results, set the following properties to <b>False</b>:</font><i><br><b>ignoreCase</b>; )"
    R"(<b>ignoreFontStyle</b>; <b>blanksMode;</b></p></i></html>)";

std::string ReasonPage(std::string_view reason) {
    return Concat("<html>", CannotCompare, reason, ".</html>");
}

}  // namespace

std::optional<DiffEngine::Input> DiffEngine::ReadInput(std::string_view path) {
    std::optional<std::string> bytes = files::Read(path);
    if (!bytes) {
        TraceAssertEvent("Cannot read", path);
        return std::nullopt;
    }
    // Asked before the next line moves the bytes away. Converted text counts as UTF-8 whatever
    // `IsUtf8` says of it.
    const bool converted = IsUtf16(*bytes);
    const std::string text = ToByteText(std::move(*bytes));
    return Input{std::string(WithoutByteOrderMark(text)), converted || IsUtf8(text)};
}

bool DiffEngine::RunTextDiff(const Input& base, const Input& modified, std::string_view report,
                             std::string_view appendix) {
    // Cleared first, because `Render` returns early for binary or identical texts and would
    // otherwise leave the count of the previous report.
    changeCount_ = 0;
    try {
        Page page = Render(base, modified);
        if (changeCount_ > 0) page.html += appendix;
        if (base.utf8 || modified.utf8) page.html = FixCharset(std::move(page.html));
        // The write comes first in the condition, so an incomplete page still reaches the disk
        // although the result is false.
        return files::WriteText(report, page.html) && page.complete;
    } catch (const std::exception& error) {
        TraceAssertion(error.what());
        WriteReasonPage(report, "UNEXPECTED ERROR");
        return false;
    }
}

DiffEngine::Page DiffEngine::Render(const Input& base, const Input& modified) {
    const TextDifference difference(base.text, modified.text);
    // Pages that only give a reason keep `complete` at its default of true, so `RunTextDiff`
    // succeeds for binary and identical texts alike. Callers that need to know of differences must
    // look at the count.
    if (difference.Result() == Comparison::Trouble) return {ReasonPage(BinaryData)};
    if (difference.Result() == Comparison::Same) return {ReasonPage("FILES ARE IDENTICAL")};

    const RenderSettings settings{.inputKind = inputKind_,
                                  .options = options_,
                                  .utf8 = base.utf8 || modified.utf8,
                                  .noGui = noGui,
                                  .showNavigation = showNavigation,
                                  .baseDocument = baseDocument,
                                  .modifiedDocument = modifiedDocument,
                                  .sides = sides};
    DiffHtml renderer(difference, settings);
    const bool complete = renderer.DoLoopOperation();
    changeCount_ = renderer.AnchorCount();
    // The texts differ here, yet nothing was marked. Only a finished run proves that; an
    // interrupted one with 0 changes keeps its partial report.
    if (complete && changeCount_ == 0) return {std::string(FormatOnlyPage)};
    return {renderer.Report(), complete};
}

void DiffEngine::WriteReasonPage(std::string_view report, std::string_view reason) {
    changeCount_ = 0;
    const std::string page = ReasonPage(reason);
    files::WriteText(report, IsUtf8(reason) ? FixCharset(page) : page);
}

// Unlike `WriteReasonPage`, this leaves the change count alone and adds no "html" element.
void WriteFailurePage(std::string_view report, std::string_view reason) {
    files::WriteText(report, Concat(CannotCompare, reason));
}

}  // namespace orvane
