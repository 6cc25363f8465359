// Where this user keeps the documents of a project and of each of its branches.

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/SafeFileName.h"
#include "platform/Registry.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::string_view DerivedFolderMark = " *";

std::string WorkFolderValue(std::string_view branch) {
    return ProjectData::IsTrunk(branch) ? "WorkFolder" : Concat("WorkFolder ", branch);
}

/// A web user's documents are worked on in the server's cache.
std::string WebUserWorkDir(const ProjectData& project, std::string_view branch) {
    std::string folder = Concat(RCSSetup::GetCacheDir(), RCSSetup::TheSetup().currentUser,
                                ProjectData::AbsoluteToRepository(project.WorkRoot(true)));
    if (!ProjectData::IsTrunk(branch)) folder += "\\" + SafeFileName(branch, NonAscii::Replace);
    return folder;
}

}  // namespace

bool ProjectData::SetProjectLocalWorkDir(std::string_view project, std::string_view branch, std::string_view folder) {
    if (!ProjectExists(project)) return false;
    if (!folder.empty() && !ValidWorkRoot(project, folder, true, true, false)) return false;
    return GetProject(project, false, false).SetProjectLocalWorkDir(branch, folder);
}

bool ProjectData::SetProjectLocalWorkDir(std::string_view branch, std::string_view folder) {
    return GetRegistry().SetString(WorkFolderValue(branch), folder);
}

std::string ProjectData::GetProjectLocalWorkDir(std::string_view branch, bool fallBackToTrunk) const {
    const RegKey key = GetRegistry();
    const std::string folder = key.GetString(WorkFolderValue(branch));
    return folder.empty() && fallBackToTrunk ? key.GetString(WorkFolderValue({})) : folder;
}

std::string ProjectData::WorkRootBelow(const ProjectData& master) const {
    const std::string own = WorkRoot(true);
    const std::string outer = master.WorkRoot(true);
    // The separator stays with the tail even where the master's root is that of a drive.
    return own.substr(std::min(TrimRight(outer, "\\/").size(), own.size()));
}

std::string ProjectData::GetLocalWorkDir(std::string_view branch, bool markDerived) const {
    if (IsNull() || IsMasterPrj()) return {};
    if (RCSSetup::IsExternalUser()) return WebUserWorkDir(*this, branch);

    if (std::string own = GetProjectLocalWorkDir(branch, true); !own.empty()) return own;
    for (const ProjectData* master : MasterChain()) {
        const std::string outer = master->GetProjectLocalWorkDir(branch, true);
        if (outer.empty()) continue;
        return Concat(TrimRight(outer, "\\/"), WorkRootBelow(*master), markDerived ? DerivedFolderMark : "");
    }
    return {};
}

std::string ProjectData::GetBranchLocalWorkDir(std::string_view branch) const {
    if (IsTrunk(branch) || !isOnline_) return GetLocalWorkDir(branch);
    const MilestoneData* record = Lookup(milestones_, branch);
    return record ? record->localWorkDir : std::string();
}

bool ProjectData::IsSameBranchWorkDir(std::string_view branch, std::string_view other) const {
    const std::string otherBranch = other.empty() ? GetCurrentBranch() : std::string(other);
    return EqualsNoCase(GetBranchLocalWorkDir(branch), GetBranchLocalWorkDir(otherBranch));
}

bool ProjectData::IsUniqueWorkDir(std::string_view branch) const {
    if (IsTrunk(branch)) return true;
    const std::string folder = CalcWorkstationWorkRoot(branch);
    const auto sharesIt = [&](std::string_view other) { return EqualsNoCase(CalcWorkstationWorkRoot(other), folder); };
    return !sharesIt(GetTrunkName()) && std::ranges::none_of(milestones_, [&](const auto& entry) {
        return entry.second.IsBranch() && entry.first != branch && sharesIt(entry.first);
    });
}

void ProjectData::UpdateLookupTabels() {
    SetupContext& context = SetupContext::Get();
    const std::string trunkFolder = CalcWorkstationWorkRoot(GetTrunkName());
    if (!isOnline_) context.SetWork2prjMap(*this, trunkFolder);
    for (const auto& [name, record] : milestones_) {
        if (record.localWorkDir.empty() || EqualsNoCase(record.localWorkDir, trunkFolder)) continue;
        context.SetWork2prjMap(*this, record.localWorkDir);
    }
}

ProjectData::WorkRootMatch ProjectData::LookupByWorkRoot(std::string_view path) {
    SetupContext& context = SetupContext::Get();
    for (std::size_t end = path.size(); end != 0 && end != path.npos; end = path.rfind('\\', end - 1)) {
        if (ProjectData* project = context.GetPrjByWork(path.substr(0, end))) return {*project, static_cast<int>(end)};
    }
    return {MasterPrj(), -1};
}

}  // namespace orvane
