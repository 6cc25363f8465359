/*
 * Holds a loaded setup with its projects, and answers which project a path belongs to. In the web
 * server each user has a slot with a lock and a newest context, and `SetUser` binds the calling
 * thread to them; elsewhere one static context serves the process. Path queries go through a table
 * with the roots of each project, which `SetProject` fills, and pick the longest root that holds
 * the path.
 */
#include "orvcore/setup/SetupContext.h"

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// `loading` guards `newest`. It is recursive so that a thread that holds it from `LockUser` can
// still call `SetUser` or `Renew`.
struct WebUserSlot {
    std::recursive_mutex loading;
    std::shared_ptr<SetupContext> newest;
};

// Shares ownership, so the slot and the context live on for this thread even when another one
// renews the context or calls `Cleanup`.
struct Binding {
    std::shared_ptr<WebUserSlot> user;
    std::shared_ptr<SetupContext> context;
};

// Guards only the table of slots. Loading is guarded by each slot's own lock, so one user's load
// does not hold up the others.
std::mutex webUsersMutex;
thread_local Binding binding;

CStrMap<std::shared_ptr<WebUserSlot>>& WebUsers() {
    static CStrMap<std::shared_ptr<WebUserSlot>> slots;
    return slots;
}

std::shared_ptr<WebUserSlot> SlotOf(std::string_view name) {
    const std::scoped_lock lock(webUsersMutex);
    // A new name gets a null entry, which is filled below under the same lock. Otherwise two
    // threads could make two slots for one user.
    std::shared_ptr<WebUserSlot>& slot = WebUsers()[std::string(name)];
    if (!slot) {
        slot = std::make_shared<WebUserSlot>();
        slot->newest = std::make_shared<SetupContext>(name);
    }
    return slot;
}

bool IsBound() {
    return RCSSetup::InvokedFromIis() && binding.user;
}

}  // namespace

SetupContext::SetupContext(std::string_view webUser)
    : webUser_(webUser), rootProject_(std::make_unique<ProjectData>()) {}

SetupContext::~SetupContext() = default;

// In the web server, `SetUser` must have bound the thread before this is called.
SetupContext& SetupContext::Get() {
    if (RCSSetup::InvokedFromIis() && Verify(IsBound())) return *binding.context;
    static SetupContext theContext;
    return theContext;
}

void SetupContext::SetUser(std::string_view name) {
    const std::shared_ptr<WebUserSlot> slot = SlotOf(name);
    const std::scoped_lock lock(slot->loading);
    binding = {slot, slot->newest};
}

std::unique_lock<std::recursive_mutex> SetupContext::LockUser() {
    if (!IsBound()) return {};
    std::unique_lock lock(binding.user->loading);
    // The thread may have waited while another one renewed the context, so it moves on to the
    // newest only once it has the lock.
    binding.context = binding.user->newest;
    return lock;
}

// A bound thread gets a new context, and threads still bound to the old one finish their work with
// it. The static context cannot be swapped, so its projects are retired instead of destroyed, and
// references to them stay valid.
SetupContext& SetupContext::Renew() {
    if (IsBound()) {
        const std::scoped_lock lock(binding.user->loading);
        binding.user->newest = std::make_shared<SetupContext>(binding.context->webUser_);
        binding.context = binding.user->newest;
    } else {
        Get().RetireProjects();
    }
    return Get();
}

// Only the calling thread's binding is dropped. Other threads keep theirs until they are bound
// again or end.
void SetupContext::Cleanup() {
    binding = {};
    const std::scoped_lock lock(webUsersMutex);
    WebUsers().clear();
}

// `setup` must not be null, since the result refers to it.
RCSSetup& SetupContext::SetSetup(std::unique_ptr<RCSSetup> setup) {
    DeleteSetup();
    setup_ = std::move(setup);
    return *setup_;
}

// The rows and the work folder map point to projects without owning them, so they are emptied
// before the projects are destroyed. Retired projects go too.
void SetupContext::DeleteSetup() {
    if (!setup_) return;
    rows_.clear();
    rootRow_ = {};
    work2prj_.clear();
    projects_.clear();
    retired_.clear();
    rootProject_ = std::make_unique<ProjectData>();
    setup_.reset();
}

// The projects are moved out first, because `DeleteSetup` would destroy them, and put back last,
// because it also empties `retired_`. They pile up over repeated calls until `DeleteSetup` is
// called by itself or the context ends.
void SetupContext::RetireProjects() {
    if (!setup_) return;
    std::vector<std::unique_ptr<ProjectData>> retired = std::move(retired_);
    retired.push_back(std::move(rootProject_));
    for (auto& [name, project] : projects_) retired.push_back(std::move(project));
    DeleteSetup();
    for (const auto& project : retired) project->prm.ConnectionChanged();  // Hangs up on FTP servers.
    retired_ = std::move(retired);
}

std::time_t SetupContext::InitProjectsDirFileTime() {
    projectsDirFileTime_ = files::ModifiedTime(ProjectData::ProjectsDirName());
    return projectsDirFileTime_;
}

// Must run before the first `SetProject`, since it empties the rows. The root row has no project:
// it lets a path inside the repository be recognised even where no project holds it.
void SetupContext::SetRootProject(std::string_view repositoryRoot) {
    Verify(rows_.empty());
    rows_.clear();
    rootRow_ = {.project = nullptr, .repRoot = ToBackslashes(repositoryRoot)};
}

// The roots are worked out once, here. After a change to the project's folders, its row has to be
// made anew.
void SetupContext::SetProject(ProjectData& project) {
    rows_.push_back({.project = &project,
                     .repRoot = ToBackslashes(project.RepositoryRoot()),
                     .workRoot = project.WorkRoot(true),
                     .wsWorkRoot = project.WorkstationWorkRoot(),
                     .refRoot = project.prm.refFolder.RefFolder});
}

void SetupContext::SetWork2prjMap(ProjectData& project, std::string_view workFolder) {
    work2prj_[std::string(workFolder)] = &project;
}

// Must run before the project is destroyed, or the rows and the map would keep pointers to it.
void SetupContext::ForgetProject(const ProjectData& project) {
    std::erase_if(rows_, [&](const Row& row) { return row.project == &project; });
    std::erase_if(work2prj_, [&](const auto& entry) { return entry.second == &project; });
}

// With the roots "C:\w" and "C:\w\lib", the path "C:/w/lib/a.c" finds the second. An empty root
// never matches, because a row must beat length 0. Among equally long roots the earliest wins, and
// `first` comes before all rows.
const SetupContext::Row* SetupContext::FindBestPrefix(Column column, std::string_view path, const Row* first) const {
    std::string respelled;
    std::string_view normalised = path;
    // `respelled` owns the text that `normalised` views, so it must live as long. Callers cut the
    // original path at the length of the matched root, so the respelling must not change lengths.
    if (Contains(path, "/")) normalised = respelled = ToBackslashes(path);
    const Row* best = nullptr;
    const auto consider = [&](const Row& row) {
        const std::size_t toBeat = best ? (best->*column).size() : 0;
        if ((row.*column).size() > toBeat && PathStartsWith(normalised, row.*column)) best = &row;
    };
    if (first) consider(*first);
    std::ranges::for_each(rows_, consider);
    return best;
}

// Without `includeSubFolders` a project owns only what lies directly in its root: for "C:\w", the
// path "C:\w\a.c" belongs to it, but "C:\w\sub\a.c" leaves "sub\a.c", which still has a separator,
// and gives the null project.
ProjectData& SetupContext::OwnerOf(const Row* row, Column column, std::string_view path) {
    if (!row || !row->project) return ProjectData::Null();
    std::string_view below = path.substr((row->*column).size());
    if (below.find_first_of("\\/") == 0) below.remove_prefix(1);
    const bool inSubFolder = below.find_first_of("\\/") != std::string_view::npos;
    return inSubFolder && !row->project->prm.includeSubFolders ? ProjectData::Null() : *row->project;
}

ProjectData& SetupContext::GetPrjData(std::string_view path, bool byRepository, std::size_t* matchLength) const {
    const Column column = byRepository ? &Row::repRoot : &Row::wsWorkRoot;
    const Row* row = FindBestPrefix(column, path, &rootRow_);
    // The length is that of the matched root even if the result is the null project, and 0 if no
    // root matched.
    if (matchLength) *matchLength = row ? (row->*column).size() : 0;
    return OwnerOf(row, column, path);
}

ProjectData& SetupContext::GetPrjDataByOrgWorkRoot(std::string_view path) const {
    return OwnerOf(FindBestPrefix(&Row::workRoot, path), &Row::workRoot, path);
}

std::optional<std::string> SetupContext::GetPrjName(std::string_view path, bool byRepository) const {
    const ProjectData& project = GetPrjData(path, byRepository);
    return project.IsNull() ? std::nullopt : std::optional(project.ProjectName());
}

ProjectData* SetupContext::GetPrjByWork(std::string_view workFolder) const {
    ProjectData* const* project = Lookup(work2prj_, workFolder);
    return project ? *project : nullptr;
}

// For a path that only the root row holds, there is a result, but its work root is empty.
std::optional<SetupContext::RootMatch> SetupContext::GetWorkPath(std::string_view repositoryPath) const {
    const Row* row = FindBestPrefix(&Row::repRoot, repositoryPath, &rootRow_);
    if (!row) return std::nullopt;
    return RootMatch{row->wsWorkRoot, row->repRoot.size()};
}

bool SetupContext::ValidRcsPath(std::string_view path) const {
    return GetWorkPath(path).has_value();
}

// The bare repository root does not count: for "D:\rep" the lengths are equal and the answer is
// false, while "D:\rep\x" is longer and gives true. A project's own root counts, provided it has a
// work root.
bool SetupContext::HoldsArchives(std::string_view repositoryFolder) const {
    const Row* row = FindBestPrefix(&Row::repRoot, repositoryFolder, &rootRow_);
    return row && (!row->wsWorkRoot.empty() || repositoryFolder.size() > row->repRoot.size());
}

std::optional<SetupContext::RootMatch> SetupContext::StaticGetRcsPath(std::string_view workPath) const {
    const Row* row = FindBestPrefix(&Row::wsWorkRoot, workPath);
    if (!row) return std::nullopt;
    return RootMatch{row->repRoot, row->wsWorkRoot.size()};
}

SetupContext::RootMatch SetupContext::GetRcsPath(std::string_view workPath) const {
    return StaticGetRcsPath(workPath).value_or(RootMatch{setup_ ? setup_->repositoryRoot : "", 0});
}

// With "R:\ref" as reference folder and "C:\w" as work root, "R:\ref\a.c" becomes "C:\w\a.c". The
// reference folder itself has nothing below it and gives no result.
std::optional<std::string> SetupContext::ShadowPathToWorkPath(std::string_view path) const {
    const Row* row = FindBestPrefix(&Row::refRoot, path);
    if (!row) return std::nullopt;
    const std::string_view below = path.substr(row->refRoot.size());
    if (below.find_first_of("\\/") != 0) return std::nullopt;
    return Concat(row->wsWorkRoot, below);
}

// An existing project gives its own parameters and administrator, and `repPath` is left alone.
// Otherwise the parameters are those for a new project at `workPath`, taken from the project that
// holds the folder, or from the root project if there is none.
void SetupContext::GetPrjPrm(std::string_view name, std::string_view workPath, ProjectPrm& prm, std::string& admin,
                             std::string& repPath) {
    if (const ProjectData& existing = ProjectData::GetProject(name); !existing.IsNull()) {
        admin = existing.GetAdmin();
        prm = existing.prm;
        return;
    }

    std::size_t rootLength = 0;
    const ProjectData& parent = GetPrjData(workPath, false, &rootLength);
    prm = parent.IsNull() ? RootProject().prm : parent.prm;
    if (prm.IsCvsRepository()) {
        prm.cvs.SetModule(CvsUtils::GetPathTail(workPath, parent.prm.cvs.GetModule()));
    } else if (!parent.IsNull() && prm.IsRawRcsRepository() && !parent.IsCentralRepProject()) {
        // The new archives go to the same place below the parent's root: with "C:\w\a" kept in
        // "D:\rep\a", the work path "C:\w\a\b" is cut after 6 characters and gives "D:\rep\a\b".
        repPath = Concat(parent.RepositoryRoot(), workPath.substr(rootLength));
    }

    admin = RCSSetup::TheSetup().currentUser;
    // Rights are not inherited. The copied groups go first and the administrator is added last, or
    // the removal would take the administrator away as well.
    prm.RemoveAllGroups();
    prm.CreateDefaultGroups();
    prm.AddUser(UserGroup::Admin, admin);
    prm.SetNoneLocallyChanged();
}

}  // namespace orvane
