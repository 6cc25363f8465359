/*
 * Answers a search request for one file by looking in its description, its head and the
 * descriptions of its revisions, in that order, and stopping at the first match. One CMyRegular is
 * built from the request and handed to the helpers. Those that read the head return an optional,
 * which keeps "not found" apart from "could not be read". Only the latter lets DoSearch go on to
 * the revision descriptions after a content search.
 */
#include "orvcore/core/history/Search.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/history/FileRevisionInfo.h"
#include "orvcore/core/history/HeadCopy.h"
#include "orvcore/util/text/HistoryTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Unicode.h"
#include "platform/office/WordUtils.h"

namespace orvane {
namespace {

/// These two have no answer when the text cannot be read.
std::optional<bool> SearchLines(std::string_view path, const CMyRegular& pattern) {
    std::optional<std::string> bytes = files::Read(path);
    if (!bytes) return std::nullopt;
    const std::string text = ToByteText(std::move(*bytes));
    // Lines are matched one at a time, so a match cannot run across a line end.
    return std::ranges::any_of(Lines(WithoutByteOrderMark(text)),
                               [&](std::string_view line) { return pattern.SearchMatch(line); });
}

std::optional<bool> SearchHead(RCSFile& file, const SearchPrm& request, const CMyRegular& pattern) {
    const HeadCopy head(file);
    if (!head) return std::nullopt;
    if (!ExtensionData::IsMSWordDoc(ExtensionData::getExtension(file.WorkFileName()))) {
        return SearchLines(head.Path(), pattern);
    }
    // WordFind takes the plain pattern with its options. A regular expression needs the document
    // as text first.
    if (!request.regularExpression) {
        return WordUtils::WordFind(head.Path(), request.pattern, request.caseSensitive, request.wholeWord);
    }
    const Scratch text(RCSFile::GetScratchName("rev", "txt"));
    return WordUtils::SaveDocAsTxt(head.Path(), text.Path()) ? SearchLines(text.Path(), pattern) : std::nullopt;
}

bool SearchLogs(RCSFile& file, const CMyRegular& pattern) {
    CFileRevisionInfo history;
    history.SetAvoidDuplicate(true);
    history.SetDisplayAnchor(true);
    history.InitRevisionInfo(file, false);
    return std::ranges::any_of(history.Revisions(),
                               [&](const RevisionInfo& revision) { return pattern.SearchMatch(revision.description); });
}

}  // namespace

bool IsWholeWord(std::string_view text, std::size_t start, std::size_t length) {
    const std::size_t end = start + length;
    // In "a cat, b" the word at 2 with length 3 ends at the comma, so it is not whole. The tests
    // for the text's ends come first and keep the indexes in range.
    return (start == 0 || IsSpace(text[start - 1])) && (end >= text.size() || IsSpace(text[end]));
}

CMyRegular::CMyRegular(const SearchPrm& request)
    : Regex(request.regularExpression ? request.pattern : Quote(request.pattern),
            request.caseSensitive ? Case::Sensitive : Case::Ignored),
      wholeWord_(request.wholeWord) {}

bool CMyRegular::SearchMatch(std::string_view text) const {
    if (!wholeWord_) return Search(text);
    return Search(text, [text](std::size_t start, std::size_t length) { return IsWholeWord(text, start, length); });
}

bool RCSFile::DoSearch(const SearchPrm& request) {
    const CMyRegular pattern(request);
    if (!pattern.Error().empty()) {
        ShowError(Text::BadRegularExpression, request.pattern, pattern.Error());
        return false;
    }
    if (request.description && pattern.SearchMatch(GetDescription())) return true;
    if (request.content && GetPrm().IsRawRcsRepository()) {
        // An answer from the head is final, even when it is "not found".
        if (const std::optional<bool> found = SearchHead(*this, request, pattern)) return *found;
    }
    return request.logs && SearchLogs(*this, pattern);
}

}  // namespace orvane
