/*
 * Prints the revision history of one file. The verb passes its single operand to the workspace as
 * a list of one, and the walk calls ShowHistory, which loads the history, sorts it and prints a
 * line for each revision with its log message below.
 */
#include "orvcore/core/history/FileRevisionInfo.h"
#include "platform/Dates.h"
#include "platform/Strings.h"
#include "programs/orvane/Renames.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

/// A revision on a branch goes by that branch's name as well as by its own.
std::string NamesOf(const RevisionInfo& revision, const CFileRevisionInfo& history, const ProjectData& project) {
    std::vector<std::string> names;
    // A branch that the project has no milestone for is shown by its bare symbol.
    if (const std::string symbol = history.GetBranchSymName(revision.revision); !symbol.empty()) {
        const std::optional<MilestoneData> branch = project.GetMilestone(symbol, true);
        names.push_back("on " + (branch ? branch->name : symbol));
    }
    if (!revision.symbolicNames.empty()) names.push_back(revision.symbolicNames);
    if (!revision.locker.empty()) names.push_back("locked by " + revision.locker);
    // For a branch "beta" locked by ann this gives a tab and "(on beta, locked by ann)"; without
    // names it gives nothing, so no empty parentheses are printed.
    return names.empty() ? std::string() : Concat("\t(", Join(names, ", "), ")");
}

bool ShowHistory(const Document& document) {
    CFileRevisionInfo history;
    // The history's own reader would say only that it cannot be read.
    if (!document.IsArchived() || !document.IsReadable() || !history.InitRevisionInfo(document.file)) return false;
    history.SortRev();

    // Runs backwards through the sorted revisions. The index is tested before it is decremented:
    // three revisions give 2, 1, 0, and an empty history ends at once instead of wrapping around.
    for (std::size_t index = history.GetRevNum(); index-- > 0;) {
        const RevisionInfo& revision = history.GetRevInfo(index);
        Print(Concat(revision.revision, "\t", DisplayDate(revision.time), "\t", revision.author, "\t", revision.state,
                     NamesOf(revision, history, document.file.GetProjectData())));
        // A description that holds only the mark for "no message" is skipped, so the mark itself
        // is never shown.
        if (TrimRight(revision.description) == RCSFile::EmptyDescrMark) continue;
        const std::string message = InUsersTerms(document.file, document.target, revision);
        for (const std::string_view line : Lines(message)) Print(Concat("    ", line));
    }
    return true;
}

class Log : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Operand("FILE", file_, "The file");
        syntax.Footer("Prints a line for each revision: its number, date, author and workflow state, separated by "
                      "tabs, and\nin parentheses its branch, symbolic names and locker where it has them; then its "
                      "log message,\nindented.\n\n"
                      "Exit status: 0 when all went well, 1 after a failure, 2 for wrong usage.");
    }
    bool Run(Workspace& workspace) override { return workspace.ForEachFile({file_}, ShowHistory); }

private:
    std::string file_;
};

}  // namespace

std::unique_ptr<Verb> MakeLog() {
    return std::make_unique<Log>();
}

}  // namespace orvane::cli
