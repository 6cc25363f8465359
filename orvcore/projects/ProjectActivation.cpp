// Reading a project's data on first use, and again when somebody else has saved it.

#include <algorithm>
#include <exception>
#include <utility>

#include "orvcore/projects/DataFile.h"
#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/projects/StateData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// Passes the result on, so it can close an `&&` chain: the message appears only when the earlier
// steps succeeded and this last one did not.
bool ReachedOrReported(bool reached) {
    if (!reached) ShowError(Text::RemoteProjectUnreachable);
    return reached;
}

/// Where one user has the repository to themselves, stored groups mean nothing.
void UseSingleUserGroups(ProjectPrm& prm) {
    // The stored groups go before the defaults are made, so no stored right survives beside them.
    // The current user then joins the administrators only if the setup already counts them as one.
    prm.RemoveAllGroups();
    prm.CreateDefaultGroups();
    const RCSSetup& setup = RCSSetup::TheSetup();
    if (setup.currentUserIsAdmin) prm.AddUser(UserGroup::Admin, setup.currentUser);
}

// A missing state list is no error. The root project builds the built-in states, since it has no
// master to take them from. Any other project merely loses its mark for local states, and this
// happens before `InitProjectPrm` calls `CopyInheritedFields`.
void ReadStates(ProjectData& project) {
    if (StateData::ReadStateList(project)) return;
    if (project.IsMasterPrj()) {
        project.prm.InitStateMap();
        StateData::InitGroupStates(project.prm);
    } else {
        project.prm.ClearPrmLocallyChanged(ProjectPrm::Fields::StateIsLocal);
    }
}

}  // namespace

// For the CVS and Internet kinds this also downloads the data files, so `ReadPrmData` has to call
// it before it reads anything.
bool ProjectData::CheckProjectAccess() {
    if (IsMasterPrj()) return true;
    switch (prm.GetRepositoryImplementation()) {
    case RepositoryImplementation::LocalRcs: return CheckLocalAccess();
    case RepositoryImplementation::SourceSafe: return true;
    case RepositoryImplementation::Cvs:
        return RCSSetup::RecommendAddOnDownload(AddOn::Id::Keldrin) &&
               ReachedOrReported(Installed<CvsStore>().DownloadStpFiles(*this));
    case RepositoryImplementation::Ftp:
        // A failed connection ends the chain without the message of `ReachedOrReported`. Once
        // connected, a file time of 0 or less for the parameters file counts as unreachable.
        return prm.GetFtpClient().DoConnect(false) &&
               ReachedOrReported(prm.GetFtpClient().GetFileTime(ParametersFileName, false) > 0);
    case RepositoryImplementation::Internet:
        return !RCSSetup::IsExternalUser() &&
               ReachedOrReported(Installed<InternetStore>().DownloadStpFiles(prm.remote, permissions_));
    default: return false;
    }
}

bool ProjectData::CheckLocalAccess() const {
    const std::string file = GetGlobalPrmFile();
    // A missing file still counts as access, because a project need not have shared parameters.
    // Any other error means that the place cannot be read. The reason is fetched before `IsFolder`
    // goes to the file system again.
    if (files::Read(file) || files::LastError() == files::Error::NotFound) return true;
    const std::string reason = DescribeFileError();
    if (IssuePrjAccessErrorMessages()) {
        const std::string folder = GetFolderOfPath(file);
        // Names the outermost thing at fault: the file if its folder exists, otherwise the folder.
        ShowError(Text::ProjectUnreachable, projectName_, files::IsFolder(folder) ? file : folder, reason);
    }
    return false;
}

// An exception caught here becomes false, which makes `InitProjectPrm` mark the project
// unavailable and leave it offline, so the next use reads everything again.
bool ProjectData::ReadPrmData() {
    try {
        if (!CheckProjectAccess() || !prm.InitGroupMap(*this)) return false;
        if (!IsMasterPrj() && !RCSSetup::TheSetup().IsMultiUser()) UseSingleUserGroups(prm);
        // `ReadMilestones` leaves the table alone when there is no file, so it may still hold
        // records borrowed from other projects. Those are removed here.
        if (!MilestoneData::ReadMilestones(milestones_, *this)) KeepOwnMilestones();
        prm.ReadPrmParams(*this);
        ReadStates(*this);
        return true;
    } catch (const std::exception& error) {
        TraceAssertion(error.what());
        return false;
    }
}

/// Without a milestone file, the records of a binary definition are all that the project has of its own.
void ProjectData::KeepOwnMilestones() {
    // Ownership is compared by project name: in project "A", a record owned by "A" stays and one
    // owned by "B" goes. `localWorkDir` is never stored, so it is worked out again for the
    // branches that remain.
    std::erase_if(milestones_, [this](const auto& entry) { return entry.second.ownerProject != projectName_; });
    for (auto& [name, record] : milestones_) {
        if (record.IsBranch()) record.localWorkDir = GetLocalWorkDir(name);
    }
}

// Activates masters first, then this project, then its components. The null project cannot be
// activated. The root gets true only if its `isOnline_` is already set, which is why that test
// comes first.
bool ProjectData::InitProjectPrm() {
    if (isOnline_) return true;
    if (IsNull() || IsMasterPrj()) return false;
    const TraceFunction trace("ProjectData::InitProjectPrm");
    TraceEvent("Project", projectName_);

    ProjectData& master = GetMasterProject();
    // Climbs the tree until it meets a project that is online or the root. A master that comes
    // online here also runs its own `InitComponentsPrm`, which can activate this project before
    // the call returns.
    const bool masterIsOnline = master.InitProjectPrm();
    if (isOnline_) return true;  // As a component of one of its masters.

    // The definition may have been saved again since the setup was loaded.
    const bool defined = !ProjectUpdated() || DoLoadProjectXml(projectFile_);
    // The data files are read only if the master is online and the definition is current. A
    // failure leaves `isOnline_` false, so the next call starts over.
    isUnavailable_ = !(masterIsOnline && defined && ReadPrmData());
    if (isUnavailable_) return false;

    prm.CopyInheritedFields(master.prm);
    InitPermissions(master);
    CopyMilestones(master, true);

    // Every save ends by touching the definition. If one did while the files were being read, they are already stale.
    const bool savedMeanwhile = ProjectUpdated();
    // The flag changes what `ProjectModificationTime` looks at. The check before it saw the
    // definition alone, whereas the time taken after it covers the data files too. It must also be
    // set before `InitComponentsPrm`, so that projects which contain each other find this one
    // online and do not recurse forever.
    isOnline_ = true;
    // After a save in the meantime the older time stays. With `loadTime_` at 100 and the
    // definition touched at 105, the next `ReloadProject` finds 100 < 105 and reads again.
    if (!savedMeanwhile) loadTime_ = ProjectModificationTime();

    InitComponentsPrm();
    UpdateLookupTabels();
    // Only an Internet project directly below the root, with a definition of its own, asks the
    // server for the hierarchy. The automatic projects this adds do not ask again.
    if (prm.IsIisRepository() && master.IsMasterPrj() && !IsAutomaticProject()) LoadSubProjects();
    return true;
}

void ProjectData::InitComponentsPrm() {
    for (ProjectData* container : Containers()) {
        if (container->InitProjectPrm()) CopyMilestones(*container, false);
    }
    for (const auto& [name, type] : prm.components) {
        // Called for its side effect of activating the component. The result is ignored, so an
        // unknown name does not stop the others.
        if (type == ComponentType::Project) GetProjectPtr(name, false, true);
    }
}

bool ProjectData::ReInitProjectPrm() {
    // The root keeps its flag, because `InitProjectPrm` would return false for it once the flag
    // was cleared.
    if (!IsMasterPrj()) isOnline_ = false;
    return InitProjectPrm();
}

bool ProjectData::LoadRemoteSubProjects() {
    return prm.IsIisRepository() && !isOnline_ && InitProjectPrm();
}

std::time_t ProjectData::LatestFileTime() const {
    std::time_t latest = files::ModifiedTime(projectFile_);
    if (!prm.IsRawRcsRepository()) return latest;
    const bool spelledAsMade = DataFilesSpelledAsMade(GetXmlDataPath(GroupsFileName));
    // One newer file is enough: with the definition at 100 and the milestones at 120 the result is
    // 120.
    for (const auto name : {ParametersFileName, GroupsFileName, MilestonesFileName, StatesFileName}) {
        const std::string path = GetXmlDataPath(name);
        if (!spelledAsMade || files::ExistsAsSpelled(path)) latest = std::max(latest, files::ModifiedTime(path));
    }
    return latest;
}

std::time_t ProjectData::ProjectModificationTime() const {
    // Until activation only the definition has been read, so a newer data file does not yet make
    // the project stale.
    return isOnline_ ? LatestFileTime() : files::ModifiedTime(projectFile_);
}

bool ProjectData::ProjectUpdated() const {
    // Equal times count as unchanged. A project without a definition file is never stale, and a
    // `loadTime_` of 0 makes any file with a real time look newer.
    return !projectFile_.empty() && loadTime_ < ProjectModificationTime();
}

bool ProjectData::ReloadProject() {
    if (IsNull()) return false;
    // Both caches are dropped even when no file has changed, since the registry may hold a new
    // branch or work folder.
    currentBranch_.clear();
    workstationWorkRoot_.clear();
    if (!ProjectUpdated()) return false;

    // The files only ever add to these three, so what another user removed has to be dropped here.
    auto components = std::exchange(prm.components, {});
    auto userBranches = std::exchange(userBranches_, {});
    // The local marks are saved along with the components and branches, and all three are put back
    // if the reload fails.
    const std::uint32_t mask = prm.GetLocalPrmMask();
    prm.SetNoneLocallyChanged();

    if (LoadProjectXml(projectFile_)) {
        // Cleared only after the definition was read, so a failed read leaves the project online
        // with its old data. Without it `InitProjectPrm` would return at once. It also keeps the
        // walk through masters and containers from entering this project again.
        isOnline_ = false;
        ReloadMastersAndContainers();
        if (InitProjectPrm()) return true;
        // The files may look unchanged from now on although activation failed, so the next reload
        // is forced.
        MarkProjectUpdated();
    }
    prm.components = std::move(components);
    userBranches_ = std::move(userBranches);
    prm.SetLocalPrmMask(mask);
    return false;
}

/// A project is often touched because of a change to one that it inherits from.
void ProjectData::ReloadMastersAndContainers() {
    std::vector<ProjectData*> sources = Containers();
    sources.insert(sources.begin(), &GetMasterProject());
    for (ProjectData* source : sources) {
        // Sources that are offline are skipped, as `InitProjectPrm` activates them with current
        // files anyway.
        if (source->isOnline_ && source->ProjectUpdated()) source->ReloadProject();
    }
}

}  // namespace orvane
