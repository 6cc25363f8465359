#include "programs/orvane/Internet.h"

#include <ctime>

#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "programs/orvane/Targets.h"

namespace orvane::cli {

std::optional<std::vector<std::string>> ListInternetFolder(const std::string& folder) {
    ProjectData& project = ActiveProjectOf(folder);
    std::vector<std::string> names;
    const auto note = [&](std::string_view path, const HeadInfo&, bool, std::time_t) {
        names.emplace_back(IisUtils::RelativeName(folder, path));
    };
    if (project.IsNull() || !project.GetFileCache().Recalculate(folder, true, note, true)) return std::nullopt;
    return names;
}

bool SetBranchEverywhere(const ProjectData& project, std::string_view branch) {
    if (!project.prm.IsIisRepository()) return ProjectData::SetBranch(project.ProjectName(), branch);

    IisUtils server(project.prm.remote);
    const std::string previous = project.GetCurrentBranch();
    if (!server.SetBranch(branch)) return false;
    if (ProjectData::SetBranch(project.ProjectName(), branch)) return true;
    server.SetBranch(previous);
    return false;
}

}  // namespace orvane::cli
