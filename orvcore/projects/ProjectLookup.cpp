// Finding projects, and the tree that their roots imply.

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/ServerClient.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Ascii.h"
#include "platform/Messages.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// Returns a copy of the first matching name in table order. The exclude test is exact, so a
// project can ask whether another one matches without finding itself.
template <class Predicate>
std::optional<std::string> FirstProjectName(std::string_view exclude, Predicate matches) {
    for (const auto& [name, project] : SetupContext::Get().Projects()) {
        if (name != exclude && matches(*project)) return name;
    }
    return std::nullopt;
}

/// The server process also brings the work files to the branch.
void SwitchThroughServer(std::string_view project, std::string_view branch) {
    // A missing server is passed over and a failed call is only traced. The caller learns of
    // neither.
    try {
        if (const auto server = ConnectServer().server) server->SwitchBranch(project, branch);
    } catch (const AutomationError& error) {
        TraceAssertion(error.what());
    }
}

}  // namespace

// The all-documents name gives the master project, and an unknown name gives null and creates
// nothing. The reload comes before the activation, so that the parameters are set up from what was
// just read.
ProjectData* ProjectData::GetProjectPtr(std::string_view name, bool reload, bool activate) {
    ProjectData* project = nullptr;
    if (IsAllDocsName(name)) {
        project = &MasterPrj();
    } else if (const auto* entry = Lookup(SetupContext::Get().Projects(), name)) {
        project = entry->get();
    } else {
        return nullptr;
    }
    if (reload) project->ReloadProject();
    if (activate) project->InitProjectPrm();
    return project;
}

// An unknown name gives the shared Null() project, so callers test IsNull() on the result.
ProjectData& ProjectData::GetProject(std::string_view name, bool reload, bool activate) {
    ProjectData* project = GetProjectPtr(name, reload, activate);
    return project ? *project : Null();
}

// Looks only in the table, without the special case that GetProjectPtr makes for the all-documents
// name.
bool ProjectData::ProjectExists(std::string_view name) {
    return SetupContext::Get().Projects().contains(name);
}

// The pointers stay owned by the project table and are good only as long as their entries remain
// in it. The vector itself is a snapshot.
std::vector<ProjectData*> ProjectData::AllProjects() {
    std::vector<ProjectData*> projects;
    for (const auto& [name, project] : SetupContext::Get().Projects()) projects.push_back(project.get());
    return projects;
}

// The whole root is compared without regard to case, so "Lib/Net" matches "lib/net" but not
// "lib/net/core".
std::optional<std::string> ProjectData::GetProjectByRoot(std::string_view root, std::string_view exclude) {
    return FirstProjectName(exclude, [&](const ProjectData& it) { return EqualsNoCase(it.RepositoryRoot(), root); });
}

std::optional<std::string> ProjectData::GetProjectByWork(std::string_view work, std::string_view exclude) {
    return FirstProjectName(exclude, [&](const ProjectData& it) { return EqualsNoCase(it.WorkRoot(true), work); });
}

// Reloads and activates the project first, so that the summary reflects its stored state.
std::optional<ProjectData::Summary> ProjectData::GetProjectData(std::string_view name) {
    const ProjectData* project = GetProjectPtr(name, true, true);
    if (!project) return std::nullopt;
    return Summary{project->RepositoryRoot(), project->WorkRoot(true), project->GetLocalWorkDir({}, true),
                   project->GetAdmin()};
}

// Tells whether other lies within this project. A project contains itself unless strict is set,
// and the master project contains all others. Otherwise the roots decide: "lib" contains
// "lib/net". With withComponents, projects reached through a component of this one count as well.
bool ProjectData::IsSubProject(const ProjectData& other, bool strict, bool withComponents) const {
    if (&other == this) return !strict;
    if (IsMasterPrj()) return true;

    // The repository roots of Internet projects are flat names on their server.
    const auto root = prm.IsIisRepository() ? &ProjectData::workRoot_ : &ProjectData::repRoot_;
    // An empty root is ruled out first, as it would be a prefix of every other path.
    if (!(this->*root).empty() && PathStartsWith(other.*root, this->*root)) return true;

    return withComponents && std::ranges::any_of(prm.components, [&](const auto& component) {
               if (component.second != ComponentType::Project) return false;
               // A component is stored by name, so its project may no longer exist; such a name is
               // passed over.
               const ProjectData* project = GetProjectPtr(component.first, false, false);
               return project && project->IsSubProject(other);
           });
}

// True only for projects that are reached through components and do not already lie below this one
// by their roots.
bool ProjectData::IsComponentProject(const ProjectData& other) const {
    return prm.HasComponents() && !IsSubProject(other) && IsSubProject(other, false, true);
}

std::vector<ProjectData*> ProjectData::Containers() const {
    std::vector<ProjectData*> containers = AllProjects();
    std::erase_if(containers, [this](const ProjectData* project) { return !project->IsComponentProject(*this); });
    return containers;
}

// The null project has itself as master, and so has the master project, which is where a walk up
// the chain ends.
ProjectData& ProjectData::GetMasterProject() const {
    if (IsNull()) return Null();
    if (IsMasterPrj()) return MasterPrj();
    if (masterProject_) return *masterProject_;

    ProjectData* nearest = &MasterPrj();
    for (const auto& [name, project] : SetupContext::Get().Projects()) {
        // Two projects that contain each other would make a loop of the chain of masters.
        const bool containsThis = project->IsSubProject(*this) && !IsSubProject(*project);
        // A candidate wins only if it lies within the nearest one found so far. For "a/b/c" the
        // roots "a" and "a/b" lead to "a/b" in either order, since "a" does not lie within "a/b".
        if (containsThis && nearest->IsSubProject(*project)) nearest = project.get();
    }
    // Later calls return this pointer without a search, so it is right only while the roots and
    // the project table stay as they are.
    masterProject_ = nearest;
    return *nearest;
}

std::string ProjectData::GetMasterProjectName() const {
    return GetMasterProject().projectName_;
}

// Ordered from the nearest master outwards, without this project and without the master project. A
// project directly below the master project gives an empty chain, as does the null project.
std::vector<ProjectData*> ProjectData::MasterChain() const {
    std::vector<ProjectData*> chain;
    if (IsNull()) return chain;
    for (ProjectData* master = &GetMasterProject(); !master->IsMasterPrj(); master = &master->GetMasterProject()) {
        chain.push_back(master);
    }
    return chain;
}

bool ProjectData::HaveSameStates(ProjectData& a, ProjectData& b) {
    return a.prm.states.HasSameStatesAsMe(b.prm.states);
}

// Offers a switch for each project below this one that is on another branch. The result is true
// whatever the user answers and however the switches end.
bool ProjectData::CheckChildBranch() {
    const std::string branch = GetCurrentBranch();
    for (const ProjectData* child : AllProjects()) {
        if (!IsSubProject(*child)) continue;
        const std::string childBranch = child->GetCurrentBranch();
        if (childBranch == branch) continue;
        if (Ask(Text::SwitchChildBranch, child->projectName_, childBranch, projectName_, branch, branch)) {
            SwitchThroughServer(child->projectName_, branch);
        }
    }
    return true;
}

}  // namespace orvane
