/*
 * Moves the current project to a named branch or back to the trunk, and then brings its work files
 * along. Run settles the name, saves the records, changes the branch, and only then visits the
 * files again with Follow, which leaves a copy with changes as it is.
 */
#include "orvcore/projects/ProjectData.h"
#include "platform/Strings.h"
#include "programs/orvane/Branches.h"
#include "programs/orvane/Internet.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

class Switch : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Operand("NAME", name_, "A branch, or 'trunk'. Files with changes that are not checked in keep them");
    }

    bool Run(Workspace& workspace) override {
        ProjectData* project = CurrentProject();
        if (!project) return false;
        // A milestone of that name comes first: where one is called 'trunk', the name means that
        // one.
        const bool toTrunk = !project->MilestoneExists(name_) && NamesTrunk(name_);
        if (!toTrunk && !FindBranch(*project, name_)) return false;

        // A work file follows the project when its record is restored, so each needs one from before the change.
        if (!workspace.ForEachBelow(WorkFoldersOfFamily(*project), [](const Document&) { return true; }) ||
            !workspace.SaveRecords() || !SetBranchEverywhere(*project, toTrunk ? "" : name_)) {
            return Fail(Concat("cannot switch to '", name_, "'"));
        }
        const bool allFollowed = workspace.ForEachBelow(WorkFoldersOfFamily(*project), Follow);
        // The project has switched by now, so this is printed even if a file failed to follow; the
        // result tells of that.
        Print(toTrunk ? "on the trunk" : "on branch " + name_);
        return allFollowed;
    }

private:
    static bool Follow(const Document& document) {
        RCSFile& file = document.file;
        if (file.Status() == RCSStatus::NotInArchive)
            return !document.IsUnreadableOnBranch() || document.CannotReadArchive();
        if (!document.IsArchived()) return false;
        if (!document.IsJustItsRevision()) return document.Tell("keeps its changes");
        // Only New and Updated take the head; with any other status that gets this far, nothing is
        // retrieved.
        return (file.Status() != RCSStatus::New && file.Status() != RCSStatus::Updated) || document.RetrieveHead();
    }

    std::string name_;
};

}  // namespace

std::unique_ptr<Verb> MakeSwitch() {
    return std::make_unique<Switch>();
}

}  // namespace orvane::cli
