/*
 * Runs one input through the parsers of CVS text, first those that take the bytes themselves and
 * then those that read a file. The seeds are a log, an entries listing, a mix of edit and tag
 * output, and a bare date.
 */
#include "orvcore/remote/cvs/CvsOutput.h"

#include "fuzz/Target.h"
#include "runners/cvs/LogReader.h"

namespace orvane::fuzz {

std::vector<std::string> Seeds() {
    // In a CVS log 28 dashes precede each revision and 77 equals signs end a file's part. `Feed`
    // asks for B_x by name, which this seed defines.
    return {"\nRCS file: /cvs/mod/plan.txt,v\nWorking file: plan.txt\nhead: 1.2\nbranch:\nlocks: strict\n\tann: 1.2\n"
            "access list:\nsymbolic names:\n\tB_x: 1.1.0.2\nkeyword substitution: kv\n"
            "total revisions: 1;\tselected revisions: 1\ndescription:\nA plan\n" +
                std::string(28, '-') +
                "\nrevision 1.2\tlocked by: ann;\ndate: 2004-03-05 12:34:56 +0100;  author: ann;  state: Exp;  lines: "
                "+1 -0;\n"
                "branches:  1.2.2;\nSecond\n" +
                std::string(77, '=') + "\n",
            "Directory mod/sub\n/plan.txt/1.2/Fri Mar  5 12:34:56 2004/-kb/\nD/sub////\n",
            "plan.txt\tann\tFri Mar  5 12:34:56 2004 GMT\thost\t/work\nT plan.txt\nW a : x already exists\n",
            "Fri Mar  5 12:34:56 2004"};
}

void Feed(std::string_view bytes) {
    cvs::ReadLog(bytes);
    ParseStandardCvsDate(bytes);
    ParseCvsDate(bytes);
    ParseCvsLogRev(bytes);

    const std::string file = InFile("output", bytes);
    ParseLockLog(file);
    ParsEditOutput(file);
    ParseTagOp(file, false);
    GetFilteredLsFromFile(file, InFile("filtered", {}));
    // The call in the condition does the work, until the log yields no more.
    for (CvsLogReader log(file); log.GetLogData("B_x", 1, "C:\\Work");) {
    }
    // Each question gets a new reader, which starts at the top of the file.
    CvsLogReader(file).ParseRevisionByName("B_x");
    CvsLogReader(file).ParseRevisionByDate();
    CvsLogReader(file).GetBranchAnchorRevInfo("B_x");
}

}  // namespace orvane::fuzz
