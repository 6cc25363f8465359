#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

/// Documents of the type "docx", "odt" or "xlsx" (or any other that LibreOffice writes), made by headless LibreOffice:
/// one for each draft, whose paragraphs (in a workbook: the cells of its first column) are the draft's lines. Fails
/// the test when LibreOffice is missing or fails.
std::vector<std::string> MadeByLibreOffice(std::string_view type, const std::vector<std::vector<std::string>>& drafts);

}  // namespace orvane::test
