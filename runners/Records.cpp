/*
 * Builds the binary replies to status and log requests and posts them. A reply is a run of 32-bit
 * integers, texts with their length in front, and markers that frame the records. `RecordWriter`
 * appends each field as it is called and returns itself, so the order of the calls is the layout
 * of the reply. `Finish` moves the bytes out and has to be the last call on a writer.
 */
#include "runners/Records.h"

#include <climits>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "platform/Dates.h"
#include "platform/ReplySlot.h"
#include "runners/CommandError.h"

namespace orvane::runners {
namespace {

enum class Marker : std::uint32_t { Open = 85, EndOfList = 90, Close = 170 };

class RecordWriter {
public:
    RecordWriter& Integer(std::uint32_t value) {
        // The lowest byte goes first on any machine: 85 becomes the bytes 55 00 00 00 in
        // hexadecimal.
        for (std::size_t byte = 0; byte < sizeof value; ++byte) bytes_ += static_cast<char>(value >> (byte * CHAR_BIT));
        return *this;
    }
    RecordWriter& Mark(Marker marker) { return Integer(static_cast<std::uint32_t>(marker)); }
    RecordWriter& Text(std::string_view text) {
        // The length counts bytes and no terminator follows, so an empty text is just four zero
        // bytes.
        Integer(static_cast<std::uint32_t>(text.size()));
        bytes_ += text;
        return *this;
    }

    /// The fields that head records and revision records begin with.
    RecordWriter& Open(const Revision& revision) {
        Mark(Marker::Open).Text(revision.number);
        // A revision without a number gets an empty date, not the one that its time of 0 would
        // give.
        Text(revision.number.empty() ? "" : FormatTime(revision.date, "%Y/%m/%d %H:%M:%S +0000", Zone::Utc));
        return Text(revision.author).Text(revision.locker).Text(revision.state);
    }
    RecordWriter& Head(const Revision& revision) { return Open(revision).Mark(Marker::Close); }
    RecordWriter& Summary(const History& history) { return Integer(history.IsBinary()).Text(history.description); }

    std::string Finish(Marker marker) { return std::move(Mark(marker).bytes_); }

private:
    std::string bytes_;
};

}  // namespace

std::string StatusReply(const History& history, const Revision& head) {
    return RecordWriter().Head(head).Summary(history).Finish(Marker::Close);
}

std::string BranchStatusReply(const History& history, std::string_view branch, std::optional<std::time_t> lastMerge) {
    // An unknown name becomes the empty line. Its branch point is empty too, as is that of a trunk
    // line such as "1", so the search finds nothing and the throw below answers both.
    const std::string line = history.NumberOf(branch).value_or("");
    const Revision* const branchPoint = IsLine(line) ? history.Find(BranchPoint(line)) : nullptr;
    if (branchPoint == nullptr) throw CommandError(Concat("no branch ", branch));
    const std::string_view parentLine = IsOnTrunk(branchPoint->number) ? "" : Stem(branchPoint->number);

    // An anchor repeats the branch point's text, so a branch that holds nothing else has not changed.
    const Revision* const anchor = history.Find(line + ".0");
    const Revision* mergeBase = anchor != nullptr ? anchor : branchPoint;
    const Revision* parentBase = branchPoint;
    if (lastMerge) {
        if (const Revision* merged = history.Tip(line, lastMerge)) mergeBase = merged;
        const Revision* const target = history.Tip(parentLine, lastMerge);
        // With the branch point 1.5, a parent tip of 1.7 at the merge becomes the base, while 1.4
        // or 1.5 itself leaves the base at the branch point.
        if (target != nullptr && IsOlder(branchPoint->number, target->number)) parentBase = target;
    }

    const Revision* const branchHead = history.Tip(line);
    RecordWriter reply;
    // A branch without revisions shows its branch point as its head. The parent's tip can be
    // dereferenced because that line holds at least the branch point.
    reply.Head(branchHead != nullptr ? *branchHead : *branchPoint).Head(*history.Tip(parentLine));
    return reply.Text(mergeBase->number).Text(parentBase->number).Finish(Marker::Close);
}

std::string LogReply(const History& history) {
    std::unordered_map<std::string_view, std::vector<std::string>> names;
    // The keys are views into `history`, which outlives the map. Several names of one revision are
    // joined below in the order of the symbols.
    for (const Symbol& symbol : history.symbols) names[symbol.number].push_back(symbol.name);

    RecordWriter reply;
    for (const Revision& revision : history.revisions) {
        reply.Open(revision).Text(revision.log).Integer(revision.linesAdded).Integer(revision.linesDeleted);
        reply.Text(Join(names[revision.number], ", ")).Mark(Marker::Close);
    }
    // Each revision opens with `Open`, so `EndOfList` in that place ends the list without a count.
    // The symbols end the same way.
    reply.Mark(Marker::EndOfList).Summary(history);
    for (const Symbol& symbol : history.symbols) reply.Mark(Marker::Open).Text(symbol.name).Text(symbol.number);
    return reply.Finish(Marker::EndOfList);
}

void PostReply(std::string_view slot, std::string_view reply) {
    if (!ReplySlot::Post(slot, reply)) throw CommandError(Concat("no reply slot ", slot));
}

}  // namespace orvane::runners
