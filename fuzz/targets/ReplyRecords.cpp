/*
 * Feeds the bytes to the readers of status, branch and log replies, starting from a reply and a
 * log file that the library itself produced.
 */
#include "fuzz/Target.h"
#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/backend/ReplyReader.h"
#include "platform/ReplySlot.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::fuzz {

std::vector<std::string> Seeds() {
    test::Workstation ann(Repository(), "ann");
    ann.Add("plan.txt", "one\r\n");
    ann.CheckIn("plan.txt", "two\r\n", {.message = "Second", .symbolicName = "Draft"});
    GnuRcsFileActions& actions = *ann.Open("plan.txt").GetActions();

    // The slot has to exist before the request, which sends its reply to the slot's name.
    const ReplySlot slot(StatusMailslotName("plan.txt"));
    actions.RequestStatus(slot.Name());
    const std::string log = InFile("log", {});
    actions.CreateRevisionInfoFile(log, true);
    // The reply is copied into a string, as the slot ends with this function.
    return {std::string(slot.Reply()), test::Content(log)};
}

void Feed(std::string_view bytes) {
    // Each reading starts at the first byte with its own reader, so a malformed reply for one does
    // not keep the others from running.
    const auto attempt = [bytes](auto read) {
        try {
            read(ReplyReader(bytes));
        } catch (const MalformedReply&) {
        }
    };
    ArchiveFacts facts;
    attempt([&](ReplyReader reader) { reader.ReadStatus(facts); });
    attempt([&](ReplyReader reader) { reader.ReadBranchStatus(); });
    attempt([&](ReplyReader reader) { reader.ReadLog({}, {}, facts); });
    HeadInfo::Unpack(bytes);
}

}  // namespace orvane::fuzz
