/*
 * Parses the bytes as an RCS archive and then, for each revision found, rebuilds its text,
 * annotates it and asks which texts it needs. A CommandError is an accepted outcome for bad input;
 * other exceptions escape and count as a fault.
 */
#include "fuzz/Target.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/RevisionText.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::fuzz {

/// An archive as a check-in writes it, and one with a little of everything that the format allows.
std::vector<std::string> Seeds() {
    test::Workstation ann(Repository(), "ann");
    ann.Add("plan.txt", "one\r\n");
    ann.CheckIn("plan.txt", "one\r\ntwo\r\n", {.message = "Second", .symbolicName = "Draft"});
    return {test::Content(Repository().Archive("plan.txt") + ",v"),
            "head 1.1; access; symbols B_x:1.0.1; locks ann:1.1; strict; comment @# @; expand @kv@;\n"
            "1.1 date 2004.03.05.12.00.00; author ann; state Exp; branches; next 1.0; commitid abc;\n"
            "1.0 date 99.03.05.12.00.00; author joe; state dead; branches 1.0.1.0; next ;\n"
            "1.0.1.0 date 2004.03.06.12.00.00; author joe; state Exp; branches; next ;\n"
            "desc @a@@b@\n1.1 log @two@ text @one\ntwo\n@\n1.0 log @one@ text @d2 1\n@\n"
            "1.0.1.0 log @@ text @a1 1\nthree@\n"};
}

void Feed(std::string_view bytes) {
    try {
        rcs::Archive archive = rcs::Archive::Parse(bytes, rcs::Extent::Texts);
        rcs::CountChangedLines(archive);
        for (const runners::Revision& revision : archive.history.revisions) {
            rcs::TextOf(archive, revision);
            rcs::Annotate(archive, revision);
            rcs::TextsNeeded(archive, {&revision});
        }
    } catch (const runners::CommandError&) {
    }
}

}  // namespace orvane::fuzz
