#pragma once

#include <concepts>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/UserGroup.h"
#include "orvcore/setup/AddOn.h"
#include "orvcore/setup/ExtensionData.h"
#include "orvcore/setup/RepData.h"
#include "orvcore/setup/SysParam.h"
#include "orvcore/setup/UserData.h"
#include "orvcore/util/CStrMap.h"
#include "orvcore/util/OperationReturnState.h"
#include "orvcore/util/ValidityWord.h"

namespace orvane {

class AddOnMannager;
class CArchive;
class CvsServerDefManager;
class NamedMutex;
class SetupXml;
class ViewFileButton;
enum class WorkingMode;
struct Message;
enum class LoadFailure;

/// How a repository is shared.
enum class SetupEnvironment { SingleUser = 0, MultiUser = 1, MultiUserNoQuickLock = 2 };

/// Where archives are kept. Every stored value but `Central` means `WorkSubFolder`.
enum class RepLocation {
    WorkSubFolder = 0,  ///< In a folder "RCS" of each work folder.
    Central = 1,        ///< In a tree that mirrors the work folders.
};

/// The folder below "Recycled" into which a file is set aside.
enum class BackupTypes { Removed = 0, Invalid = 1, Duplicate = 2 };

/// The setup of one repository: where it is, how it is shared, its users, parameters and file types.
///
/// The calling thread's `SetupContext` owns it. A reload destroys it together with every project, so keep no
/// reference to either across a call that may reload.
class RCSSetup {
public:
    using Arguments = std::vector<std::string>;

    std::string repositoryRoot;  ///< The folder of the master setup file.
    std::string programBase;     ///< The installation; the programs are in its folder "System".
    SetupEnvironment environment = SetupEnvironment::SingleUser;
    RepLocation repLocation = RepLocation::Central;
    bool recycleArchives = false;  ///< Deleted archives go to the desktop's trash.
    std::time_t createTime = 0;
    std::string currentUser;
    bool currentUserIsAdmin = false;  ///< Only an administrator writes the setup files.
    bool lowerCaseNames = true;
    bool vssRepositorySupport = false;  ///< SourceSafe is offered among the kinds of repository.
    SysParam sysParam{false};
    bool isNew = false;
    std::string setupFileName;
    CStrMap<UserData> users;              ///< By name.
    CStrMap<RepData> repositories;        ///< By root.
    std::vector<std::string> adminArray;  ///< The administrators that the master file names, while it is being loaded.
    std::string legacySetupText;

    static constexpr std::string_view RemovedSubFolder = "\\Recycled\\Removed\\";
    static constexpr std::string_view InvalidSubFolder = "\\Recycled\\Invalid\\";
    static constexpr std::string_view DuplicateSubFolder = "\\Recycled\\Duplicate\\";
    static constexpr std::string_view FileBackupExt = "cpb";
    static constexpr std::string_view WebrootEntry = "WebRoot";
    static constexpr std::string_view HelpFileName = "orvane.chm";
    /// The product's web page, a setting of the build.
    static const std::string_view ProductUrl;
    /// This is the localised edition, whose page is outside the maker's domain.
    static const bool isGerman;

    /// An empty setup. `NewSetup` and `LoadSetup` give one to work with.
    explicit RCSSetup(bool isNewRepository = false);
    RCSSetup(const RCSSetup&) = delete;
    RCSSetup& operator=(const RCSSetup&) = delete;

    // ---- Finding the setup (RcsSetup.cpp; the CVS server definitions in remote/cvs/)

    static constexpr std::uint32_t ValidSignVal = 0x22446688;

    /// The calling context's setup while it is valid, or else the empty `NullItem`. Never null.
    static RCSSetup* GetSetup() { return &TheSetup(); }
    static RCSSetup& TheSetup();
    static RCSSetup& NullItem();
    static bool SetupLoaded();
    bool IsNull() const { return this == &NullItem(); }
    /// False for `NullItem` and for a pointer to no live setup; each reason leaves an assertion trace.
    bool IsValid() const;

    bool IsMultiUser() const { return environment != SetupEnvironment::SingleUser; }
    CStrMap<UserData>& GetUsers() { return users; }
    CStrMap<RepData>& GetRepMap() { return repositories; }
    static std::size_t SuffixLength() { return TheSetup().sysParam.rcsSuffix.size(); }
    static CvsServerDefManager& GetCvsServerDefManager();

    // ---- Versions (RcsSetup.cpp)

    static constexpr std::uint32_t CurrentBuild() { return 285; }
    /// The version word of binary files.
    static constexpr std::uint32_t BuildToArcVer(std::uint32_t build) { return build + ArcVerMark; }
    /// Negative for a word that is older than every build.
    static int ArcVerToBuild(std::uint32_t version);
    static bool ArcVerGeBuild(std::uint32_t version, int build) { return ArcVerToBuild(version) >= build; }
    static std::string GetVersion(bool withSuffix = false);
    static std::string BetaVer() { return {}; }
    /// The `Ver` attribute of XML files.
    static std::string GetVerTag();
    static constexpr bool IsBeta() { return false; }
    static constexpr bool IsConvertor() { return false; }
    static constexpr bool IsVssReporter() { return false; }

    // ---- Loading and saving (RcsSetupLoad.cpp, RcsSetupFiles.cpp)

    /// Makes the setup of a repository that is about to be created the calling context's. Choose its `repositoryRoot`
    /// and `environment`, then call `SaveMaster`.
    static RCSSetup& NewSetup();
    /// Loads the registered repository, unless one is loaded, and admits the process's user. Null when that fails, and
    /// in a host that is not one of the product's programs after a load that failed. With `initPrm` the desktop
    /// switches are applied.
    static RCSSetup* LoadSetup(bool showErrors, bool initPrm);
    /// Writes pending changes and loads afresh, for the same user. After a failure there is no setup.
    static bool ReloadSetup();
    /// Reloads when another process changed the setup or the set of projects. True when it did.
    static bool VerifySetup();
    /// Makes every process reload at its next `VerifySetup`.
    static void MarkSetupChanged();
    /// Unloads without saving. After `freeRegistry`, the next load looks for the trace files again.
    static void FreeSetup(bool freeRegistry = false);

    /// Writes and registers a new repository, or one that was moved from `oldRoot`. For a new one, or with `addUser`,
    /// the process's user becomes its administrator, in place of the previous one.
    bool SaveMaster(bool addUser = false, std::string_view oldRoot = {});
    /// Prepares this workstation for a repository that exists.
    void SaveWS() const;
    /// Writes the master and users files, which only an administrator may; without `now`, only notes that it is due.
    /// Users whom another process has added, changed or removed meanwhile stay so.
    bool SaveArchive(bool now);
    /// Writes what is due, and the extensions met since the load. False also when there was nothing to write.
    bool SaveSetupIfChanged();

    /// Why this thread's last load failed, as the number that the user is shown.
    static int GetFailCode();
    /// Whether it was because a newer build wrote the file.
    static bool FailCodeIsVersion();

    /// Sets a file aside in the "Recycled" folder beside it. Returns the new path, whether or not it moved.
    static std::string MoveFileA(std::string_view file, BackupTypes type);

    // ---- The web server (RcsSetupWeb.cpp)

    enum class IisServerMode { None = 0, Native = 1, Browser = 2 };

    static bool InvokedFromIis();
    /// Begins a request: binds the calling thread to the setup of a web user, loading it if it is new or has changed.
    /// `external` tells the product's own client from a browser.
    static bool SetExternalUser(std::string_view user, std::string& error, bool external, bool forceReload = false);
    static bool IsExternalUser();
    static bool IsIisNative();
    static bool IsIisBrowser();
    /// Forgets every web user and what was loaded for them.
    static void EndExternalUsers();
    /// Whether the registered master setup file lies on this computer.
    static bool ValidIIsSetupFileName();

    // ---- Users (RcsSetupUsers.cpp)

    /// The converted name of the process's user; empty in the web server. Without `useRegistry`, also empty for an
    /// account that has chosen a name of its own.
    static std::string GetUserNameA(bool useRegistry = true);
    /// Makes a name fit for RCS. True when it had to be changed.
    static bool ConvertUserName(std::string& name);
    static void ConvertUserName(std::string& name, bool lower);

    /// Admits a user of this site; an empty name stands for the process's user.
    bool SetCurrentUser(std::string_view name = {});
    bool IsValidUser(std::string_view name, bool showMessage = false) const;
    bool IsValidUser(std::string_view name, std::string_view password) const;
    /// Keeps a literal password from being taken for `showMessage`.
    bool IsValidUser(std::string_view name, const char* password) const;
    /// The check of a web log-on. `error` says what is wrong.
    bool IsValidUser(std::string_view name, std::string_view password, std::string& error) const;
    bool IsInsiteUser(std::string_view name) const;
    std::optional<std::string> GetAdminUserName() const;

    /// These three change the table and write it; when that fails the change stays in memory and the answer is false.
    /// Neither the current user nor an administrator can be removed.
    bool AddRemoveUser(std::string_view name, bool add);
    bool SetUserPassword(std::string_view name, std::string_view password);
    bool CreateUser(std::string_view name, std::string_view password, std::string_view email, std::string& error,
                    bool save);

    // ---- File types (RcsSetupExtensions.cpp). Safe between threads.

    /// The record for a file. An extension that is met for the first time is classified by this file.
    ExtensionData getExtensionData(std::string_view path);
    ExtensionData getExtensionData(std::string_view path, std::string& key);
    /// The record of an extension, in any case, if it has been met.
    std::optional<ExtensionData> GetExtData(std::string_view extension) const;
    /// Every record, with the user's overrides in force.
    CStrMap<ExtensionData> GetExtensions() const;
    /// These change the table in memory only.
    void UpdateExt(std::string_view key, const ExtensionData& record);
    void SetExtDataInMemory(std::string_view key, const ExtensionData& record) { UpdateExt(key, record); }
    void UpdateLocalExt(std::string_view key, const ExtensionData& record);
    /// Brings the shared record back, and takes the override out of the user's file.
    void RemoveLocalExt(std::string_view key);
    bool HasLocalData(std::string_view key) const;

    // ---- The RCS and CVS runners (RcsSetupRunners.cpp). Every argument arrives as one parameter, byte for byte.

    /// Runs an RCS command as the current user. `suffix` replaces the repository's archive suffix. Without `wait`,
    /// success means only that the runner started.
    static OperationReturnState CallGnu(const Arguments& arguments, bool wait = true,
                                        std::optional<std::string_view> suffix = std::nullopt);
    /// The same, for the exit status; -1 when the runner could not be started.
    static int CallGnuForStatus(const Arguments& arguments, bool wait = true,
                                std::optional<std::string_view> suffix = std::nullopt);
    static OperationReturnState CallCvs(const Arguments& arguments, bool wait = true);
    static int CallCvsForStatus(const Arguments& arguments, bool wait = true);
    /// Runs the runner in `folder` without a setup, and returns its exit status.
    static int CallGnuDiff(std::string_view folder, const Arguments& arguments);
    static bool FilesAreSame(std::string_view a, std::string_view b);

    /// "ComCallGnu": the web server runs one RCS command at a time.
    static std::unique_ptr<NamedMutex> gnuMutex;

    // ---- The product's other programs (RcsSetupLaunch.cpp, ServerClient.cpp; the mail in notify/)

    /// An absent argument is left out, except the first, which is then empty.
    using UtilityArguments = std::initializer_list<std::optional<std::string_view>>;

    /// The exit code, or without `wait` the process id. Empty, after a message, when the program cannot be started.
    static std::optional<int> CallUtility(std::string_view commandLine, bool wait);
    /// `program` is a full path, or the name without ".exe" of a program in the System folder. While `LaunchedFromCom`
    /// is set, nothing starts: the answer is empty and the command line is kept for `GetLaunchCommand`.
    std::optional<int> LaunchUtility(std::string_view program, bool wait, UtilityArguments arguments);
    std::optional<int> LaunchUtility(std::string_view program, UtilityArguments arguments);
    /// Takes only a true `bool`, or a single argument in braces would be mistaken for one.
    std::optional<int> LaunchUtility(std::string_view commandLine, std::same_as<bool> auto wait) {
        return LaunchOrKeep(commandLine, wait);
    }
    /// Set while the library serves an automation client, which starts programs itself. Returns the previous setting.
    bool LaunchedFromCom(bool serving);
    const std::string& GetLaunchCommand() const { return launchCommand_; }

    static void LaunchExplorer(std::string_view path, bool admin);
    /// Opens the project sheet at the page with this letter, if any. Returns the status of the start.
    static int LaunchProperties(char page, bool wait);
    static void LaunchUninstall();
    /// What opens or views a file, by the settings of its extension.
    static ViewFileButton GetOpenHandler(std::string_view file);
    static void CreateProjectShortcut(std::string_view project, bool admin);
    static void CreateTaskShortcut(std::string_view project);
    static bool DoContextHelp(int topic);
    static bool WebSupport();

    /// Tell the server process, if there is one. An empty `project` stands for all.
    static void PrjSetChanged(bool reload = true);
    static void ClearCache(std::string_view project, bool headRevisions = true);

    /// Sends what waits in the mail queues.
    static void SendProjectNotificationEmails();

    // ---- Places (RcsSetupPaths.cpp)

    /// `programBase`, or its folder "System".
    std::string GetProgramDir(bool system) const;
    /// The registered master setup file; empty when there is none.
    static std::string GetSetupFileName();
    /// The master setup file of the repository in `folder`.
    static std::string GetSetupFileName(std::string_view folder);
    static void SetSetupFileName(std::string_view folder);
    static void DeleteSetupFileName();
    static std::string GetProgramBase();

    /// These four folders exist, and end with a backslash.
    static std::string GetDataPath();
    static std::string GetLocalDataPath();
    static std::string GetIisDataPath();
    static std::string GetCacheDir();
    /// Whether files can be created in the folder, which is created when it is missing.
    static bool ValidateCacheDir(std::string_view folder, bool showMessage);
    bool ValidateCacheDir(bool showMessage) const;
    /// Where the programs keep the current user's status cache.
    static std::string GetMapFileName();
    static void RemoveMapFileName();

    /// The roots of a project as its definition gives them, and this user's own work folder. False when it is unknown.
    static bool GetProjectRoot(std::string_view project, std::string& repositoryRoot, std::string& workRoot,
                               std::string& localWorkFolder);
    /// The repository root, and the work root on this workstation.
    static bool GetProjectRoot(std::string_view project, std::string& repositoryRoot, std::string& workRoot);
    /// Tells this repository from a copy of it elsewhere: its server's name and its creation time.
    std::string GetSignature() const;

    // ---- The product's registry key (RcsSetupRegistry.cpp). In the web server, the user's values are the machine's.

    /// The first call starts the trace files that the registry names.
    static void InitProductRegistry();
    static std::string_view GetProductRegKey();
    static int GetUserKey(std::string_view name, int fallback);
    static std::uint32_t GetUserKey(std::string_view name, std::uint32_t fallback);
    static std::string GetUserKey(std::string_view name);
    static void SetUserKey(std::string_view name, std::uint32_t value);

    /// Chooses the user name of this account, in place of its log-on name.
    static void SetUserNameReg(std::string_view name);
    static std::string GetUserNameReg();
    static bool GetAlwaysDiffState();
    static void SetAlwaysDiffState(bool on);
    static bool GetLastLockState();
    static void SetLastLockState(bool on);
    static bool GetLastCheckinCreateState();
    static void SetLastCheckinCreateState(bool on);
    /// Whether this user's last load completed.
    static bool GetLastServerState();
    static void SetLastServerState(bool completed);
    static bool GetUseProjectsDirectory();
    static bool IsDemoMode();

    // ---- Add-ons (RcsSetupAddOns.cpp, RcsSetupDemo.cpp)

    static AddOnMannager& GetAddOnMannager();
    static bool IsAddOnInstalled(AddOn::Id id);
    static bool InstallAddOn(AddOn::Id id);
    static bool UninstallAddOn(AddOn::Id id);
    /// Offers an add-on that is needed now. True when it is installed afterwards.
    static bool RecommendAddOnDownload(AddOn::Id id);
    /// Reads the add-on database, making a fresh one if it is missing or damaged.
    static bool InitAddonsDatabase();
    void UpgradeAddons() const;
    void SetSetupActiveAddon() const;

    /// Creates a project of the web component's demonstration, which only the two users may enter.
    bool CreateDemoProject(std::string_view firstUser, std::string_view secondUser, std::string_view project,
                           FlagField<UserGroup::GroupPermissions> permissions, std::string& error);

    // ---- Defining projects (RcsSetupProjects.cpp; the master parameters' sheet in projects/)

    static bool ProjectExists(std::string_view name);
    /// Whether the path is the central repository or lies inside it.
    bool IsWithinRepository(std::string_view path) const;

    // Each of these reloads the setup once it has changed something, unless `noReload` is set.
    // `isNew` tells whether the project was unknown; only with `add` is an unknown one created.

    struct SheetRequest {
        bool force = false;  ///< Show the sheet even for a project that matches.
        bool editName = true;
        bool editFolders = true;
        bool chooseKind = true;
        bool noReload = false;
        char startPage = 'g';        ///< 'w' for the Workflow page.
        std::string repositoryName;  ///< The repository record in which a new project is to be created.
    };
    /// Makes sure that `project` is defined with the folder `work`, through the project sheet if it is not; both are
    /// then as the user left them. With neither given, the user picks a project.
    static bool VerifyProject(std::string& project, std::string& work, bool& isNew, const SheetRequest& request);
    /// The same without the sheet. An empty `project` only asks whether some project has that work root.
    static bool VerifyProject(std::string_view project, std::string_view work, bool add, bool& isNew,
                              bool noReload = false);
    static bool VerifyProjectEx(std::string_view project, std::string_view work, bool add, bool& isNew, bool noReload,
                                WorkingMode& workingMode);
    static bool VerifyAltProject(std::string_view project, std::string_view repositoryRoot, std::string_view work,
                                 bool add, bool& isNew, bool noReload = false);
    /// Opens the sheet of the project `name`, or without `edit` that of a new one in the repository `name`.
    static bool HandlePrjRepAdd(std::string_view name, bool edit);
    /// Gives this user a folder of their own for a branch; an empty `folder` takes it away.
    static bool SetLocalWorkDir(std::string_view project, std::string_view branch, std::string_view folder,
                                bool noReload = false);

    /// Lets the user change the master parameters in memory. True when they confirmed.
    bool EditMasterParams() const;
    /// Gives everybody the right to delete permanently, or takes it away, and saves the setup.
    bool SetDeleteEnabled(bool enable);

private:
    friend class SetupXml;

    static constexpr std::uint32_t ArcVerMark = 0x0FFF0000;

    // RcsSetup.cpp, RcsSetupLoad.cpp
    static RCSSetup& Begin(bool isNewRepository);
    /// Reads the setup files into the calling context. Returns what went wrong, or nothing.
    static std::optional<Message> LoadSetup();
    void InitSetup(bool reloaded, bool initProjects, bool initPrm);
    static bool SetupChanged();
    void MarkSetupFileTime();
    static void SetFailCode(int code);
    void TakeOverAsAdministrator();
    bool WriteNewMaster();
    void PrepareWorkstation(bool setupIsUsable) const;

    // RcsSetupFiles.cpp
    void LoadSetupXml();
    /// False when the master file is not XML.
    bool DoLoadSetupXml();
    [[noreturn]] static void FailLoad(LoadFailure failure, int offset = 0);
    void CheckStamp(const SetupXml& xml) const;
    void LoadUsers(SetupXml& xml);
    bool SaveSetupXml();
    void ApplyEnvironment() const;

    // RcsSetupLegacy.cpp
    void LoadArchive();
    void ReadLegacyHead(CArchive& archive, std::uint32_t version);
    void ReadLegacyRootProject(CArchive& archive, std::uint32_t version);
    void ReadLegacyTail(CArchive& archive, std::uint32_t version);
    void SerializeExtensions(CArchive& archive, std::uint32_t version);
    void SerializeUsers(CArchive& archive, std::uint32_t version);

    // RcsSetupLaunch.cpp, RcsSetupPaths.cpp, RcsSetupAddOns.cpp
    std::optional<int> LaunchOrKeep(std::string_view commandLine, bool wait);
    static void SetProgramBase(std::string_view folder);
    static std::string DynamicXmlFileName();
    void InitAddons() const;
    void DescribeAddons() const;
    std::string AddonPadRoot(std::string_view file) const;

    std::time_t setupFileTime_ = 0;
    bool setupDirty_ = false;
    bool lastSaveFailed_ = false;
    bool masterIsLegacy_ = false;
    bool launchedFromCom_ = false;
    std::string launchCommand_;

    mutable std::recursive_mutex extensionsMutex_;
    CStrMap<ExtensionData> extensions_;
    /// For each extension that the user overrides, the shared record, if there is one.
    CStrMap<std::optional<ExtensionData>> overriddenExtensions_;
    ExtensionData defaultExtension_;
    ExtensionData sharedDefaultExtension_;
    bool extensionsDirty_ = false;

    // What the two tables were when they last agreed with their files; empty when these are to be written afresh.
    std::optional<CStrMap<UserData>> storedUsers_;
    std::optional<CStrMap<ExtensionData>> storedExtensions_;
    // A file that was there but could not be read must not be written over from an empty table.
    bool extensionsUnread_ = false;
    bool repositoriesUnread_ = false;

    ValidityWord<ValidSignVal> validity_;
};

}  // namespace orvane
