#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/MilestoneData.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/projects/UserGroup.h"
#include "orvcore/util/CStrMap.h"
#include "orvcore/util/FlagField.h"
#include "orvcore/util/ValidityWord.h"

namespace orvane {

class CArchive;
class LsFileCache;
class RegKey;
class XmlElement;
struct ItemTree;
struct Message;

/// A named set of documents: where its archives live, where they are edited, and who may do what with them.
///
/// A *central* project stores only its work root, in repository form, and its archives mirror that folder below the
/// central repository. An *alternate* project stores both roots. Projects form a tree without stored links: a
/// project's *master* is the nearest one whose root contains its own, and at the top stands `MasterPrj()`.
///
/// Loading the setup reads each project's definition file. Its data files are read when it is first used, which
/// *activates* it. The static members work on the calling thread's `SetupContext`, which owns the projects: a
/// reference to one lasts until it is removed or the setup is reloaded.
///
/// An empty `user` is the current user. An empty `branch` is the trunk, unless a member says otherwise.
class ProjectData {
public:
    /// The files that a save writes.
    enum class SaveOptions { Definition, Parameters, Groups, Milestones, States };
    using SaveOptionsMask = FlagField<SaveOptions>;
    static constexpr SaveOptionsMask SaveAllOptions = SaveOptionsMask::All();
    /// Stands for the parts marked by `SetChanged`.
    static constexpr SaveOptionsMask CalcSaveOptions{};

    /// The options, groups, workflow states and connection. Complete once the project is activated.
    ProjectPrm prm;

    ProjectData() = default;
    ProjectData(const ProjectData&) = delete;
    ProjectData& operator=(const ProjectData&) = delete;

    // ---- Identity (ProjectData.cpp)

    /// The root of the project tree, whose parameters every project inherits. Each context has its own.
    static ProjectData& MasterPrj();
    /// What a failed lookup returns. It cannot be activated or saved, and grants no rights.
    static ProjectData& Null();
    bool IsNull() const;
    bool IsMasterPrj() const;
    static constexpr std::uint32_t ValidSignVal = 0x11335577;
    /// False for the null project, for a pointer to no live project, for one without a name other than the root, and
    /// for invalid parameters. Traces an assertion for a dead object.
    bool IsValid() const;

    const std::string& ProjectName() const { return projectName_; }
    std::time_t CreateTime() const { return createTime_; }
    /// The archive version that the definition was read with; 0 for one that was never read.
    std::uint32_t ArcVersion() const { return arcVersion_; }
    bool IsCentralRepProject() const { return workRoot_.empty(); }
    /// An Internet project that exists only as a line of its server's hierarchy.
    bool IsAutomaticProject() const;

    static std::string_view GetAllDocsName();
    static bool IsAllDocsName(std::string_view name);
    /// `name`, or the root project's for an empty one.
    static std::string_view SearchableName(std::string_view name);

    /// This user's settings for the project.
    RegKey GetRegistry() const;
    std::string GetRegKeyName() const;
    static std::string GetRegKeyName(std::string_view name);

    // ---- Roots (ProjectData.cpp)

    struct Roots {
        std::string repository;
        std::string work;
    };

    /// The folder of the archives. "%USERNAME%" reads "USERNAME" here, so that all users share one.
    std::string RepositoryRoot() const;
    /// The work root that all users share, with "%USERNAME%" as stored or as the log-on name.
    std::string WorkRoot(bool expandUser) const;
    /// False for a central project whose archives were given a folder of the repository, rather than one named after a
    /// work folder: its shared work root then names no folder, and each user has a work folder of his own.
    bool HasSharedWorkRoot() const;
    /// This user's folder for a branch, else the shared work root. An empty `branch` is the current one.
    std::string WorkstationWorkRoot(std::string_view branch = {}) const;
    /// `RepositoryRoot` and `WorkstationWorkRoot`; with `dropCache`, the latter as the registry has it now.
    Roots GetRoot(bool dropCache = false) const;
    static std::optional<Roots> GetProjectRoot(std::string_view name, bool dropCache = false);
    std::string DisplayRepositoryRoot() const;
    std::string DisplayWorkRoot() const;

    /// `X:\dir` as `\X\dir` and `\\server\share` as `\server\share`, and back.
    static std::string AbsoluteToRepository(std::string_view path);
    static std::string RepositoryToAbsolute(std::string_view path);

    // ---- What the kind of repository decides (ProjectData.cpp)

    WorkingMode GetWorkingMode(bool isBinary) const;
    std::string InitialRevNum() const;
    bool IsWorkflowEnabled() const;
    /// The workflow range of a branch; the null range for an unknown one. An empty `branch` is the current one.
    const WorkflowData& GetWorkflowData(std::string_view branch = {}) const;
    /// The listing cache that this project shares with its masters.
    LsFileCache& GetFileCache();
    /// Reports each file of a SourceSafe project, but for those in the direct sub-projects named in `exclusions`.
    bool SSListFiles(const std::function<void(std::string_view item)>& report,
                     const CStrMap<int>* exclusions = nullptr);
    /// A Team Foundation project lists nothing.
    bool TfsListFiles(const std::function<void(std::string_view item)>& report,
                      const CStrMap<int>* exclusions = nullptr);
    static bool IsOpenSourceRepository(std::string_view cvsRoot);
    bool IsOpenSourcePrj() const;

    // ---- Lookup and the tree (ProjectLookup.cpp)

    /// `Null()` for an unknown name. `reload` takes in what others saved since; `activate` reads the data files.
    static ProjectData& GetProject(std::string_view name, bool reload = false, bool activate = true);
    static bool ProjectExists(std::string_view name);
    /// The name of the project, other than `exclude`, with that repository root or shared work root.
    static std::optional<std::string> GetProjectByRoot(std::string_view root, std::string_view exclude = {});
    static std::optional<std::string> GetProjectByWork(std::string_view work, std::string_view exclude = {});

    struct WorkRootMatch {
        ProjectData& project;
        int length;  ///< Of the folder that matched; -1 when none did, and `project` is then `MasterPrj()`.
    };
    /// The project with the longest work folder, of the trunk or a branch, that holds `path`.
    static WorkRootMatch LookupByWorkRoot(std::string_view path);

    struct Summary {
        std::string repositoryRoot;
        std::string workRoot;
        std::string localWorkDir;  ///< Ends in " *" when it is derived from a master's.
        std::string admin;
    };
    static std::optional<Summary> GetProjectData(std::string_view name);

    /// The root project is its own master.
    ProjectData& GetMasterProject() const;
    std::string GetMasterProjectName() const;
    /// Whether `other` lies under this project. A project lies under itself unless `strict` is set.
    bool IsSubProject(const ProjectData& other, bool strict = false, bool withComponents = false) const;
    static bool HaveSameStates(ProjectData& a, ProjectData& b);
    /// Offers to switch each sub-project that is on another branch to this project's.
    bool CheckChildBranch();

    // ---- Lists (ProjectLists.cpp, ProjectHierarchy.cpp)
    // An empty `root` means all projects; a root counts among its own sub-projects. Web users see no network projects.
    // Members without a `withPermission` hide what the user may not read when `hideProjects` says so.

    static int GetProjectNum(std::string_view root = {}, bool directOnly = false, bool withPermission = false);
    static std::vector<std::string> GetProjectNames(std::string_view root = {}, bool directOnly = false,
                                                    bool sort = true, bool withPermission = false);
    static bool HasSubProjects(std::string_view name, bool withPermission);
    /// The readable project that follows `after` in order of name; empty at the end.
    static std::string EnumProject(std::string_view root, std::string_view after);
    /// Writes the numbered hierarchy below `root`, in its full or its short form.
    static bool GetProjectList(std::string_view root, std::string_view path, bool full);
    /// Writes a line "name|master" for each project below `root`.
    static bool GetProjectList(std::string_view root, std::string_view path);
    /// Adds the projects that the server of this Internet project lists below it.
    bool LoadSubProjects();

    /// Fills the tree from a file of "name|parent" lines.
    static void InitProjectMenuRep(ItemTree& tree, std::string_view listFile, std::string_view rootName = {});
    /// Fills the tree with the repositories, and each one's projects below it.
    static void InitProjectExplorer(ItemTree& tree);
    static void InitProjectMenu(ItemTree& tree, std::string_view selected, std::string_view root = {},
                                std::string_view prefix = {});
    /// True when the user chose another project, which is then in `name`.
    static bool SelectProject(std::string& name, std::string_view root = {}, std::string_view message = {},
                              bool disableCancel = false);

    // ---- Rights (ProjectRights.cpp)

    /// Activates the project. A named user whom the setup does not know has no rights.
    UserGroup::Permissions GetPermissions(std::string_view user = {});
    /// What the groups of this project and of its masters grant, as they stand.
    UserGroup::Permissions GetPermissions(std::string_view user, bool everyone, bool inheritedOnly);
    bool HasPermission(UserGroup::GroupPermissions right, std::string_view user = {});
    /// Tells the user when the answer is no.
    bool MayRead(std::string_view user = {});
    /// The user has Read and no other right.
    bool IsReadOnly(std::string_view user = {});
    /// `ownAdmin` tells whether it is this project, rather than the repository, that makes `user` an administrator.
    bool MayAdmin(std::string_view user, bool& ownAdmin);
    bool MayEditDefinitions();
    bool IamAdmin() const;
    /// The first administrator, or a text that says why there is none.
    std::string GetAdmin() const;
    bool InheritPermissionsFromMaster() const;
    /// `state` is an abbreviation.
    bool PermitUserStateAction(std::string_view state, UserGroup::GroupStateActions action);

    struct SetStateVerdict {
        bool enabled;  ///< The project has a workflow at all.
        bool denied;
    };
    /// Whether the user may put a document into a state by hand.
    SetStateVerdict PermitSetStateAction(std::string_view state, bool isAbbreviation);
    std::string GetProjectAccessError(std::string_view user = {}) const;

    enum class AccessMode { None, ReadOnly, ReadWrite };
    /// What the web component may offer the current user. `message` is set when the project itself is the obstacle.
    AccessMode GetPrjAccessMode(std::string& message);
    /// The project whose groups say who is notified, or `Null()`.
    ProjectData& GetInheritNotificationPrj();

    /// The addresses found in the projects' group files; the first one read for a user holds until `Cleanup`.
    static void RememberUserEmail(std::string_view user, std::string_view address);
    static std::string UserEmail(std::string_view user);
    static void Cleanup();

    // ---- Milestones and branches (ProjectMilestones.cpp, ProjectBranches.cpp)
    // Members that save return the result of saving.

    static std::string_view GetTrunkName();
    static bool IsTrunk(std::string_view branch);

    CStrMap<MilestoneData>& GetMilestoneMap(bool reload = false);
    /// With `bySymName`, `name` is a branch's symbolic name.
    std::optional<MilestoneData> GetMilestone(std::string_view name, bool bySymName = false) const;
    std::time_t GetMilestoneTime(std::string_view name, bool bySymName = false) const;
    bool MilestoneExists(std::string_view name) const;
    bool AnyBranchDefined() const;
    /// Both make this project the record's owner, and replace a record of that name.
    bool AddMilestone(MilestoneData milestone, bool save = true);
    bool EditMilestone(MilestoneData milestone, bool save = true);
    bool UpdateMilestone(const MilestoneData& milestone, bool save, bool onlyIfNew);
    bool DeleteMilestone(std::string_view name);
    bool RenameMilestone(std::string_view oldName, std::string_view newName);
    /// Unless `thisProjectOnly`, also in the sub-projects and components.
    bool SetMilestoneLastMergeTime(std::string_view name, std::time_t time, bool thisProjectOnly);
    std::time_t GetMilestoneLastMergeTime(std::string_view name, bool bySymName = false);
    std::string GetMilestoneName(std::string_view symName) const;
    std::string GetMilestoneSymName(std::string_view name) const;
    /// The branch on which a record was defined; empty for the trunk.
    std::string GetMilestoneParent(std::string_view name, bool bySymName = false) const;
    /// The line that a branch left, the trunk included; empty when there is no such branch.
    std::string GetTrunk(std::string_view branch) const;

    /// The trunk's name when the user is on no branch.
    std::string GetCurrentBranch() const;
    /// For this project alone, and without asking whether the branch exists.
    bool SetCurrentBranch(std::string_view branch);
    /// Switches a project with its sub-projects and components to an existing branch.
    static bool SetBranch(std::string_view project, std::string_view branch);
    /// Empty on the trunk.
    std::string GetCurrentBranchSymName() const;
    /// The symbolic name of the branch in whose folder `path` lies: empty for the trunk, nothing when none applies.
    std::optional<std::string> GetBranchSymName(std::string_view path);

    void InitMilestoneMenu(ItemTree& tree, std::string_view selected);
    /// An empty `selected` becomes the current branch.
    void InitBranchMenu(ItemTree& tree, std::string& selected);
    static void InitBranchMenu(std::string_view project, ItemTree& tree, std::string& selected);
    /// True when the user chose another branch, which is then in `branch`.
    bool SelectBranch(std::string& branch);
    static bool SelectBranch(std::string_view project, std::string& branch);

    // ---- This user's work folders (ProjectWorkFolders.cpp)
    // An empty folder means that the user has none of their own.

    /// Refuses, with a message, a folder that `ValidWorkRoot` refuses.
    static bool SetProjectLocalWorkDir(std::string_view project, std::string_view branch, std::string_view folder);
    bool SetProjectLocalWorkDir(std::string_view branch, std::string_view folder);
    /// What is stored for this very project.
    std::string GetProjectLocalWorkDir(std::string_view branch, bool fallBackToTrunk) const;
    /// What is stored, else the matching place below a master's folder, which `markDerived` marks with " *".
    std::string GetLocalWorkDir(std::string_view branch = {}, bool markDerived = false) const;
    std::string GetBranchLocalWorkDir(std::string_view branch) const;
    /// An empty `other` is the current branch.
    bool IsSameBranchWorkDir(std::string_view branch, std::string_view other = {}) const;
    /// False when the branch shares its folder with the trunk or another branch.
    bool IsUniqueWorkDir(std::string_view branch) const;

    // ---- Activation (ProjectActivation.cpp)

    bool ProjectIsOnline() const { return isOnline_; }
    /// The last attempt to activate the project failed. The next use tries again.
    bool ProjectUnavilable() const { return isUnavailable_; }
    /// Reaches the repository, and fetches the data files from a remote one. Tells the user when it cannot.
    bool CheckProjectAccess();
    /// Reads the project's own data files, without what it inherits.
    bool ReadPrmData();
    bool ReInitProjectPrm();
    /// Activates an Internet project, which brings in its sub-projects. False for any other, or an activated one.
    bool LoadRemoteSubProjects();
    /// Makes the next reload read the files, changed or not.
    void MarkProjectUpdated() { loadTime_ = 0; }

    /// The sheet of this user's settings. It may reload the setup, and so destroy this project.
    bool WorkstationProperties();
    /// The sheet of the master parameters. True when the user confirmed it and the setup was saved. It reloads.
    static bool EditMasterParams();

    // ---- The project's files (ProjectDataFiles.cpp)

    static constexpr std::string_view ParametersFileName = "prjprm.stp";
    static constexpr std::string_view GroupsFileName = "UsgData.stp";
    static constexpr std::string_view MilestonesFileName = "MstData.stp";
    static constexpr std::string_view StatesFileName = "StateLst.stp";

    void SetChanged(SaveOptionsMask options) { pendingSave_ |= options; }
    /// Writes the chosen data files and tells other processes. False when any could not be written or published.
    bool WritePrmData(SaveOptionsMask options);
    /// The folder of the data files on this workstation, or the file `name` in it.
    std::string GetXmlDataPath(std::string_view name = {}) const;
    /// The same, once an FTP project's file has been fetched; nothing when that fails.
    std::optional<std::string> GetXmlDataFile(std::string_view name);
    /// Replaces a data file, keeps the previous one as "cpb", and publishes it to a remote repository.
    bool PutXmlDataFile(XmlElement document, std::string_view name);
    static bool GetFtpFile(ProjectData& project, std::string_view name, std::string_view localPath);
    static bool SetFtpFile(ProjectData& project, std::string_view name, std::string_view localPath);
    /// For the web server: the path of a bundle of the data files and the user's rights, made below `rootFolder`.
    std::string GetStpFilesInOneFile(std::string_view rootFolder);

    /// This user's data folder for the project.
    std::string GetLocalPath() const;
    static std::string GetLocalPath(std::string_view name);
    /// Where this user's parameters are kept, and the shared ones of a local project. Neither need exist.
    std::string GetLocalPrmFile() const;
    std::string GetGlobalPrmFile() const;

    /// The list of the project's documents, whose content is the programs' own. Empty for an unknown project.
    std::string GetProjectFileName() const;
    static std::string GetProjectFileName(std::string_view name);
    /// Moves `source` into that list's place.
    bool SaveProjectFile(std::string_view source);
    static bool SaveProjectFile(std::string_view name, std::string_view source);
    static std::time_t GetProjectFileTime(std::string_view name);
    static void RemoveProjectFile(std::string_view name);

    // ---- Checks for a new or changed definition (ProjectValidation.cpp)
    // Each tells the user what is wrong, unless it says otherwise. `exclude` names the project that is being defined.

    static bool ReservedName(std::string_view name);
    static bool ValidNewName(std::string_view name);
    /// A folder that does not exist yet is made if `create` is set and `quiet` is not, else needs `allowMissing`.
    static bool ValidWorkRoot(std::string_view exclude, std::string_view path, bool allowMissing, bool create,
                              bool quiet);
    /// For a folder on a web user's machine. Shows nothing.
    static bool ValidWorkRootServer(std::string_view exclude, std::string_view path, std::string& error);
    /// Without `isFolder` the root is a remote address, which only has to be unused.
    static bool ValidAltRepRoot(std::string_view exclude, std::string_view path, bool isFolder, std::string& error);
    static bool ValidRepRoot(std::string_view exclude, std::string_view path, std::string& error);
    /// `path`, or the first numbered variant of it that is acceptable as a work root. Shows nothing.
    static std::string GetNewWorkRoot(std::string_view exclude, std::string_view path);
    static bool SuggestUseSharedWorkFolder(std::string_view path, bool forbid);

    // ---- Changing the set of projects (ProjectEditing.cpp, ProjectRescan.cpp)
    // Reload the setup afterwards, so that paths find their new owners.

    /// Each defines a project, or changes the definition of that name. A null `prm` stands for the master parameters.
    /// Data files that the repository already holds at a new root are kept.
    /// `root` is a work root, or without `rootIsWorkRoot` a folder of the central repository.
    static bool AddSubProject(std::string_view name, std::string_view root, std::string_view admin,
                              const ProjectPrm* prm, SaveOptionsMask save, bool rootIsWorkRoot, bool onServer,
                              std::string& message);
    static bool AddAltProject(std::string_view name, std::string_view repRoot, std::string_view workRoot,
                              std::string_view admin, const ProjectPrm* prm, SaveOptionsMask save, bool checkWorkRoot);
    /// Whether the repository already holds a project's parameters at that root.
    static bool ConnectToExistingPrj(std::string_view name, std::string_view repRoot, ProjectPrm& prm, bool central);
    /// Moves the definition to the "Removed" folder. Archives and data files stay.
    static bool RemoveProject(std::string_view name);
    static bool RenameProject(std::string_view oldName, std::string_view newName);
    /// Whether each of the project's roots leads back to it.
    static bool ValidateProject(std::string_view name);

    /// Asks, restores lost and (on request) removed definitions, and reloads the setup from a scan of the folder.
    static void ScanProjects();
    static void RestoreBackupPrj();
    static void RestoreDeletedPrjs();

    // ---- The set of projects, as the setup loads and saves it (ProjectStore.cpp)

    /// The central repository, which also holds the definition files and their index.
    static void SetRepositoryBase(std::string_view folder);
    static std::string RepositoryBase();
    static std::string ProjectsDirName();
    /// Names the root project and reads the user's options for the store.
    static void InitMasterProject();
    /// Loads every definition into the calling context.
    static void InitProjectsPrm();
    /// Turns the projects of a binary setup file into definition files, unless there are some already.
    static void SerializeProjects(CArchive& archive);
    /// Whether the set of projects, or a work folder, changed since it was loaded. `report` shows the latter.
    static bool ProjectSetupChanged(bool report);
    /// Activates and visits every project under `root`, or all when it names none. True when every visit was.
    static bool DoForAllProjects(const std::function<bool(ProjectData&)>& visit, std::string_view root = {});
    /// Carries the projects over to `newRoot`, which is already the repository base. False when one was not saved.
    static bool SaveProjects(std::string_view newRoot, std::string_view oldRoot);

private:
    ValidityWord<ValidSignVal> validity_;

    // ProjectStore.cpp
    /// The user's option "SaveCurrentBranchOnReg": the current branch is kept in the registry, not in the definition.
    static bool SaveCurrentBranchOnReg();
    static bool IssuePrjAccessErrorMessages();

    // ProjectLookup.cpp, ProjectWorkFolders.cpp, ProjectData.cpp, ProjectStore.cpp
    static ProjectData* GetProjectPtr(std::string_view name, bool reload, bool activate);
    /// A snapshot: activating an Internet project adds to the table.
    static std::vector<ProjectData*> AllProjects();
    bool IsComponentProject(const ProjectData& other) const;
    /// The projects of which this one is a component.
    std::vector<ProjectData*> Containers() const;
    static void ForgetMasters();
    /// The masters from the nearest one up, without the root project.
    std::vector<ProjectData*> MasterChain() const;
    /// What this project's work root adds to that of `master`.
    std::string WorkRootBelow(const ProjectData& master) const;
    std::string CalcWorkstationWorkRoot(std::string_view branch) const;
    /// `WorkstationWorkRoot` of the current branch, of a project that is neither null nor the root.
    const std::string& CurrentWorkstationWorkRoot() const;
    void UpdateLookupTabels();

    // ProjectActivation.cpp, ProjectRights.cpp, ProjectMilestones.cpp
    bool InitProjectPrm();
    bool CheckLocalAccess() const;
    void KeepOwnMilestones();
    void InitPermissions(const ProjectData& master);
    void InitUserStatePermissions();
    Message AccessDenied(std::string_view user) const;
    void InitComponentsPrm();
    void CopyMilestones(const ProjectData& from, bool relocate);
    std::time_t LatestFileTime() const;
    std::time_t ProjectModificationTime() const;
    bool ProjectUpdated() const;
    /// True when the files had changed and were read again.
    bool ReloadProject();
    void ReloadMastersAndContainers();

    // ProjectDefinition.cpp, ProjectLegacy.cpp, ProjectDataFiles.cpp
    bool LoadProjectXml(std::string_view path);
    bool DoLoadProjectXml(std::string_view path);
    bool LoadProject(std::string_view path);
    void ReadLegacyDefinition(CArchive& archive, std::string_view path);
    void ReadDefinition(const XmlElement& document);
    /// Takes the name found in the file `path`, made fit to be one.
    void SetStoredName(std::string_view name, std::string_view path);
    XmlElement DefinitionDocument() const;
    bool Save(SaveOptionsMask options, bool force = false);
    bool SaveProjectXml(SaveOptionsMask options);
    static bool HasDataFiles(SaveOptionsMask options);
    bool WriteDefinition();
    bool CalcFileName();
    void TouchDefinition() const;

    // ProjectMilestones.cpp, ProjectBranches.cpp
    /// Visits this project, its sub-projects and its components. True when every visit was.
    bool ForEachInFamily(const std::function<bool(ProjectData&)>& visit);
    bool StoreBranchInRegistry(const std::string& branch);
    bool StoreBranchInDefinition(const std::string& branch);

    // ProjectStore.cpp, ProjectRelocation.cpp
    static void LoadProjects();
    static bool InitProjectsFromDir();
    static bool InitProject(std::string_view path);
    static void UpgradeOldProjects(CArchive& archive);
    static std::vector<std::string> DefinitionsToIndex();
    static void PrjSetChanged(bool quiet);
    void InitProjectSetup();
    bool SaveInNewRoot();

    // ProjectEditing.cpp, ProjectRescan.cpp, ProjectStore.cpp
    static bool AddProject(std::string_view name, std::string_view repRoot, std::string_view workRoot,
                           std::string_view admin, const ProjectPrm* prm, SaveOptionsMask save, bool quiet,
                           std::string& message);
    static ProjectData* CreateProject(std::string_view name, std::string_view repRoot, std::string_view workRoot,
                                      std::string& message);
    bool SaveNewProject(SaveOptionsMask save);
    bool Redefine(std::string_view repRoot, std::string_view workRoot, const ProjectPrm& wanted, SaveOptionsMask save);
    void SetNameAndOwnership(const std::string& name);
    /// Destroys the project, and every reference to it that the context and the other projects hold.
    static void DropProject(ProjectData& project);
    bool RestoreDefinition();

    // ProjectLists.cpp, ProjectHierarchy.cpp
    static bool HidesUnreadableProjects();
    /// The projects under `root`, itself left out, that are not hidden; all of them for an unknown `root`.
    static std::vector<ProjectData*> ShownBelow(std::string_view root);
    void ListSubProjects(std::string_view numberPrefix, bool full, std::string& text) const;
    bool ParseHierarchyFile(std::string_view path);
    void AddAutomaticProject(std::string_view module, std::string_view workRoot);

    std::string projectName_;
    std::string projectFile_;  ///< Empty until the definition is first saved.
    std::string repRoot_;
    std::string workRoot_;
    std::uint32_t arcVersion_ = 0;
    std::time_t createTime_ = 0;
    CStrMap<MilestoneData> milestones_;
    CStrMap<std::string> userBranches_;

    bool isOnline_ = false;
    bool isUnavailable_ = false;
    std::time_t loadTime_ = 0;  ///< `ProjectModificationTime` as of the last read or write.
    SaveOptionsMask pendingSave_;
    UserGroup::Permissions permissions_;                     ///< The current user's.
    CStrMap<UserGroup::StateActions> userStatePermissions_;  ///< The current user's, by state abbreviation.

    // Caches, filled on first use.
    mutable std::string currentBranch_;
    mutable std::string workstationWorkRoot_;
    mutable ProjectData* masterProject_ = nullptr;
};

using SaveOptionsMask = ProjectData::SaveOptionsMask;

}  // namespace orvane
