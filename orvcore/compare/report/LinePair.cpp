#include "orvcore/compare/report/LinePair.h"

#include <algorithm>
#include <utility>

#include "orvcore/compare/report/Markup.h"
#include "platform/Strings.h"
#include "platform/Unicode.h"

namespace orvane {
namespace {

/// Lines are shown as one when their common ends hold more characters than this, or more than this part of the longer.
constexpr std::size_t AmpleCommonText = 15;
constexpr std::size_t LineParts = 4;
/// Words are shown as one when their common ends hold about this part of the longer.
constexpr std::size_t WordParts = 3;
/// A shorter match in the middle of a line is likely to be chance.
constexpr std::size_t ShortestRun = 10;
/// How many bytes ahead a word is looked for, which keeps the cost linear however long the lines are.
constexpr std::size_t LookAhead = 10'000;

std::size_t CommonPrefix(std::string_view a, std::string_view b) {
    return static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
}

std::size_t CommonSuffix(std::string_view a, std::string_view b) {
    return static_cast<std::size_t>(std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin());
}

void Append(std::vector<Segment>& segments, std::string_view text, SegmentKind kind) {
    if (!text.empty()) segments.push_back({text, kind});
}

/// A report holds one version of a tag, so a change may lie within a tag or outside it, but not across its edge.
bool KeepsTagsWhole(const std::vector<Segment>& segments) {
    bool inTag = false;
    for (const Segment& segment : segments) {
        const std::string_view text = segment.text;
        if (segment.kind != SegmentKind::Unchanged) {
            const bool crossesEdge = inTag ? text.find('>') < text.size() - 1 : markup::EndsInsideTag(text, false);
            if (crossesEdge) return false;
        }
        if (segment.kind != SegmentKind::Deleted) inTag = markup::EndsInsideTag(text, inTag);
    }
    return true;
}

}  // namespace

LinePair::LinePair(std::string_view oldLine, std::string_view newLine, const RenderSettings& settings)
    : utf8_(settings.utf8),
      html_(settings.inputKind == InputKind::HtmlPage),
      hasReferences_(html_ && (Contains(oldLine, "&") || Contains(newLine, "&"))),
      bothLinked_(html_ && Contains(oldLine, "<a ") && Contains(newLine, "<a ")),
      middles_(FindMiddles(oldLine, newLine)) {}

std::size_t LinePair::CanRefine() const {
    const std::size_t oldLength = Length(middles_.old.line);
    const std::size_t longer = std::max(oldLength, Length(middles_.now.line));
    const std::size_t common = oldLength - Length(middles_.old.Text());
    if (common > AmpleCommonText || (common != 0 && longer / common < LineParts)) return common;

    const std::optional<Run> run = FindCommonRun(middles_);
    return run ? Length(middles_.old.line.substr(run->oldBegin, run->size)) : 0;
}

std::vector<Segment> LinePair::RefinePair() const {
    const std::string_view oldLine = middles_.old.line;
    std::vector<Segment> segments;
    Append(segments, oldLine.substr(0, middles_.old.begin), SegmentKind::Unchanged);

    Middles rest = middles_;
    while (const std::optional<Run> run = FindCommonRun(rest)) {
        AppendChange(segments, rest.old.UpTo(run->oldBegin), rest.now.UpTo(run->newBegin));
        Append(segments, oldLine.substr(run->oldBegin, run->size), SegmentKind::Unchanged);
        rest.old.begin = run->oldBegin + run->size;
        rest.now.begin = run->newBegin + run->size;
    }
    if (IsSingleWord(rest.old) && IsSingleWord(rest.now)) {
        const Stretch word = rest.old;
        TrimCommonLetters(rest);
        Append(segments, word.UpTo(rest.old.begin), SegmentKind::Unchanged);
    }
    AppendChange(segments, rest.old.Text(), rest.now.Text());
    Append(segments, oldLine.substr(rest.old.end), SegmentKind::Unchanged);

    // An image is what its tag says, so any change to the tag is one for the reader to see.
    if (html_ && (markup::StartsWithTag(oldLine, "img") || !KeepsTagsWhole(segments))) {
        return {{oldLine, SegmentKind::Deleted}, {middles_.now.line, SegmentKind::Added}};
    }
    return segments;
}

/// The common prefix ends at the start of a word, and the common suffix starts after one.
LinePair::Middles LinePair::FindMiddles(std::string_view oldLine, std::string_view newLine) const {
    std::size_t prefix = CommonPrefix(oldLine, newLine);
    if (IsWordAt(oldLine, prefix) || IsWordAt(newLine, prefix)) {
        while (prefix > 0 && IsWordAt(oldLine, prefix - 1)) --prefix;
    }
    std::size_t suffix = CommonSuffix(oldLine.substr(prefix), newLine.substr(prefix));
    if (suffix < oldLine.size() && IsWordAt(oldLine, oldLine.size() - suffix - 1)) {
        while (IsWordAt(oldLine, oldLine.size() - suffix)) --suffix;
    }
    return {{oldLine, prefix, oldLine.size() - suffix}, {newLine, prefix, newLine.size() - suffix}};
}

/// The first word of the old middle that, with the separator after it, first turns up in the new middle at the start
/// of a word and of enough common text.
std::optional<LinePair::Run> LinePair::FindCommonRun(const Middles& middles) const {
    const auto& [old, now] = middles;
    const std::string_view searched = now.Text().substr(0, LookAhead);
    for (std::size_t begin = old.begin, end = begin; end < old.end; ++end) {
        if (IsWordAt(old.line, end)) continue;
        const std::size_t word = std::exchange(begin, end + 1);
        if (word == end) continue;

        const std::size_t found = searched.find(old.line.substr(word, begin - word));
        if (found == searched.npos || (found > 0 && IsWordAt(searched, found - 1))) continue;
        if (now.Text().substr(found).starts_with(FirstCharacters(old.line.substr(word), ShortestRun))) {
            return Extend({word, now.begin + found, begin - word}, middles);
        }
    }
    return std::nullopt;
}

LinePair::Run LinePair::Extend(Run run, const Middles& middles) const {
    const auto& [old, now] = middles;
    run.size = CommonPrefix(old.Text().substr(run.oldBegin - old.begin), now.Text().substr(run.newBegin - now.begin));
    if (IsWordAt(old.line, run.oldBegin + run.size) || IsWordAt(now.line, run.newBegin + run.size)) {
        while (IsWordAt(old.line, run.oldBegin + run.size - 1)) --run.size;
    }
    return run;
}

/// Narrows two similar words to the letters in which they differ.
void LinePair::TrimCommonLetters(Middles& words) const {
    const std::string_view old = words.old.Text();
    const std::string_view now = words.now.Text();
    if (old.empty() || now.empty() || (hasReferences_ && (Contains(old, "&") || Contains(now, "&")))) return;

    std::size_t front = CommonPrefix(old, now);
    while (front > 0 && SplitsCharacter(old, front)) --front;
    std::size_t back = CommonSuffix(old.substr(front), now.substr(front));
    while (SplitsCharacter(old, old.size() - back)) --back;

    const std::size_t common = Length(old.substr(0, front)) + Length(old.substr(old.size() - back));
    const std::size_t longer = std::max({Length(old), Length(now), std::size_t{1}});
    if (common <= (longer - 1) / WordParts) return;
    for (Stretch* word : {&words.old, &words.now}) {
        word->begin += front;
        word->end -= back;
    }
}

void LinePair::AppendChange(std::vector<Segment>& segments, std::string_view deleted, std::string_view added) const {
    // Where a link changes together with its text, the new opening tag takes the place of the old one.
    const std::size_t oldTagEnd = deleted.find('>');
    const std::size_t newTagEnd = added.find('>');
    const bool wordsBeforeOldTag = !deleted.starts_with('<') && deleted.find('<') < oldTagEnd;
    if (bothLinked_ && oldTagEnd != deleted.npos && newTagEnd != added.npos && !wordsBeforeOldTag) {
        Append(segments, added.substr(0, newTagEnd + 1), SegmentKind::Added);
        deleted.remove_prefix(oldTagEnd + 1);
        added.remove_prefix(newTagEnd + 1);
    }
    Append(segments, deleted, SegmentKind::Deleted);
    Append(segments, added, SegmentKind::Added);
}

bool LinePair::IsWordAt(std::string_view line, std::size_t position) const {
    if (position >= line.size()) return false;
    const char c = line[position];
    if (utf8_) return !IsSpace(c);
    const bool beyondAscii = static_cast<unsigned char>(c) > 0x7F;
    return IsLetter(c) || IsDigit(c) || c == '_' || beyondAscii ||
           (hasReferences_ && (c == '&' || c == '#' || c == ';'));
}

bool LinePair::IsSingleWord(const Stretch& stretch) const {
    for (std::size_t position = stretch.begin; position < stretch.end; ++position) {
        if (!IsWordAt(stretch.line, position)) return false;
    }
    return true;
}

bool LinePair::SplitsCharacter(std::string_view text, std::size_t position) const {
    return utf8_ && position < text.size() && IsUtf8Continuation(text[position]);
}

std::size_t LinePair::Length(std::string_view text) const {
    return text.size() - (utf8_ ? static_cast<std::size_t>(std::ranges::count_if(text, IsUtf8Continuation)) : 0);
}

std::string_view LinePair::FirstCharacters(std::string_view text, std::size_t count) const {
    std::size_t end = 0;
    for (; count > 0 && end < text.size(); --count) {
        do {
            ++end;
        } while (SplitsCharacter(text, end));
    }
    return text.substr(0, end);
}

}  // namespace orvane
