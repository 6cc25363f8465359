/*
 * Decodes an answer by consuming its bytes strictly from front to back. Numbers, length-prefixed
 * strings and markers all come out of `Take`, which shortens the one shared view `rest_`, so the
 * order of the calls is the format itself and nothing can be read twice. Bytes left over after an
 * answer are not looked at.
 */
#include "orvcore/core/backend/ReplyReader.h"

#include "platform/Dates.h"
#include "platform/Strings.h"

namespace orvane {

HeadInfo ReplyReader::ReadStatus(ArchiveFacts& facts) {
    HeadInfo head = ReadHeadRecord();
    facts.binary = ReadInt() != 0;
    facts.description = ReadString();
    // The head has closed its own record; this second marker ends the answer, which has no opening
    // one to match.
    Expect(CloseRecord);
    return head;
}

BranchHeads ReplyReader::ReadBranchStatus() {
    BranchHeads heads;
    heads.branchHead = ReadHeadRecord();
    heads.parentHead = ReadHeadRecord();
    heads.mergeBase = ReadString();
    heads.parentBase = ReadString();
    Expect(CloseRecord);
    return heads;
}

bool ReplyReader::ReadLog(const RevisionCallback& onRevision, const SymbolCallback& onSymbol, ArchiveFacts& facts) {
    bool anyRevision = false;
    while (ListGoesOn()) {
        // `ListGoesOn` has already taken the opening marker, so `ReadRevision`, unlike
        // `ReadHeadRecord`, expects only the closing one.
        const RevisionInfo revision = ReadRevision();
        anyRevision = true;
        // Runs before the rest is decoded, so a reply that breaks off later throws after some
        // revisions were already handed out.
        if (onRevision) onRevision(revision);
    }
    facts.binary = ReadInt() != 0;
    facts.description = ToCrLf(ReadString());
    while (ListGoesOn()) {
        const std::string name = ReadString();
        const std::string revision = ReadString();
        if (onSymbol) onSymbol(name, revision);
    }
    return anyRevision;
}

HeadInfo ReplyReader::ReadHeadRecord() {
    Expect(OpenRecord);
    HeadInfo head;
    head.revision = ReadString();
    head.time = DateStrToCtime(ReadString());
    head.author = ReadString();
    head.locker = ReadString();
    head.state = ReadString();
    Expect(CloseRecord);
    return head;
}

RevisionInfo ReplyReader::ReadRevision() {
    RevisionInfo info;
    info.revision = ReadString();
    info.time = DateStrToCtime(ReadString());
    info.author = ReadString();
    info.locker = ReadString();
    info.state = ReadString();
    info.description = ToCrLf(ReadString());
    info.linesAdded = ReadInt();
    info.linesDeleted = ReadInt();
    info.symbolicNames = ReadString();
    Expect(CloseRecord);
    return info;
}

std::int32_t ReplyReader::ReadInt() {
    const std::string_view bytes = Take(sizeof(std::int32_t));
    std::uint32_t number = 0;
    // Lowest byte first in the reply, whatever the host's order: 2C 01 00 00 is taken from its end
    // as 0, 0, 1, then 1 * 256 + 44 = 300.
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte)
        number = number << 8 | static_cast<std::uint8_t>(*byte);
    return static_cast<std::int32_t>(number);
}

std::string ReplyReader::ReadString() {
    // A negative length turns into a huge count here, -1 into 4294967295, which `Take` refuses
    // unless that much is left.
    return std::string(Take(static_cast<std::uint32_t>(ReadInt())));
}

std::string_view ReplyReader::Take(std::size_t count) {
    if (count > rest_.size()) throw MalformedReply("the reply ends early");
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
}

void ReplyReader::Expect(std::int32_t marker) {
    if (ReadInt() != marker) throw MalformedReply("a record lacks its marker");
}

bool ReplyReader::ListGoesOn() {
    // Takes the end marker too, so the next read starts just behind the list.
    const std::int32_t marker = ReadInt();
    if (marker != OpenRecord && marker != EndOfList) throw MalformedReply("a list holds something that is no record");
    return marker == OpenRecord;
}

}  // namespace orvane
