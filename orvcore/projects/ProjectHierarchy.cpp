// The numbered hierarchy file, in which a web server tells an Internet project about its sub-projects.

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

constexpr std::string_view HeaderNumber = "-1";
constexpr std::string_view AutomaticProjectMark = " (*)";

struct HierarchyLine {
    std::string_view number;
    std::string_view name;
    std::string_view root;
    bool hasSubProjects;
};

std::string FormatHierarchyLine(const HierarchyLine& line, bool full) {
    const std::string_view flag = line.hasSubProjects ? "1" : "0";
    if (full) return Concat(line.number, "|", line.name, "|", line.root, "|", flag, "\n");
    return Concat("\"", line.number, "\",\"", line.name, "\",\"", flag, "\"\n");
}

std::optional<HierarchyLine> ParseHierarchyLine(std::string_view line) {
    constexpr int FieldCount = 4;
    if (line.starts_with('|')) line.remove_prefix(1);
    std::vector<std::string_view> fields = Split(line, '|');
    fields.resize(FieldCount);
    if (std::ranges::any_of(fields, [](std::string_view field) { return field.empty(); })) return std::nullopt;
    return HierarchyLine{fields[0], fields[1], fields[2], LeadingInt(fields[3]) != 0};
}

}  // namespace

bool ProjectData::GetProjectList(std::string_view root, std::string_view path, bool full) {
    std::string text;
    if (full) text = FormatHierarchyLine({HeaderNumber, root, GetProject(root).repRoot_, true}, full);
    GetProject(SearchableName(root), false, false).ListSubProjects({}, full, text);
    return files::WriteText(path, text);
}

void ProjectData::ListSubProjects(std::string_view numberPrefix, bool full, std::string& text) const {
    if (IsNull()) return;
    const bool hide = HidesUnreadableProjects();
    int position = 0;
    for (const std::string& name : GetProjectNames(projectName_, true, true, hide)) {
        const ProjectData& child = GetProject(name, false, false);
        const std::string number = Concat(numberPrefix, std::to_string(++position));
        const bool hasSubProjects = HasSubProjects(name, hide);
        text += FormatHierarchyLine({number, name, child.repRoot_, hasSubProjects}, full);
        if (hasSubProjects) child.ListSubProjects(number + ".", full, text);
    }
}

bool ProjectData::LoadSubProjects() {
    const Scratch file(Installed<InternetStore>().GetPrjHierarchyFile(prm.remote));
    return file && ParseHierarchyFile(file.Path());
}

bool ProjectData::ParseHierarchyFile(std::string_view path) {
    const std::string text = files::Read(path).value_or("");
    const std::vector<std::string_view> lines = Lines(text);
    const auto header = lines.empty() ? std::nullopt : ParseHierarchyLine(lines.front());
    if (!header) return false;

    for (auto each = lines.begin() + 1; each != lines.end(); ++each) {
        const auto line = ParseHierarchyLine(*each);
        // The server must not be able to put a work folder anywhere else than below this project's.
        if (!line || !PathStartsWith(line->root, header->root) || HasParentComponent(line->root)) continue;
        const std::string_view tail = TrimLeft(line->root.substr(header->root.size()), "\\/");
        if (!tail.empty()) AddAutomaticProject(line->name, JoinPath(WorkRoot(true), tail));
    }
    return true;
}

void ProjectData::AddAutomaticProject(std::string_view module, std::string_view workRoot) {
    const std::string repRoot = Concat(prm.remote.Host, "/", module);
    if (GetProjectByRoot(repRoot, module)) return;

    // A project of that name is redefined rather than destroyed: whoever is activating this one may be holding it.
    const std::string name = Concat(ReplaceAll(module, "\\", "|"), AutomaticProjectMark);
    SetupContext& context = SetupContext::Get();
    auto& entry = context.Projects()[name];
    if (!entry) entry = std::make_unique<ProjectData>();
    ProjectData& project = *entry;
    if (!project.projectFile_.empty()) return;
    context.ForgetProject(project);

    project.projectName_ = name;
    project.repRoot_ = repRoot;
    project.workRoot_ = workRoot;
    project.createTime_ = Now();
    project.prm = prm;
    project.prm.remote.Module = module;
    project.isOnline_ = false;
    project.workstationWorkRoot_.clear();
    ForgetMasters();
    project.InitProjectSetup();
    project.InitProjectPrm();
}

}  // namespace orvane
