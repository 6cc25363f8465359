/*
 * Rebuilds the texts of revisions from an archive that holds the head's text whole and the others
 * as edit scripts, each against a base revision. `Route` finds the scripts between two revisions,
 * `Follow` runs them through `Apply`, and `TextOf` joins the lines that result. `Annotate` takes
 * the same path and reads each line's origin from its mark. The lines are views into the archive,
 * which must outlive them unchanged. Apart from this, two scans of a plain text look for keywords
 * and drop their values for comparison.
 */
#include "runners/rcs/RevisionText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "runners/CommandError.h"
#include "runners/LineEnds.h"

namespace orvane::rcs {

using namespace runners;

namespace {

constexpr std::array<std::string_view, 11> Keywords{"Author", "Date",    "Header",   "Id",     "Locker", "Log",
                                                    "Name",   "RCSfile", "Revision", "Source", "State"};

/// A line of text, and a number that follows it through edits.
struct Line {
    std::string_view text;
    // A revision's index, except in `older` of `TraceDownTheTrunk`, where it is a line number.
    std::size_t mark;
};

using Text = std::vector<Line>;

/// One command of an edit script: "d5 2" deletes two lines from the fifth on, "a5 2" adds the two that follow it after
/// the fifth. Line numbers refer to the text before any edit.
struct Edit {
    /// How many lines of the old text come before the place.
    std::size_t position = 0;
    std::size_t deleted = 0;
    std::vector<std::string_view> added;
};

void Require(bool condition) {
    if (!condition) throw CommandError("damaged archive: an edit script does not fit its text");
}

// The line keeps its '\n'. Without one, the minimum picks the last character and the whole rest is
// taken. On empty text both operands are `npos`, adding one wraps to 0, and the line is empty.
std::string_view TakeLine(std::string_view& text) {
    const std::string_view line = text.substr(0, std::min(text.find('\n'), text.size() - 1) + 1);
    text.remove_prefix(line.size());
    return line;
}

// The script must not be empty: `substr(1)` would then throw `std::out_of_range` instead of
// `CommandError`.
Edit TakeEdit(std::string_view& script) {
    const std::string_view command = TakeLine(script);
    const std::vector<std::string_view> fields = Tokens(command.substr(1));
    Require(fields.size() == 2);
    const std::optional<std::size_t> line = ParseNumber<std::size_t>(fields[0]);
    const std::optional<std::size_t> count = ParseNumber<std::size_t>(fields[1]);
    Require(line && count);
    if (command.front() == 'd') {
        // Lines count from 1, so "d5 2" gives position 4, and a 0 would wrap around in the
        // subtraction. An addition may name 0, which puts its lines before the first.
        Require(*line > 0);
        return {.position = *line - 1, .deleted = *count};
    }
    Require(command.front() == 'a');
    Edit edit{.position = *line};
    // Nothing is reserved for `count`, so a count beyond the script's end leads to the exception
    // and not to a huge allocation.
    while (edit.added.size() < *count) {
        Require(!script.empty());
        edit.added.push_back(TakeLine(script));
    }
    return edit;
}

/// The lines that the script adds get `mark`.
Text Apply(const Text& old, std::string_view script, std::size_t mark) {
    Text edited;
    edited.reserve(old.size());
    // The first old line neither copied nor deleted yet. It only moves forward, so a deletion that
    // starts before it is refused.
    auto rest = old.begin();
    while (!script.empty()) {
        const Edit edit = TakeEdit(script);
        // With the position checked first, the subtraction cannot wrap; a sum of the two numbers
        // could overflow.
        Require(edit.position <= old.size() && edit.deleted <= old.size() - edit.position);
        const auto place = old.begin() + static_cast<std::ptrdiff_t>(edit.position);
        // An addition may name the line at which the deletion just before it began.
        Require(place >= rest || edit.deleted == 0);
        // After "d5 2", `rest` is at offset 6. "a6 1" then copies nothing and adds its line there;
        // "a4 1" lies behind `rest` and skips this block, yet its line lands in the same place.
        if (place >= rest) {
            edited.insert(edited.end(), rest, place);
            rest = place + static_cast<std::ptrdiff_t>(edit.deleted);
        }
        for (const std::string_view line : edit.added) edited.push_back({line, mark});
    }
    edited.insert(edited.end(), rest, old.end());
    return edited;
}

// Works from the address, so `revision` has to be the archive's own element and not a copy.
std::size_t IndexOf(const Archive& archive, const Revision& revision) {
    return static_cast<std::size_t>(&revision - archive.history.revisions.data());
}

bool IsTrunkIndex(const Archive& archive, std::size_t index) {
    return index < archive.deltas.size() && IsOnTrunk(archive.history.revisions[index].number);
}

/// The revisions whose scripts lead from the text of `from` to that of `to`, in the order in which they apply.
std::vector<std::size_t> Route(const Archive& archive, std::size_t from, std::size_t to) {
    std::vector<std::size_t> route;
    // Walks from `to` back over the bases, hence the reversal below. `from` must lie on that
    // chain, as the loop ends only there.
    for (std::size_t index = to; index != from; index = archive.deltas[index].base) route.push_back(index);
    std::ranges::reverse(route);
    return route;
}

// Added lines are marked with the index of their script. On a branch, whose scripts lead from
// older to newer, that is the revision that brought them in. On the trunk it is not, so
// `TraceDownTheTrunk` marks those lines anew.
Text Follow(const Archive& archive, Text text, std::size_t from, std::size_t to) {
    for (const std::size_t index : Route(archive, from, to)) text = Apply(text, archive.deltas[index].text, index);
    return text;
}

Text LinesOf(const Archive& archive, std::size_t index) {
    Text head;
    for (std::string_view rest = archive.deltas.front().text; !rest.empty();) head.push_back({TakeLine(rest), 0});
    return Follow(archive, std::move(head), 0, index);
}

/// The lines of a trunk revision, each marked with the oldest revision that still has it.
Text TraceDownTheTrunk(const Archive& archive, std::size_t index) {
    Text traced = LinesOf(archive, index);
    Text older = traced;
    for (std::size_t line = 0; line < traced.size(); ++line) {
        traced[line].mark = index;
        // The line's number in `traced` identifies it even after edits have moved it.
        older[line].mark = line;
    }
    // Relies on the trunk revisions standing side by side, newest first.
    while (IsTrunkIndex(archive, ++index)) {
        // Lines that an older revision adds get a mark past the last line number, so the check
        // below ignores them. If index 1 has two lines and the script of index 2 deletes the
        // second, the first line gets origin 2 and the second keeps 1.
        older = Apply(older, archive.deltas[index].text, traced.size());
        for (const Line& line : older) {
            if (line.mark < traced.size()) traced[line.mark].mark = index;
        }
    }
    return traced;
}

}  // namespace

std::string TextOf(const Archive& archive, const Revision& revision) {
    const std::size_t index = IndexOf(archive, revision);
    if (index == 0) return archive.deltas.front().text;
    const Text lines = LinesOf(archive, index);
    std::size_t size = 0;
    for (const Line& line : lines) size += line.text.size();
    std::string text;
    text.reserve(size);
    for (const Line& line : lines) text += line.text;
    return text;
}

std::vector<bool> TextsNeeded(const Archive& archive, const std::vector<const Revision*>& revisions) {
    std::vector<bool> needed(archive.deltas.size());
    if (needed.empty()) return needed;
    // `Route` leaves out its starting point, so the head is flagged here.
    needed.front() = true;
    for (const Revision* revision : revisions) {
        for (const std::size_t index : Route(archive, 0, IndexOf(archive, *revision))) needed[index] = true;
    }
    return needed;
}

// A keyword's name after '$' is enough, whatever follows it: "$Idle" counts too.
bool MayHoldKeyword(std::string_view text) {
    for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        if (std::ranges::any_of(Keywords, [&](std::string_view keyword) { return rest.starts_with(keyword); })) {
            return true;
        }
    }
    return false;
}

namespace {

std::string WithoutKeywordValues(std::string_view text) {
    std::string reduced;
    reduced.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        const auto keyword = std::ranges::find_if(Keywords, [&](std::string_view each) {
            return rest.starts_with(each) && rest.size() > each.size() && rest[each.size()] == ':';
        });
        if (keyword == Keywords.end()) continue;
        // A value ends at the next '$' of its line.
        const std::size_t close = rest.find_first_of("$\n", keyword->size());
        // A value still open at the end of its line or of the text stays as ordinary text.
        if (close == std::string_view::npos || rest[close] != '$') continue;
        reduced.append(text.substr(copied, at + 1 + keyword->size() - copied));
        // For "$Id: a,v 1.2 $", "$Id" has been appended and `copied` is now 13, the closing '$',
        // which the next append brings along: "$Id$".
        copied = at + 1 + close;
        at = copied - 1;
    }
    reduced.append(text.substr(copied));
    return reduced;
}

}  // namespace

std::string WithoutItsForm(std::string_view text) {
    return WithoutKeywordValues(Convert(text, LineEnds::Stored));
}

bool SameButForKeywordValues(std::string_view one, std::string_view other) {
    return WithoutItsForm(one) == WithoutItsForm(other);
}

std::vector<AnnotatedLine> Annotate(const Archive& archive, const Revision& revision) {
    const std::size_t index = IndexOf(archive, revision);
    // Climbs from a branch revision over its bases to the trunk revision it grew from.
    std::size_t onTrunk = index;
    while (!IsTrunkIndex(archive, onTrunk)) onTrunk = archive.deltas[onTrunk].base;

    std::vector<AnnotatedLine> annotated;
    for (const Line& line : Follow(archive, TraceDownTheTrunk(archive, onTrunk), onTrunk, index)) {
        annotated.push_back({line.text, &archive.history.revisions[line.mark]});
    }
    return annotated;
}

void CountChangedLines(Archive& archive) {
    for (std::size_t index = 1; index < archive.deltas.size(); ++index) {
        std::size_t added = 0;
        std::size_t deleted = 0;
        for (std::string_view script = archive.deltas[index].text; !script.empty();) {
            const Edit edit = TakeEdit(script);
            added += edit.added.size();
            deleted += edit.deleted;
        }
        // A trunk script takes back the change of the next newer revision.
        const bool backwards = IsTrunkIndex(archive, index);
        // If the script at trunk index 1 deletes one line and adds two, revision 0 added one and
        // deleted two. The oldest trunk revision gets no counts here.
        Revision& changed = archive.history.revisions[backwards ? index - 1 : index];
        changed.linesAdded = static_cast<int>(backwards ? deleted : added);
        changed.linesDeleted = static_cast<int>(backwards ? added : deleted);
    }
}

}  // namespace orvane::rcs
