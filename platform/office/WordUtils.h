#pragma once

#include <string>
#include <string_view>

#include "platform/TempFiles.h"

// Word documents as HTML or plain text, through headless LibreOffice. It works on copies and with a profile of its own,
// so it touches neither the documents nor a LibreOffice that the user has open. Each call takes seconds.
namespace orvane::WordUtils {

struct HtmlCopies {
    /// Why there are no copies, in words for the user and without a final full stop; empty on success.
    std::string failure{};
    /// The paths of two UTF-8 pages that have their images inside them, and are deleted with this object.
    std::string first{};
    std::string second{};
    Scratch folder{};
};

HtmlCopies ConvertDocFilesToHTML(std::string_view first, std::string_view second);

/// Writes the document's text to `target` as UTF-8, a paragraph to a line.
bool SaveDocAsTxt(std::string_view document, std::string_view target);

/// Whether the document's text holds `pattern`; as a whole word, with no letter or digit next to it. False for a
/// document that cannot be converted.
bool WordFind(std::string_view document, std::string_view pattern, bool caseSensitive, bool wholeWord);

}  // namespace orvane::WordUtils
