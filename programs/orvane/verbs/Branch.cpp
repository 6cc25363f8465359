/*
 * Creates a branch that starts at the heads of the one the project is on, without switching to it.
 * The name has to pass Misuse and then two checks in Run, one on the names in use and one on the
 * symbols derived from them. The branch is then started in the archives, and only when that
 * succeeds does the project get the milestone that makes it known.
 */
#include "orvcore/projects/ProjectData.h"
#include "platform/Strings.h"
#include "programs/orvane/Branches.h"
#include "programs/orvane/Document.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

class Branch : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Operand("NAME", name_, "The new branch. It starts at the heads of the current one, where you stay");
    }

    std::string_view Misuse() const override {
        return NamesTrunk(Trim(name_)) || WorkflowData::IsWorkflowName(name_) ? "a branch cannot have that name" : "";
    }

    bool Run(Workspace& workspace) override {
        ProjectData* project = CurrentProject();
        if (!project) return false;
        if (!project->HasPermission(Right::CreateBranch)) return RefuseWithout(*project, Right::CreateBranch);
        if (project->GetMilestoneMap(true).contains(name_)) return Fail(Concat("the name '", name_, "' is taken"));

        const MilestoneData branch = Define(*project);
        // Two different names can give the same symbol, which is what the archives store, so the
        // exact match on the name is not enough.
        if (const auto twin = project->GetMilestone(branch.branchSymName, true)) {
            return Fail(Concat("the name '", name_, "' is too much like '", twin->name, "'"));
        }
        // The project learns of the branch last, so nobody can switch to one that lacks some of the files.
        if (!StartInArchives(workspace, *project, branch.branchSymName) || !project->AddMilestone(branch)) {
            return Fail(Concat("the branch '", name_, "' was not created"));
        }
        Print("created branch " + name_);
        return true;
    }

private:
    MilestoneData Define(ProjectData& project) const {
        MilestoneData branch;
        branch.Reset(project);
        branch.name = name_;
        branch.type = MilestoneData::Type::Branch;
        // This is the branch being started from. The new one's own symbol goes into branchSymName,
        // computed last, once the other fields are set.
        branch.symbolicName = project.GetCurrentBranch();
        branch.CalcBranchSymName();
        return branch;
    }

    static bool StartInArchives(Workspace& workspace, const ProjectData& project, const std::string& symbol) {
        return workspace.ForEachBelow(WorkFoldersOfFamily(project), [&symbol](const Document& document) {
            RCSFile& file = document.file;
            // A file that is not in the archive, or is deleted there, counts as done, so that it
            // does not stop the branch from being created.
            if (file.Status() == RCSStatus::NotInArchive || file.Status() == RCSStatus::Deleted) return true;
            return document.IsArchived() &&
                   (Succeeded(file.CreateBranch(file.GetHeadRevNum(), symbol, false)) || document.CannotBe("branched"));
        });
    }

    std::string name_;
};

}  // namespace

std::unique_ptr<Verb> MakeBranch() {
    return std::make_unique<Branch>();
}

}  // namespace orvane::cli
