// Adding, redefining, removing and renaming projects.

#include <algorithm>
#include <utility>

#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SafeFile.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

void ShowAndReturn(const Message& error, std::string& message) {
    error.Show();
    message = error.text;
}

/// The numbers of removed projects are given out again, so an earlier one may lie in the bin under the same name.
void MakeRoomAmongRemoved(std::string_view definition) {
    const std::string place =
        Concat(GetFolderOfPath(definition), RCSSetup::RemovedSubFolder, GetNameOfPath(definition));
    if (!files::Exists(place)) return;
    files::Move(place, UnusedPath(place));
    ForceDeleteFile(BackupName(place));
}

}  // namespace

bool ProjectData::AddSubProject(std::string_view name, std::string_view root, std::string_view admin,
                                const ProjectPrm* prm, SaveOptionsMask save, bool rootIsWorkRoot, bool onServer,
                                std::string& message) {
    const std::string folder = ToBackslashes(root);
    std::string repRoot;
    if (rootIsWorkRoot) {
        const bool valid =
            onServer ? ValidWorkRootServer(name, folder, message) : ValidWorkRoot(name, folder, false, true, false);
        if (!valid) return false;
        repRoot = AbsoluteToRepository(folder);
    } else {
        if (!ValidRepRoot(name, folder, message)) return false;
        repRoot = folder.substr(std::min(RepositoryBase().size(), folder.size()));
    }
    return AddProject(name, repRoot, {}, admin, prm, save, onServer, message);
}

bool ProjectData::AddAltProject(std::string_view name, std::string_view repRoot, std::string_view workRoot,
                                std::string_view admin, const ProjectPrm* prm, SaveOptionsMask save,
                                bool checkWorkRoot) {
    std::string message;
    const bool isFolder = !prm || prm->IsRawRcsRepository();
    if (checkWorkRoot && !ValidWorkRoot(name, workRoot, true, true, false)) return false;
    if (!ValidAltRepRoot(name, repRoot, isFolder, message)) return false;
    return AddProject(name, isFolder ? ToBackslashes(repRoot) : std::string(repRoot), ToBackslashes(workRoot), admin,
                      prm, save, false, message);
}

bool ProjectData::AddProject(std::string_view name, std::string_view repRoot, std::string_view workRoot,
                             std::string_view admin, const ProjectPrm* prm, SaveOptionsMask save, bool quiet,
                             std::string& message) {
    if (name.empty()) {
        ShowAndReturn({Severity::Error, Text::ProjectNameMissing}, message);
        return false;
    }
    // A copy, because the caller may have passed the project's own parameters, which a reload overwrites.
    ProjectPrm wanted = prm ? *prm : MasterPrj().prm;
    if (wanted.GetGroupMemeberNum(UserGroup::Admin) == 0) wanted.AddUser(UserGroup::Admin, admin);

    if (ProjectExists(name)) {
        if (!GetProject(name, true, true).Redefine(repRoot, workRoot, wanted, save)) return false;
    } else {
        ProjectData* project = CreateProject(name, repRoot, workRoot, message);
        if (!project) return false;
        project->prm = wanted;
        if (!project->SaveNewProject(save)) {
            DropProject(*project);
            return false;
        }
    }
    ForgetMasters();
    PrjSetChanged(quiet);
    return true;
}

ProjectData* ProjectData::CreateProject(std::string_view name, std::string_view repRoot, std::string_view workRoot,
                                        std::string& message) {
    if (!ValidNewName(name) || GetProjectNum() >= MaxProjects) return nullptr;
    // Without a root of its own, a project would take the central repository's files for its data files.
    if (TrimRight(repRoot, "\\/").empty()) {
        ShowAndReturn({Severity::Error, Text::FolderMissingFromForm}, message);
        return nullptr;
    }
    auto project = std::make_unique<ProjectData>();
    project->projectName_ = name;
    project->repRoot_ = repRoot;
    project->workRoot_ = workRoot;
    project->createTime_ = Now();

    ProjectData& master = project->GetMasterProject();
    if (!master.IsMasterPrj() && !master.HasPermission(UserGroup::GroupPermissions::AddProject)) {
        ShowAndReturn({Severity::Error, Text::MayNotAddSubProject, master.projectName_, master.GetAdmin()}, message);
        return nullptr;
    }
    auto& entry = SetupContext::Get().Projects()[std::string(name)];
    entry = std::move(project);
    return entry.get();
}

bool ProjectData::SaveNewProject(SaveOptionsMask save) {
    prm.InitNetworkProject();
    if (prm.IsIisRepository()) {
        Installed<InternetStore>().DownloadStpFiles(prm.remote, permissions_);
        prm.WritePrmParams(true, *this);
    }
    const bool adopted = ConnectToExistingPrj(projectName_, repRoot_, prm, IsCentralRepProject());
    if (Save(adopted ? SaveOptionsMask{SaveOptions::Definition} : save, true)) return true;

    // A second attempt must not take what is left of this one for an existing project.
    if (!projectFile_.empty()) ForceDeleteFile(projectFile_);
    if (!adopted && prm.IsRawRcsRepository()) prm.DeletePrmParams(false, *this);
    return false;
}

bool ProjectData::Redefine(std::string_view repRoot, std::string_view workRoot, const ProjectPrm& wanted,
                           SaveOptionsMask save) {
    const bool moved = !EqualsNoCase(repRoot, repRoot_);
    repRoot_ = repRoot;
    workRoot_ = workRoot;
    workstationWorkRoot_.clear();
    if (wanted.includeSubFolders != prm.includeSubFolders || wanted.components.size() != prm.components.size()) {
        RemoveProjectFile(projectName_);
    }
    prm = wanted;

    const bool adopted = moved && ConnectToExistingPrj(projectName_, repRoot_, prm, IsCentralRepProject());
    if (moved) loadTime_ = ProjectModificationTime();
    const bool saved = Save(adopted ? SaveOptionsMask{SaveOptions::Definition} : save);
    // In both cases the files say something other than this object does.
    if (adopted || !saved) MarkProjectUpdated();
    return saved;
}

bool ProjectData::ConnectToExistingPrj(std::string_view name, std::string_view repRoot, ProjectPrm& prm, bool central) {
    const auto foundIn = [](std::string_view folder) { return files::Exists(JoinPath(folder, ParametersFileName)); };
    switch (prm.GetRepositoryImplementation()) {
    case RepositoryImplementation::LocalRcs:
        return foundIn(SharedByAllUsers(Concat(central ? RepositoryBase() : "", repRoot)));
    case RepositoryImplementation::Cvs: return foundIn(prm.cvs.StpLocalPath());
    case RepositoryImplementation::SourceSafe: return foundIn(GetLocalPath(name));
    case RepositoryImplementation::Ftp: return prm.GetFtpClient().GetFileTime(ParametersFileName, false) > 0;
    case RepositoryImplementation::Internet:
    case RepositoryImplementation::TeamFoundation: return foundIn(prm.remote.StpLocalPath());
    }
    return false;
}

bool ProjectData::RemoveProject(std::string_view name) {
    if (!ProjectExists(name)) return false;
    ProjectData& project = GetProject(name, true, true);
    if (!project.projectFile_.empty()) {
        MakeRoomAmongRemoved(project.projectFile_);
        if (!RecycleDefinition(project.projectFile_, BackupTypes::Removed)) return false;
    }
    for (const auto& [key, record] : project.milestones_) record.InvalidateListFileName(project);
    project.SetProjectLocalWorkDir({}, {});

    // Its sub-projects and components hold what they inherited from it.
    for (ProjectData* heir : AllProjects()) {
        if (project.IsSubProject(*heir, true, true)) heir->isOnline_ = false;
    }
    DropProject(project);
    PrjSetChanged(false);
    return true;
}

void ProjectData::SetNameAndOwnership(const std::string& name) {
    for (auto& [key, record] : milestones_) {
        if (record.ownerProject == projectName_) record.ownerProject = name;
    }
    projectName_ = name;
}

bool ProjectData::RenameProject(std::string_view oldName, std::string_view newName) {
    const std::string from(oldName);
    const std::string to(newName);
    const bool respelled = from == to || (EqualsNoCase(from, to) && !ProjectExists(to) && !ReservedName(to));
    if ((!respelled && !ValidNewName(to)) || !ProjectExists(from)) return false;
    ProjectData& project = GetProject(from, true, true);

    const std::string oldFolder = project.GetXmlDataPath();
    project.SetNameAndOwnership(to);
    if (!project.Save({SaveOptions::Definition})) {
        project.SetNameAndOwnership(from);
        return false;
    }
    auto& table = SetupContext::Get().Projects();
    auto entry = table.extract(from);
    entry.key() = to;
    table.insert(std::move(entry));

    if (const std::string newFolder = project.GetXmlDataPath(); newFolder != oldFolder) {
        files::Move(oldFolder, newFolder);
    }
    PrjSetChanged(false);
    return true;
}

}  // namespace orvane
