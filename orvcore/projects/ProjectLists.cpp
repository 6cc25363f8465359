// Counting, naming and showing the projects that the current user may see.

#include <algorithm>
#include <iterator>

#include "orvcore/projects/ItemTree.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectWindows.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/RepData.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Seam.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

bool IsReadable(ProjectData& project) {
    return project.HasPermission(UserGroup::GroupPermissions::Read);
}

void AddProjectItem(ItemTree& tree, std::string_view name, std::string_view parent = {}) {
    tree.InitItem(name, parent, ItemTree::Image::Project);
}

}  // namespace

// Administrators see every project even when the setting hides the unreadable ones.
bool ProjectData::HidesUnreadableProjects() {
    const RCSSetup& setup = RCSSetup::TheSetup();
    return setup.sysParam.hideProjects && !setup.currentUserIsAdmin;
}

// The project named by root is itself left out, because the test is strict. A root that names no
// project sets no limit, so then the list holds all projects that are not hidden, whereas
// GetProjectNames returns nothing in that case.
std::vector<ProjectData*> ProjectData::ShownBelow(std::string_view root) {
    const ProjectData* top = GetProjectPtr(root, false, false);
    std::vector<ProjectData*> shown = AllProjects();
    std::erase_if(shown, [top, hide = HidesUnreadableProjects()](ProjectData* project) {
        return (top && !top->IsSubProject(*project, true)) || (hide && !IsReadable(*project));
    });
    return shown;
}

std::vector<std::string> ProjectData::GetProjectNames(std::string_view root, bool directOnly, bool sort,
                                                      bool withPermission) {
    // The root is activated only if permissions count, and an unknown root gives an empty list.
    const ProjectData* top = GetProjectPtr(SearchableName(root), false, withPermission);
    if (!top) return {};
    const bool webUser = RCSSetup::IsExternalUser();

    std::vector<std::string> names;
    for (ProjectData* project : AllProjects()) {
        // Addresses can be compared here, because GetMasterProject returns a reference to the
        // registered project and not a copy.
        if (!top->IsSubProject(*project) || (directOnly && &project->GetMasterProject() != top)) continue;
        // External users do not get network projects, whether or not permissions are asked for.
        if ((webUser && project->prm.IsNetworkProject()) || (withPermission && !IsReadable(*project))) continue;
        names.push_back(project->projectName_);
    }
    // Case is ignored, so "beta" and "Alpha" come out as "Alpha", "beta". Names that differ only
    // in case keep the order of the project table, which gives EnumProject the same sequence on
    // each call as long as the table is unchanged.
    if (sort) std::ranges::stable_sort(names, LessNoCase());
    return names;
}

// Counts what GetProjectNames would list for the same arguments, without the cost of sorting.
int ProjectData::GetProjectNum(std::string_view root, bool directOnly, bool withPermission) {
    const SysWaitCursor wait;
    return static_cast<int>(GetProjectNames(root, directOnly, false, withPermission).size());
}

// An empty name answers true without a look at the projects, and an unknown one answers false. The
// search stops at the first match.
bool ProjectData::HasSubProjects(std::string_view name, bool withPermission) {
    if (name.empty()) return true;
    const ProjectData* top = GetProjectPtr(name, false, false);
    return top && std::ranges::any_of(AllProjects(), [&](ProjectData* project) {
               return top->IsSubProject(*project, true) && (!withPermission || IsReadable(*project));
           });
}

// Walks the sorted names one call at a time: start with an empty `after`, then pass the name last
// returned. With A, B and C, "" gives A, "B" gives C and "C" gives an empty string, which marks
// the end. The list is built anew on each call, so a name that has vanished in between also ends
// the walk. The match is exact in case, although the sorting is not.
std::string ProjectData::EnumProject(std::string_view root, std::string_view after) {
    const std::vector<std::string> names = GetProjectNames(root, false, true, true);
    auto next = names.begin();
    if (!after.empty()) {
        next = std::ranges::find(names, after);
        if (next != names.end()) ++next;
    }
    return next == names.end() ? std::string() : *next;
}

// Writes one line per project, such as "app|core" for app with the master core. InitProjectMenuRep
// reads lines of this form, so the separator and the order of the fields must agree in both.
bool ProjectData::GetProjectList(std::string_view root, std::string_view path) {
    std::string lines;
    for (const ProjectData* project : ShownBelow(root)) {
        if (project->prm.IsNetworkProject()) continue;
        lines += Concat(project->projectName_, "|", project->GetMasterProjectName(), "\n");
    }
    return files::WriteText(path, lines);
}

void ProjectData::InitProjectMenuRep(ItemTree& tree, std::string_view listFile, std::string_view rootName) {
    // Emptied before the file is read, so an unreadable list leaves an empty tree and not the old
    // one.
    tree.ResetItems();
    const auto text = files::Read(listFile);
    if (!text) return;

    const std::string_view root = SearchableName(rootName);
    AddProjectItem(tree, root);
    for (const std::string_view line : Lines(*text)) {
        const std::vector<std::string_view> fields = Tokens(line, "|");
        if (fields.empty()) continue;
        // A line without a master, or with the all-documents name as master, hangs directly under
        // the root. "app|core" puts app under core, and "app" alone puts it under the root.
        AddProjectItem(tree, fields[0], fields.size() < 2 || IsAllDocsName(fields[1]) ? root : fields[1]);
    }
}

void ProjectData::InitProjectExplorer(ItemTree& tree) {
    // Finding each project's repository makes up the records that are missing, so that comes first.
    ItemTree projects;
    for (const ProjectData* project : ShownBelow({})) {
        // Only projects directly below the master project are looked up in a repository, and they
        // hang under its node. Deeper ones, and those for which none is found, hang under the name
        // of their master.
        const auto repository =
            project->GetMasterProject().IsMasterPrj() ? RepData::FindBestRep(*project) : std::nullopt;
        AddProjectItem(projects, project->projectName_,
                       repository ? repository->Name : project->GetMasterProjectName());
    }
    tree.ResetItems();
    AddProjectItem(tree, GetAllDocsName());
    // The map is read only now, after the lookups above may have added records to it.
    for (const auto& [root, record] : RCSSetup::TheSetup().GetRepMap()) {
        AddProjectItem(tree, record.Name, GetAllDocsName());
    }
    std::ranges::move(projects.items, std::back_inserter(tree.items));
}

// The new menu is built aside and moved in at the end, so views into the old tree that were passed
// as arguments stay valid while it is built.
void ProjectData::InitProjectMenu(ItemTree& tree, std::string_view selected, std::string_view root,
                                  std::string_view prefix) {
    ItemTree menu{.items = {}, .selected = std::string(selected)};
    const std::string_view top = SearchableName(root);
    // Items and their parents go through the same function, because a parent is found by its text.
    // With the prefix "x/" the project app becomes "x/app" in both places, while the all-documents
    // name stays bare.
    const auto itemOf = [&](std::string_view name) {
        return IsAllDocsName(name) ? std::string(name) : Concat(prefix, name);
    };
    AddProjectItem(menu, itemOf(top));
    for (const ProjectData* project : ShownBelow(root)) {
        AddProjectItem(menu, itemOf(project->projectName_), itemOf(project->GetMasterProjectName()));
    }
    tree = std::move(menu);
}

// True means that name now holds a different project. Cancelling, an empty choice and choosing the
// same name again all return false and leave name untouched.
bool ProjectData::SelectProject(std::string& name, std::string_view root, std::string_view message,
                                bool disableCancel) {
    TreeSelection selection{Format(Text::SelectProjectTitle), std::string(message), {}, !disableCancel};
    InitProjectMenu(selection.tree, name, root);
    const auto chosen = Installed<ProjectWindows>().SelectFromTree(selection);
    if (!chosen || chosen->empty() || *chosen == name) return false;
    name = *chosen;
    return true;
}

}  // namespace orvane
