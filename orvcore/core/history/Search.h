#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Regex.h"

namespace orvane {

/// What `RCSFile::DoSearch` looks for, and where.
struct SearchPrm {
    std::string pattern{};
    bool description = false;  ///< Of the document as a whole.
    bool logs = false;         ///< The descriptions of its revisions; only where the content is not searched.
    bool content = false;      ///< Of the head, in a local repository.
    bool wholeWord = false;
    bool caseSensitive = false;
    bool regularExpression = false;
};

/// Whether white space, or the text's own ends, stand on both sides. Punctuation does not end a word.
bool IsWholeWord(std::string_view text, std::size_t start, std::size_t length);

/// The pattern of a request, plain or regular, ready to be matched.
class CMyRegular : public Regex {
public:
    explicit CMyRegular(const SearchPrm& request);

    bool SearchMatch(std::string_view text) const;

private:
    bool wholeWord_;
};

}  // namespace orvane
