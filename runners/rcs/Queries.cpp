// The commands that only read.

#include "platform/Dates.h"
#include "runners/CommandError.h"
#include "runners/LineEnds.h"
#include "runners/Records.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/Commands.h"
#include "runners/rcs/RevisionText.h"

namespace orvane::rcs {

using namespace runners;

namespace {

const std::string& Argument(const Call& call, std::size_t index) {
    if (index >= call.arguments.size()) throw CommandError("too few arguments");
    return call.arguments[index];
}

// The result refers into `history`, which has to outlive it.
const Revision& Select(const History& history, std::string_view name) {
    const Revision* const revision = history.Select(name);
    if (revision == nullptr) throw CommandError(Concat("no revision ", name));
    return *revision;
}

/// The last argument of "ann": a digit each for author, revision and date, then "r" and the revision.
struct AnnotationRequest {
    explicit AnnotationRequest(std::string_view flags) {
        constexpr std::size_t Digits = 3;
        // The first "r" has to stand at index 3, so "101r1.4" asks for author and date of revision
        // 1.4. A text too short for three digits fails here as well, before they are indexed.
        if (flags.find('r') != Digits) throw CommandError(Concat("invalid annotation flags ", flags));
        author = flags[0] != '0';
        number = flags[1] != '0';
        date = flags[2] != '0';
        revision = flags.substr(Digits + 1);
    }

    // A column that was not asked for stays empty but keeps its colon, so the text of a line
    // always follows the third colon that is written here, as in "ann:::" for the author alone.
    std::string Columns(const Revision& origin) const {
        return Concat(author ? origin.author : "", ":", number ? origin.number : "", ":",
                      date ? FormatTime(origin.date, "%Y-%m-%d") : "", ":");
    }

    bool author, number, date;
    std::string revision;
};

}  // namespace

void PostStatus(const Call& call) {
    const History history = Archive::Read(Argument(call, 0), Extent::Revisions).history;
    const std::string& branch = Argument(call, 2);
    // An archive without revisions is answered with a blank `Revision`, but only if no branch is
    // named; otherwise `Select` throws.
    const bool awaitsFirstRevision = history.revisions.empty() && branch.empty();
    PostReply(Argument(call, 1), StatusReply(history, awaitsFirstRevision ? Revision() : Select(history, branch)));
}

void PostBranchStatus(const Call& call) {
    const History history = Archive::Read(Argument(call, 0), Extent::Revisions).history;
    const std::string& branch = Argument(call, 2);
    // Called only for its exception when the branch selects nothing; the revision itself is not
    // needed.
    Select(history, branch);
    std::optional<std::time_t> lastMerge;
    // "0" stands for no last merge and leaves `lastMerge` empty. A zero from the conversion means
    // that the date could not be read.
    if (const std::string& date = Argument(call, 3); date != "0") {
        lastMerge = DateStrToCtime(date, Zone::Local);
        if (lastMerge == 0) throw CommandError(Concat("invalid date ", date));
    }
    PostReply(Argument(call, 1), BranchStatusReply(history, branch, lastMerge));
}

void WriteLog(const Call& call) {
    const std::string& output = Argument(call, 1);
    // `Argument(call, 1)` has already thrown if there were fewer than two arguments, so `back()`
    // has something to refer to.
    const bool countLines = call.arguments.back() == "Y";
    // The texts are read only when lines are to be counted; the logs are enough otherwise.
    Archive archive = Archive::Read(Argument(call, 0), countLines ? Extent::Texts : Extent::Logs);
    if (countLines) CountChangedLines(archive);
    Checked(files::Write(output, LogReply(archive.history)), output);
}

void WriteAnnotated(const Call& call) {
    const AnnotationRequest request(Argument(call, 2));
    const Archive archive = Archive::Read(Argument(call, 0), Extent::Texts);
    std::string annotated;
    for (const AnnotatedLine& line : Annotate(archive, Select(archive.history, request.revision))) {
        // A last line without a line end gets one, so the output always consists of whole lines.
        annotated += Concat(request.Columns(*line.origin), line.text, line.text.ends_with('\n') ? "" : "\n");
    }
    // Converted as a whole at the end, after the lines were put together with plain "\n".
    Destination{Argument(call, 1)}.Receive(Convert(annotated, LineEnds::Working));
}

bool Compare(const Call& call) {
    const std::vector<std::string> paths = Arguments(call).files;
    if (paths.size() != 2) throw CommandError("two files are needed");
    if (files::SameContent(paths[0], paths[1])) return true;
    // Unequal is answered only if both files can be examined; a path where that fails ends in an
    // error instead of passing for a difference.
    for (const std::string& path : paths) Checked(files::Examine(path), path);
    return false;
}

}  // namespace orvane::rcs
