/*
 * Reads dotted revision numbers as plain text and looks revisions up in an archive's history. The
 * number functions count dots, not fields, so an odd count of dots is a revision and an even count
 * a line. `Select` resolves a name through `NumberOf`, then takes the tip of a line or the exact
 * revision. The searches take the first match, so `Tip` and `DefaultLine` depend on the order of
 * `revisions`.
 */
#include "runners/History.h"

#include <algorithm>

#include "platform/Strings.h"

namespace orvane::runners {

bool IsNumber(std::string_view text) {
    return !text.empty() && IsDigit(text.front()) && IsDigit(text.back()) && !Contains(text, "..") &&
           std::ranges::all_of(text, [](char c) { return IsDigit(c) || c == '.'; });
}

bool IsLine(std::string_view number) {
    // 1.5 has one dot and is a revision; 1.5.2 has two and is a line. The empty number has none,
    // so it counts as a line as well.
    return std::ranges::count(number, '.') % 2 == 0;
}

bool IsOnTrunk(std::string_view number) {
    return std::ranges::count(number, '.') <= 1;
}

std::string_view Stem(std::string_view number) {
    const std::size_t dot = number.rfind('.');
    return number.substr(0, dot == std::string_view::npos ? 0 : dot);
}

std::string_view BranchPoint(std::string_view number) {
    return Stem(IsLine(number) ? number : Stem(number));
}

bool IsOlder(std::string_view a, std::string_view b) {
    // Fields compare as numbers, so 1.9 comes before 1.10, and a prefix such as 1.5 comes before
    // 1.5.2.1.
    return std::ranges::lexicographical_compare(Split(a, '.'), Split(b, '.'), {}, LeadingInt64, LeadingInt64);
}

const Revision* History::Find(std::string_view number) const {
    const auto found = std::ranges::find(revisions, number, &Revision::number);
    return found == revisions.end() ? nullptr : &*found;
}

const Revision* History::Tip(std::string_view line, std::optional<std::time_t> time) const {
    const auto found = std::ranges::find_if(revisions, [&](const Revision& revision) {
        const bool onLine = line.empty() ? IsOnTrunk(revision.number) : Stem(revision.number) == line;
        return onLine && (!time || revision.date <= *time);
    });
    return found == revisions.end() ? nullptr : &*found;
}

std::string History::DefaultLine() const {
    if (!defaultBranch.empty()) return defaultBranch;
    return revisions.empty() ? std::string() : std::string(Stem(revisions.front().number));
}

std::optional<std::string> History::NumberOf(std::string_view name) const {
    if (name.empty()) return DefaultLine();
    name = Trim(name, ".");
    if (IsNumber(name)) return std::string(name);
    const auto symbol = std::ranges::find(symbols, name, &Symbol::name);
    if (symbol == symbols.end()) return std::nullopt;
    return symbol->number;
}

const Revision* History::Select(std::string_view name) const {
    const std::optional<std::string> number = NumberOf(name);
    if (!number) return nullptr;
    return IsLine(*number) ? Tip(*number) : Find(*number);
}

}  // namespace orvane::runners
