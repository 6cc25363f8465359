// The set of projects: loading it, indexing it, and noticing when another process changed it.

#include <atomic>
#include <mutex>
#include <set>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Ascii.h"
#include "platform/Files.h"
#include "platform/Messages.h"

namespace orvane {
namespace {

// Guards `repositoryBase`. RepositoryBase() returns a copy, so no caller holds a reference to the
// text after the lock is released.
std::mutex repositoryBaseMutex;
std::string repositoryBase;

// InitMasterProject sets both flags from the user's options; being atomic, they can be read on
// other threads without a lock.
std::atomic<bool> saveCurrentBranchOnReg = true;
std::atomic<bool> issuePrjAccessErrorMessages = true;

bool UserOption(std::string_view name) {
    return RCSSetup::GetUserKey(name, 1) != 0;
}

/// Each workstation may reach the repository by another path.
std::string InProjectsFolder(std::string_view definition) {
    // Only the file name of the entry is kept: with the base R:\rep, S:\data\p1.xml becomes
    // R:\rep\p1.xml.
    return JoinPath(ProjectData::RepositoryBase(), GetNameOfPath(definition));
}

}  // namespace

void ProjectData::SetRepositoryBase(std::string_view folder) {
    const std::scoped_lock lock(repositoryBaseMutex);
    repositoryBase = folder;
}

std::string ProjectData::RepositoryBase() {
    const std::scoped_lock lock(repositoryBaseMutex);
    return repositoryBase;
}

std::string ProjectData::ProjectsDirName() {
    return JoinPath(RepositoryBase(), "prjdir.stp");
}

bool ProjectData::SaveCurrentBranchOnReg() {
    return saveCurrentBranchOnReg;
}

bool ProjectData::IssuePrjAccessErrorMessages() {
    return issuePrjAccessErrorMessages;
}

void ProjectData::InitMasterProject() {
    saveCurrentBranchOnReg = UserOption("SaveCurrentBranchOnReg");
    issuePrjAccessErrorMessages = UserOption("IssuePrjAccessErrorMessages");
    ProjectPrm::useConfFileResolveDlg = UserOption("UseConfFileResolveDlg");
    MasterPrj().projectName_ = GetAllDocsName();
}

void ProjectData::InitProjectsPrm() {
    while (!SetupContext::Get().Projects().empty()) DropProject(*SetupContext::Get().Projects().begin()->second);
    // ObjectionToName refuses every new name while this list has entries, so those of the previous
    // load must not stay behind.
    SetupContext::Get().UnreadableDefinitions().clear();
    LoadProjects();
    ProjectData& root = MasterPrj();
    root.isOnline_ = true;
    // The root's rights have to be in place before a project merges them in InitPermissions.
    root.permissions_ = root.prm.GetUserPermissions({}, true);
    // A second pass, because InitProject may still replace an earlier project by a duplicate.
    // Registering only now keeps a replaced one out of the lookup tables.
    for (ProjectData* project : AllProjects()) project->InitProjectSetup();
}

void ProjectData::InitProjectSetup() {
    SetupContext::Get().SetProject(*this);
    UpdateLookupTabels();
}

void ProjectData::LoadProjects() {
    if (InitProjectsFromDir()) return;
    for (const std::string& path : DefinitionFilesIn(RepositoryBase())) InitProject(path);
}

// Returns false when there is no index or nothing in it could be loaded; LoadProjects then scans
// the folder. The index time is recorded before the index is read, so a rewrite in between shows
// up as a change later.
bool ProjectData::InitProjectsFromDir() {
    SetupContext& context = SetupContext::Get();
    if (context.InitProjectsDirFileTime() == 0) return false;

    const bool ignoreFolders = UserOption("IgnoreProjectsDirPath");
    bool anyLoaded = false;
    for (const std::string& path : ReadProjectIndex(ProjectsDirName()).value_or(std::vector<std::string>())) {
        // `|=` evaluates the call each time. With `||`, loading would stop after the first project
        // that succeeds.
        anyLoaded |= InitProject(ignoreFolders ? InProjectsFolder(path) : path);
    }
    if (!anyLoaded) {
        ForceDeleteFile(ProjectsDirName());
        // Records that the index is gone. Otherwise ProjectSetupChanged would take this deletion
        // for a change made elsewhere.
        context.InitProjectsDirFileTime();
    }
    return anyLoaded;
}

bool ProjectData::InitProject(std::string_view path) {
    auto project = std::make_unique<ProjectData>();
    if (!project->LoadProjectXml(path)) return false;

    auto& table = SetupContext::Get().Projects();
    // Looks for a project with the same repository root first and for the same name only when
    // there is none. Two definitions of one root thus collide even under different names.
    const auto old = table.find(GetProjectByRoot(project->RepositoryRoot()).value_or(project->projectName_));
    if (old != table.end() && !EqualsNoCase(old->second->projectFile_, path)) {
        const std::string& oldFile = old->second->projectFile_;
        ShowInformation(Text::ProjectDuplicated, old->first, Format(Text::OldAndNewProjectFile, oldFile, path));
        // `oldFile` refers into the old entry, so erasing that entry has to be the last step. The
        // definition loaded later wins.
        RecycleDefinition(oldFile, BackupTypes::Duplicate);
        table.erase(old);
    }
    const std::string name = project->projectName_;
    table[name] = std::move(project);
    return true;
}

void ProjectData::DropProject(ProjectData& project) {
    SetupContext& context = SetupContext::Get();
    // The context must let go of the project before the erase destroys it. Other projects may
    // still point to it as their master, so those pointers are cleared afterwards. The caller's
    // reference is dead on return.
    context.ForgetProject(project);
    std::erase_if(context.Projects(), [gone = &project](const auto& entry) { return entry.second.get() == gone; });
    ForgetMasters();
}

void ProjectData::ForgetMasters() {
    for (ProjectData* project : AllProjects()) project->masterProject_ = nullptr;
}

std::vector<std::string> ProjectData::DefinitionsToIndex() {
    std::vector<std::string> definitions;
    std::set<std::string, LessNoCase> listed;
    const auto list = [&](const std::string& path) {
        // The set ignores case, so P1.xml and p1.xml are listed once. A path without a file is
        // left out, which drops removed projects from the index.
        if (files::IsFile(path) && listed.insert(path).second) definitions.push_back(path);
    };
    for (const ProjectData* project : AllProjects()) list(project->projectFile_);
    // What others added since this process loaded the set must not drop out of it.
    if (const auto indexed = ReadProjectIndex(ProjectsDirName())) {
        for (const std::string& path : *indexed) list(InProjectsFolder(path));
    }
    return definitions;
}

void ProjectData::PrjSetChanged(bool quiet) {
    // Written at once: what was saved before is in place for every reader, and readers tell a new index by its time,
    // which writing it always moves on.
    if (!RCSSetup::GetUseProjectsDirectory() || !WriteProjectIndex(ProjectsDirName(), DefinitionsToIndex())) {
        // An index that is out of date would hide the change; without one, the folder is scanned.
        ForceDeleteFile(ProjectsDirName());
        RCSSetup::MarkSetupChanged();
    }
    // `quiet` holds back only this call; the index is rewritten or deleted in either case.
    if (!quiet) RCSSetup::PrjSetChanged();
}

bool ProjectData::ProjectSetupChanged(bool report) {
    SetupContext& context = SetupContext::Get();
    // Must be read first, as InitProjectsDirFileTime replaces the recorded time. A new index is
    // therefore noticed once, and the next call compares with the new time.
    const std::time_t recorded = context.GetProjectsDirFileTime();
    if (context.InitProjectsDirFileTime() != recorded) return true;

    for (const auto& [name, project] : context.Projects()) {
        const Roots roots = project->GetRoot(true);
        const auto match = context.GetWorkPath(roots.repository);
        // A repository root that isn't registered counts as an empty work folder, which differs
        // from a project's non-empty one. The first difference ends the search, so at most one
        // warning appears.
        const std::string registered = match ? match->counterpart : std::string();
        if (EqualsNoCase(registered, roots.work)) continue;
        if (report) ShowWarning(Text::ProjectSettingChanged, name, registered, roots.work);
        return true;
    }
    return false;
}

bool ProjectData::DoForAllProjects(const std::function<bool(ProjectData&)>& visit, std::string_view root) {
    const ProjectData* top = GetProjectPtr(root, false, false);
    bool all = true;
    for (ProjectData* project : AllProjects()) {
        if (top && !top->IsSubProject(*project)) continue;
        project->InitProjectPrm();
        // A failed visit doesn't end the loop: the remaining projects are still visited, and the
        // result is true only if all visits succeeded or there were none.
        all &= visit(*project);
    }
    return all;
}

}  // namespace orvane
