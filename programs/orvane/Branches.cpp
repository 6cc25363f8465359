/*
 * Finds the project of the current folder, one of its branches, and the work folders of a family
 * of projects. The first two tell the user the reason through Fail and then return null or
 * nothing, so a caller need only stop.
 */
#include "programs/orvane/Branches.h"

#include <algorithm>
#include <set>

#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Ascii.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/Targets.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {

ProjectData* CurrentProject() {
    const std::string here = Resolve(".");
    if (!IsInProject(here)) {
        Fail("this folder is not in a work folder of any project; " + NoProjectAdvice());
        return nullptr;
    }
    const std::string name = ProjectData::LookupByWorkRoot(here).project.ProjectName();
    ProjectData& project = ProjectData::GetProject(name);
    // GetProject gives a reference in any case, so a project that cannot be had shows itself
    // through IsNull.
    if (!project.IsNull()) return &project;
    Fail(Concat("the project '", name, "' is not available"));
    return nullptr;
}

bool NamesTrunk(std::string_view name) {
    return ProjectData::IsTrunk(name) || EqualsNoCase(name, "trunk");
}

std::optional<MilestoneData> FindBranch(ProjectData& project, std::string_view name) {
    const CStrMap<MilestoneData>& milestones = project.GetMilestoneMap(true);
    const MilestoneData* record = Lookup(milestones, name);
    // The map also holds milestones that are no branches; naming one of these counts as not found.
    if (record && record->IsBranch()) return *record;
    // Other systems call the trunk otherwise; the user is told what it, and each branch, is called here.
    std::vector<std::string> branches;
    for (const auto& [key, milestone] : milestones) {
        if (milestone.IsBranch()) branches.push_back(key);
    }
    const std::string_view trunk = "the trunk, the main line of its history ('orvane switch trunk')";
    Fail(branches.empty() ? Concat("the project has no branch '", name, "'; it has only ", trunk)
                          : Concat("the project has no branch '", name, "'; it has ", trunk, ", and the branches ",
                                   Join(branches, ", ")));
    return std::nullopt;
}

std::vector<std::string> WorkFoldersOfFamily(const ProjectData& project) {
    // Projects may share a work root, and the set keeps each root once, with no regard to case.
    std::set<std::string, LessNoCase> roots;
    for (const auto& [name, member] : SetupContext::Get().Projects()) {
        if (project.IsSubProject(*member, false, true)) roots.insert(member->WorkstationWorkRoot());
    }

    std::vector<std::string> folders;
    for (const std::string& root : roots) {
        // Only outermost folders stay: of "/w" and "/w/lib", the second is dropped because it lies
        // in the first. The root itself must be left out of the comparison, or it would count as
        // its own holder.
        const auto holdsRoot = [&root](const std::string& other) {
            return other != root && PathStartsWith(root, other);
        };
        if (!IsWorkFolder(root) || std::ranges::any_of(roots, holdsRoot)) continue;
        folders.push_back(IsSamePath(root, Resolve(".")) ? "." : DisplayPath(root));
    }
    return folders;
}

}  // namespace orvane::cli
