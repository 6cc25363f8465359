/*
 * Answers what a project is, where its folders lie and what its kind of repository implies, mostly
 * from data that loading and activation have put into its members. A central project keeps one
 * root in repository form, from which both its archive folder and its work folder are derived. The
 * work folder of the current branch passes through a cache, which has to be emptied whenever the
 * branch or the user's folder changes. Identity is a matter of address: the null project and the
 * root are recognised by comparing pointers. The table of user addresses is shared by all threads
 * and used only under its mutex.
 */
#include "orvcore/projects/ProjectData.h"

#include <mutex>

#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/HostPath.h"
#include "platform/Registry.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

std::mutex userEmailMutex;
CStrMap<std::string> userEmailMap;

}  // namespace

ProjectData& ProjectData::MasterPrj() {
    return SetupContext::Get().RootProject();
}

ProjectData& ProjectData::Null() {
    // Made on the first call and shared by the whole process, so members that fill caches have to
    // leave it alone.
    static ProjectData nullItem;
    return nullItem;
}

bool ProjectData::IsNull() const {
    return this == &Null();
}

bool ProjectData::IsMasterPrj() const {
    // The root belongs to the calling thread's context, so the root of another context does not
    // pass this test.
    return this == &MasterPrj();
}

bool ProjectData::IsValid() const {
    // The null project is ruled out first, so it traces no assertion. The validity word is tested
    // before the name and parameters, which mean nothing in a dead object.
    return !IsNull() && Verify(validity_.Holds()) && (!projectName_.empty() || IsMasterPrj()) && prm.IsValid();
}

bool ProjectData::IsAutomaticProject() const {
    return prm.IsIisRepository() && projectFile_.empty() && !IsMasterPrj();
}

std::string_view ProjectData::GetAllDocsName() {
    return Text::AllDocuments.text;
}

bool ProjectData::IsAllDocsName(std::string_view name) {
    return name == GetAllDocsName();
}

std::string_view ProjectData::SearchableName(std::string_view name) {
    return name.empty() ? GetAllDocsName() : name;
}

std::string_view ProjectData::GetTrunkName() {
    return MilestoneData::GetTrunkName();
}

bool ProjectData::IsTrunk(std::string_view branch) {
    return branch.empty() || branch == GetTrunkName();
}

CStrMap<MilestoneData>& ProjectData::GetMilestoneMap(bool reload) {
    // The reference outlives the reload, but pointers to records found before it may not.
    if (reload) ReloadProject();
    return milestones_;
}

RegKey ProjectData::GetRegistry() const {
    return {Hive::User, GetRegKeyName()};
}

std::string ProjectData::GetRegKeyName() const {
    return GetRegKeyName(projectName_);
}

std::string ProjectData::GetRegKeyName(std::string_view name) {
    return Concat(ProductKeyPath, "\\", name);
}

std::string ProjectData::RepositoryRoot() const {
    if (!IsCentralRepProject()) return SharedByAllUsers(repRoot_);
    // The stored root begins with a backslash and is simply appended: base `D:\Rep` and root
    // `\C\work` give `D:\Rep\C\work`.
    std::string root = RepositoryBase();
    root += repRoot_;
    return SharedByAllUsers(root);
}

std::string ProjectData::WorkRoot(bool expandUser) const {
    // The same stored root `\C\work` is turned back into `C:\work` here, so a central project
    // needs no work root of its own.
    const std::string stored = IsCentralRepProject() ? RepositoryToAbsolute(repRoot_) : workRoot_;
    return expandUser ? ExpandUserName(stored) : stored;
}

bool ProjectData::HasSharedWorkRoot() const {
    return !IsCentralRepProject() || ToHostPath(WorkRoot(true)).has_value();
}

std::string ProjectData::WorkstationWorkRoot(std::string_view branch) const {
    if (IsNull() || IsMasterPrj()) return {};
    // Only the current branch is cached. Any other is worked out on each call, so asking for it
    // does not disturb the cache.
    if (!branch.empty() && branch != GetCurrentBranch()) return CalcWorkstationWorkRoot(branch);
    return CurrentWorkstationWorkRoot();
}

const std::string& ProjectData::CurrentWorkstationWorkRoot() const {
    // Empty means not yet worked out. Code that changes the branch has to clear this string, or
    // the old branch's folder is returned.
    if (workstationWorkRoot_.empty()) workstationWorkRoot_ = CalcWorkstationWorkRoot(GetCurrentBranch());
    return workstationWorkRoot_;
}

std::string ProjectData::CalcWorkstationWorkRoot(std::string_view branch) const {
    const std::string own = GetLocalWorkDir(branch);
    return own.empty() ? WorkRoot(true) : own;
}

ProjectData::Roots ProjectData::GetRoot(bool dropCache) const {
    // Possible in a const member because the cache is mutable. The next call then works the folder
    // out again.
    if (dropCache) workstationWorkRoot_.clear();
    return {RepositoryRoot(), WorkstationWorkRoot()};
}

std::optional<ProjectData::Roots> ProjectData::GetProjectRoot(std::string_view name, bool dropCache) {
    // Neither reloads nor activates, so the roots come from the definition as it was last loaded.
    const ProjectData* project = GetProjectPtr(name, false, false);
    if (!project) return std::nullopt;
    return project->GetRoot(dropCache);
}

std::string ProjectData::DisplayRepositoryRoot() const {
    const RemoteFolderParams& remote = prm.remote;
    switch (prm.GetRepositoryImplementation()) {
    case RepositoryImplementation::Ftp: return Concat(":FTP:", remote.Host, ":", remote.Module);
    case RepositoryImplementation::Internet: return Concat(":IIS:", remote.Host, "/", remote.Module);
    case RepositoryImplementation::SourceSafe: return Concat(":VSS:<", remote.Host, ">", remote.Module);
    case RepositoryImplementation::Cvs: {
        // The root of a local repository is shown as a host path, in which the module follows a slash.
        const bool local = prm.cvs.GetMode() == CvsUtils::ServerMode::Local;
        return Concat(prm.cvs.DisplayCvsRoot(), local ? "/" : "\\", prm.cvs.GetModule());
    }
    default: return RepositoryRoot();
    }
}

std::string ProjectData::DisplayWorkRoot() const {
    return WorkRoot(true);
}

std::string ProjectData::AbsoluteToRepository(std::string_view path) {
    if (path.size() < 2) return std::string(path);
    // Dropping one backslash turns `\\server\share` into `\server\share`. In the other case the
    // second character is taken to be the colon and left out, so `X:\dir` becomes `\X\dir`.
    // Anything shorter than two characters is returned as it is.
    if (path.starts_with("\\\\")) return std::string(path.substr(1));
    return Concat("\\", path.substr(0, 1), path.substr(2));
}

std::string ProjectData::RepositoryToAbsolute(std::string_view path) {
    if (path.size() < 2) return std::string(path);
    // The third character decides. In `\X\dir` it is a backslash, so a drive letter comes before
    // it and the result is `X:\dir`. In `\server\share` it is a letter, so a backslash is put in
    // front. The two characters `\X` give `X:`.
    const bool namesServer = path.size() > 2 && path[2] != '\\';
    return namesServer ? Concat("\\", path) : Concat(path.substr(1, 1), ":", path.substr(2));
}

WorkingMode ProjectData::GetWorkingMode(bool isBinary) const {
    return prm.GetWorkingMode(isBinary);
}

std::string ProjectData::InitialRevNum() const {
    return prm.IsCvsRepository() ? "1.1" : "1.0";
}

bool ProjectData::IsWorkflowEnabled() const {
    return !prm.IsFtpRepository() && prm.AdminSupported();
}

const WorkflowData& ProjectData::GetWorkflowData(std::string_view branch) const {
    const std::string name = branch.empty() ? GetCurrentBranch() : std::string(branch);
    if (IsTrunk(name)) return prm.workflow;
    const MilestoneData* record = Lookup(milestones_, name);
    // `IsNull` compares addresses, so a caller has to keep the reference; a copy of the null range
    // no longer counts as null. The reference may point into the milestone table and should not be
    // held across a reload.
    return record ? record->workflow : WorkflowData::NullItem;
}

LsFileCache& ProjectData::GetFileCache() {
    // The top of the chain of masters below `MasterPrj`, unless an Internet repository comes first. Asked for every
    // file, so the chain is walked in place.
    ProjectData* owner = this;
    if (!IsNull()) {
        // With A below B below C below the root, the cache of C is used. If B has an Internet
        // repository, the walk stops there and B's is used. The null project stays with its own.
        for (ProjectData* master = &GetMasterProject(); !owner->prm.IsIisRepository() && !master->IsMasterPrj();
             master = &master->GetMasterProject()) {
            owner = master;
        }
    }
    LsFileCache& cache = owner->prm.GetFileCachePrm();
    // The work root changes with the branch.
    if (owner->prm.IsIisRepository()) cache.SetWorkRoot(owner->WorkstationWorkRoot());
    return cache;
}

bool ProjectData::SSListFiles(const std::function<void(std::string_view)>& report, const CStrMap<int>* exclusions) {
    return Installed<SourceSafeStore>().EnumProjectItems(*this, report, exclusions);
}

bool ProjectData::TfsListFiles(const std::function<void(std::string_view)>&, const CStrMap<int>*) {
    return false;
}

bool ProjectData::IsOpenSourceRepository(std::string_view cvsRoot) {
    return Installed<CvsStore>().IsOpenSource(cvsRoot);
}

bool ProjectData::IsOpenSourcePrj() const {
    return prm.IsCvsRepository() && IsOpenSourceRepository(prm.cvs.GetHost());
}

void ProjectData::RememberUserEmail(std::string_view user, std::string_view address) {
    const std::scoped_lock lock(userEmailMutex);
    // An existing entry is not replaced. Empty addresses are not stored, so they cannot block a
    // real one that is read later.
    if (!address.empty()) userEmailMap.try_emplace(std::string(user), address);
}

std::string ProjectData::UserEmail(std::string_view user) {
    const std::scoped_lock lock(userEmailMutex);
    const std::string* address = Lookup(userEmailMap, user);
    // Returns a copy, since a reference into the table could be used after the lock is released.
    return address ? *address : std::string();
}

void ProjectData::Cleanup() {
    const std::scoped_lock lock(userEmailMutex);
    // Afterwards the next address read for a user is taken as the first one again.
    userEmailMap.clear();
}

}  // namespace orvane
