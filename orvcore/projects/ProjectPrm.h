#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "orvcore/projects/CvsUtils.h"
#include "orvcore/projects/MilestoneData.h"
#include "orvcore/projects/ProjectOptions.h"
#include "orvcore/projects/RefFolderPrm.h"
#include "orvcore/projects/RemoteFolderParams.h"
#include "orvcore/projects/StateInfo.h"
#include "orvcore/projects/UserGroup.h"
#include "orvcore/util/CStrMap.h"
#include "orvcore/util/FlagField.h"
#include "orvcore/util/ValidityWord.h"

namespace orvane {

class CArchive;
class FtpConnection;
class LsFileCache;
class ProjectData;

// The values of these enumerations are stored.

/// Where a project's archives are kept.
enum class RepositoryImplementation {
    LocalRcs = 0,
    Cvs = 1,
    SourceSafe = 2,  ///< Read-only, for imports.
    Ftp = 3,
    Internet = 4,
    TeamFoundation = 5,  ///< For imports; it has no back-end.
};

/// What happens to a work file once it is archived.
enum class WorkFileHandling { ReadOnlyCopy = 0, Removed = 1, ShadowLink = 2 };

enum class ComponentType { Project = 0, Folder = 1, File = 2 };

/// How the comparison attached to a notification is laid out.
enum class ComparisonMode { Diff = 0, Friendly = 1 };

/// The part of a project's parameters that is plain data, and is copied as such.
struct ProjectSettings : ProjectOptions {
    /// The `diffWrap` that shows the whole file.
    static constexpr int ShowAllLines = -1;

    std::string description;
    CStrMap<ComponentType> components;
    CvsUtils cvs;
    RemoteFolderParams remote;
    RefFolderPrm refFolder;
    WorkFileHandling WorkFileMethod = WorkFileHandling::ReadOnlyCopy;

    CStrMap<UserGroup> groups;
    bool inheritPermissions = true;  ///< Rights in the master projects add to those given here.
    std::string siteSignature;       ///< Of the repository that last wrote the groups.

    StateInfo states;
    WorkflowData workflow;

    UserGroup::Notifications projLog;  ///< The actions that go into the event log.
    ComparisonMode diffMode = ComparisonMode::Friendly;
    int diffWrap = ShowAllLines;  ///< Unchanged lines shown around each change.
    bool inheritNotification = true;

    // Computed by ProjectPrm::InitGroupMap.
    bool ownNotify = false;      ///< A group of this project wants mail.
    bool ownAttachDiff = false;  ///< A group of this project wants comparisons attached.
    bool notify = false;         ///< The same, here or in a master project.
    bool attachDiff = false;
};

/// The parameters of one project: its settings, which of them it sets itself, and the way to its repository.
///
/// Property pages edit a copy and assign it back. A copy gets a new, empty listing cache and its own FTP client; it
/// takes over neither `netUsername` nor the components of the master parameters.
class ProjectPrm : public ProjectSettings {
public:
    using Permissions = UserGroup::Permissions;
    using Notifications = UserGroup::Notifications;

    /// What files call UserGroup::Admin and UserGroup::All.
    static constexpr std::string_view AdministratorsDbaseName = UserGroup::Admin;
    static constexpr std::string_view EveryoneDbaseName = UserGroup::All;
    /// The user's choice, for the programs: conflicts are resolved in a dialog.
    static inline std::atomic<bool> useConfFileResolveDlg = true;

    /// The account under which this user reaches a shared work folder.
    std::string netUsername;

    ProjectPrm();
    ProjectPrm(const ProjectPrm& other);
    ProjectPrm& operator=(const ProjectPrm& other);
    ~ProjectPrm();

    static constexpr std::uint32_t ValidSignVal = 0x12435687;
    /// False for a pointer to no live parameters, and when the listing cache belongs to other parameters. Unless told
    /// to skip that, also traces an assertion when there are groups but none of administrators with every right.
    bool IsValid(bool skipGroupCheck = false) const;
    /// These are the parameters of the root project, from which all others inherit.
    bool IsMasterPrm() const;
    /// Who the user is to this project's repository: the CVS or Internet login, else the setup's current user.
    std::string CurrentUserName() const;
    /// `workingMode`, tightened for a binary file as `exBinaryLock` asks.
    WorkingMode GetWorkingMode(bool isBinary) const;
    bool HasComponents() const { return !components.empty(); }
    WorkflowData& GetWorkflowData() { return workflow; }

    // Inheritance. An option that is "locally changed" is the project's own: it is stored, and not inherited.

    bool IsPrmLocallyChanged(Fields field) const { return locallyChanged_.Has(field); }
    void SetPrmLocallyChanged(Fields field) { locallyChanged_.Set(field); }
    void ClearPrmLocallyChanged(Fields field) { locallyChanged_.Clear(field); }
    void SetAllLocallyChanged() { locallyChanged_ = FlagField<Fields>::All(); }
    void SetNoneLocallyChanged() { locallyChanged_ = {}; }
    std::uint32_t GetLocalPrmMask() const { return locallyChanged_.Bits(); }
    void SetLocalPrmMask(std::uint32_t mask) { locallyChanged_ = FlagField<Fields>::FromBits(mask); }
    /// Takes from `master` each option, the workflow range and the states, unless they are the project's own.
    /// The listing cache follows the resulting time-out.
    void CopyInheritedFields(const ProjectPrm& master);
    /// Gives a new network project the values that suit a slow link, except where it has chosen its own.
    /// False, with nothing changed, for any other project.
    bool InitNetworkProject();

    // The repository

    RepositoryImplementation GetRepositoryImplementation() const { return kind_; }
    /// A change of kind replaces the listing cache.
    void SetRepositoryImplementation(RepositoryImplementation kind);
    /// To be called when `remote` has changed: an FTP project's client takes its host and login only when it is made.
    void ConnectionChanged();
    bool IsRawRcsRepository() const { return kind_ == RepositoryImplementation::LocalRcs; }
    bool IsCvsRepository() const { return kind_ == RepositoryImplementation::Cvs; }
    bool IsVssRepository() const { return kind_ == RepositoryImplementation::SourceSafe; }
    bool IsFtpRepository() const { return kind_ == RepositoryImplementation::Ftp; }
    bool IsIisRepository() const { return kind_ == RepositoryImplementation::Internet; }
    bool IsNetworkProject() const { return IsCvsRepository() || IsFtpRepository() || IsIisRepository(); }
    /// The web server can serve the project.
    bool SupportedByLunder() const { return !IsNetworkProject(); }
    bool AdminSupported() const { return !IsCvsRepository() || cvs.AdminSupported(); }
    /// Both live until the kind or the connection changes, or the parameters are assigned to.
    LsFileCache& GetFileCachePrm() const { return *fileCache_; }
    /// Only an FTP project has a client; that of any other reaches no server.
    FtpConnection& GetFtpClient() const;

    // The parameter file. Everybody reads a shared copy; a `local` one holds a user's overrides on a workstation.

    /// Reads both copies, then applies what the environment dictates: a single-user repository, a web user, a
    /// read-only server. A copy that is missing or unreadable leaves the options as they are.
    void ReadPrmParams(ProjectData& project);
    /// Reads the shared copy alone. False when there may be one and it cannot be read.
    bool ReadSharedCopy(ProjectData& project);
    /// Returns to the options that everybody shares, so that saving these does not hand out this user's own.
    void DropUserOptions(ProjectData& project);
    /// Internet and Team Foundation projects have no shared copy to write; that is no failure.
    bool WritePrmParams(bool local, ProjectData& project);
    /// Deletes the copy together with its backup.
    void DeletePrmParams(bool local, ProjectData& project);
    /// Each option found in the file becomes the project's own. False when the file cannot be read.
    bool LoadXmlPrm(ProjectData& project, std::string_view path, bool local);
    bool SaveXmlPrm(std::string_view path, std::string_view projectName) const;

    // Groups. Naming a group that does not exist changes nothing, and gives false or nothing.

    /// Adds "Administrators" and "Everyone" where missing. "Everyone" gets the rights it has in the master parameters.
    void CreateDefaultGroups();
    /// The same; the setup's administrators, or else the current user, become members of "Administrators".
    void InitDefaultGroups();
    /// The new group may do `actions` in every state. False when the name is taken.
    bool AddGroup(std::string_view group, Permissions permissions, UserGroup::StateActions actions);
    bool RemoveGroup(std::string_view group);
    void RemoveAllGroups() { groups.clear(); }
    UserGroup* FindGroup(std::string_view group) { return Lookup(groups, group); }
    const UserGroup* FindGroup(std::string_view group) const { return Lookup(groups, group); }
    /// A copy of the whole group.
    std::optional<UserGroup> GetUserList(std::string_view group) const;
    std::optional<Permissions> GetPermissions(std::string_view group) const;
    /// Any right at all brings Read with it.
    bool SetPermissions(std::string_view group, Permissions permissions);
    std::optional<Notifications> GetNotifications(std::string_view group) const;
    bool SetNotifications(std::string_view group, Notifications notifications);
    /// -1 when there is no such group.
    int GetGroupMemeberNum(std::string_view group) const;
    /// False also when `user` is a member already.
    bool AddUser(std::string_view group, std::string_view user);
    bool FindUser(std::string_view group, std::string_view user) const;
    /// What the groups of this project alone grant `user` (empty: the current one), less what its server cannot do.
    Permissions GetUserPermissions(std::string_view user, bool withEveryone) const;
    /// The groups were last written in the repository that is loaded now.
    bool IsSignatureMatch() const;
    /// Reads the groups as UserGroup::ReadGroup does, and computes who wants mail.
    bool InitGroupMap(ProjectData& project);
    bool SaveGroupMap(ProjectData& project) const { return UserGroup::WriteGroup(groups, project); }

    // Workflow states

    /// A group wants mail when a file reaches this state.
    bool HasStateMail(std::string_view abbreviation) const;
    /// Takes the states of `other`, and its actions for the groups that both have.
    void CopyStateInfo(const ProjectPrm& other);

    // As in StateInfo.
    void InitStateMap() { states.InitStateMap(); }
    void ResetStateMap() { states.ResetStateMap(); }
    void ResetStateMapItem(std::string_view abbr, TextEntry name, std::uint32_t colour) {
        states.ResetStateMapItem(abbr, name, colour);
    }
    void LoadStateItem(TextEntry text, int number, std::uint32_t colour, bool isBase) {
        states.LoadStateItem(text, number, colour, isBase);
    }
    bool StateExists(std::string_view abbr) const { return states.StateExists(abbr); }
    bool StateNameExists(std::string_view name) const { return states.StateNameExists(name); }
    std::uint32_t GetStateColor(std::string_view abbr) const { return states.GetStateColor(abbr); }
    bool IsBaseState(std::string_view abbr) const { return states.IsBaseState(abbr); }
    int GetBaseState() const { return states.GetBaseState(); }
    std::string GetStateEnumStr() const { return states.GetStateEnumStr(); }
    int StateToVisualEnum(std::string_view abbr) const { return states.StateToVisualEnum(abbr); }
    int StrNameToEnum(std::string_view name) const { return states.StrNameToEnum(name); }
    int StrStateToEnum(std::string_view abbr) const { return states.StrStateToEnum(abbr); }
    std::optional<std::string> StateAbbrToName(std::string_view abbr) const { return states.StateAbbrToName(abbr); }
    std::optional<std::string> StateNameToAbbr(std::string_view name) const { return states.StateNameToAbbr(name); }
    std::string StateEnumToName(int index) const { return states.StateEnumToName(index); }

    /// Reads the parameters from a binary setup or project file. Throws what `archive` throws.
    void Serialize(CArchive& archive, std::uint32_t arcVersion);
    /// The same for the kind of repository and its connection alone, which later builds keep apart.
    void SerializeRepository(CArchive& archive);

private:
    void MakeFileCache();

    ValidityWord<ValidSignVal> validity_;
    void ApplyEnvironment(ProjectData& project);

    RepositoryImplementation kind_ = RepositoryImplementation::LocalRcs;
    FlagField<Fields> locallyChanged_;
    std::unique_ptr<FtpConnection> ftpClient_;
    std::unique_ptr<LsFileCache> fileCache_;  ///< Never null. It may refer to the client, so it goes first.
};

}  // namespace orvane
