/*
 * Converts two Word documents to HTML and has `PimbrelEngine` compare the copies.
 */
#include "orvcore/compare/WordDiffEngine.h"

#include "platform/Strings.h"
#include "platform/office/WordUtils.h"

namespace orvane {

bool WordDiffEngine::CreateReport(std::string_view base, std::string_view modified, std::string_view report) {
    const WordUtils::HtmlCopies copies = WordUtils::ConvertDocFilesToHTML(base, modified);
    if (!copies.failure.empty()) {
        // The page takes its reason as HTML, so the plain failure message is escaped first.
        WriteReasonPage(report, EscapeMarkup(copies.failure));
        return false;
    }
    showNavigation = true;
    return PimbrelEngine::CreateReport(copies.first, copies.second, report);
}

}  // namespace orvane
