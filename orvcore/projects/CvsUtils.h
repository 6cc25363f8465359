#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/util/OperationReturnState.h"

namespace orvane {

class FileList;
class ProjectData;

/// One CVS connection: where the project lives, what its server can do, and who is logged in.
///
/// A copy leads to the same place but has a session of its own: it takes over neither the login nor what was checked
/// out under it. All that talks to the server is defined in `remote/cvs/`.
class CvsUtils {
public:
    /// How the server is reached. The values are stored in project definitions.
    enum class ServerMode { NotSet = -1, Pserver = 0, Sspi = 1, Sserver = 2, Ssh = 3, Rsh = 4, Ext = 5, Local = 6 };

    /// The module's folder that holds the project's data files.
    static constexpr std::string_view StpRepDir = "/CVS.adm";

    CvsUtils() = default;
    CvsUtils(const CvsUtils& other) : settings_(other.settings_) {}
    CvsUtils& operator=(const CvsUtils& other);

    /// Also makes the connection writable.
    void Init(ServerMode mode, std::string_view host, std::string_view root, std::string_view module);

    ServerMode GetMode() const { return settings_.mode; }
    void SetMode(ServerMode mode) { settings_.mode = mode; }
    const std::string& GetHost() const { return settings_.host; }
    void SetHost(std::string_view host) { settings_.host = host; }
    const std::string& GetRepRoot() const { return settings_.repRoot; }
    void SetRepRoot(std::string_view root) { settings_.repRoot = root; }
    const std::string& GetModule() const { return settings_.module; }
    void SetModule(std::string_view module) { settings_.module = module; }
    const std::string& GetOptions() const { return settings_.options; }
    void SetOptions(std::string_view options) { settings_.options = options; }

    /// Whether the project's data files may be written to the server. Without that the connection is read-only.
    bool GetSaveAdminData() const { return settings_.saveAdminData; }
    void SetSaveAdminData(bool save) { settings_.saveAdminData = save; }
    bool IsReadOnly() const { return !settings_.saveAdminData; }

    bool LsSupported() const { return settings_.lsSupported; }
    void SetLsSupported(bool supported) { settings_.lsSupported = supported; }
    /// The server lets this user run "admin". False until the server was asked.
    bool AdminSupported() const { return settings_.adminSupported; }
    /// Milestone list files are kept in the project's local data folder, not among the data files on the server.
    bool LocalMstFiles() const { return settings_.localMstFiles; }

    /// The login in use; else the one remembered for this server; else the setup's current user.
    const std::string& CvsUserName() const { return GetDefaultUser().user; }
    const std::string& CvsUserPassword() const { return GetDefaultUser().password; }

    /// The connection string with the word "user" in place of the login. It never holds a password. A local one is
    /// ":local:" and the host path of its root.
    std::string DisplayCvsRoot() const;
    /// The repository root within `path`, which is host, ":", root, a separator and the module.
    std::string RepositoryRoot(std::string_view path) const;
    static std::string RepositoryRoot(const ProjectData& project);
    /// Host, ":" and root (the root alone for a local repository), then a backslash and the module if there is one.
    std::string GetDisplayRep() const;
    /// `path` up to the separator before `module`; all of `path` when the module does not occur in it.
    static std::string GetPathHead(std::string_view path, std::string_view module);
    std::string GetPathHead(std::string_view path) const { return GetPathHead(path, GetModule()); }
    /// `path` ending in the module, as every work root of a CVS project does. Empty stays empty.
    std::string AdjustWorkRoot(std::string_view path) const;
    /// `path` from where `module` occurs in it as whole components; all of `path` when it does not.
    static std::string GetPathTail(std::string_view path, std::string_view module);

    /// The folder on this workstation into which the project's data files are checked out.
    std::string StpLocalPath() const;

    /// The user's switches, read once for the process by InitStaticData.
    struct UserOptions {
        bool displayAllErrors = false;
        bool logAllEvents = false;
        bool logCmdOutput = false;
        bool initLocker = false;
        bool useAlwaysLsRecalculate = false;
        bool useCvsCreateFolderByAdd = true;
    };
    static void InitStaticData();
    static UserOptions GetUserOptions();
    static bool InitLocker() { return GetUserOptions().initLocker; }

    /// The project that the connection was bound to by `DownloadStpFiles`; the null project before that.
    ProjectData& GetProjectData() const;

    // ---- Logins (CvsLogin.cpp)

    /// Says where the repository is and who asks. The password is kept apart, so that `text` may go anywhere.
    struct ConnectionString {
        std::string text;  ///< For the methods with a login it holds ";pass=" with nothing after it.
        std::string password;

        /// For messages: without the ";pass=", and for a local repository with its host path.
        std::string Shown() const;
    };
    /// Empty while the access method is not set.
    ConnectionString CvsRoot() const;
    static ConnectionString CvsRoot(const ProjectData& project);

    bool LoginRequired() const;
    /// The login in use, which may be empty, without looking for a remembered one.
    const std::string& GetUserNameA() const { return login_.user; }
    /// Uses this login from now on, without storing it. An empty user brings back the remembered one.
    void SetLogin(std::string_view user, std::string_view password);
    /// Uses this login and stores it for this server: the user always, the password only with `remember`.
    void SetDefaultUser(std::string_view user, std::string_view password, bool remember);
    /// The same for the login in use, if there is one.
    void SetDefaultUser(bool remember);
    /// False once the user has declined to have the password of the login in use stored.
    bool MayRememberPassword() const { return login_.remember; }

    /// Logs in, asking for the login until it works or the user gives up. Without `force` the known one is tried first.
    bool DoLoginTo(bool force);
    /// Runs what some servers need before a login: a program of their own, or a first ssh connection.
    bool InitLogin(const ConnectionString& root);
    /// Starts the program that the user has chosen for the server `name`, and shows the text `messageId` if that is not
    /// 0. False only when there is a program and it could not be started.
    static bool RunThirdPartyProgram(std::string_view name, std::string_view defaultPath, int messageId);

    // ---- Running commands (CvsCalls.cpp). They share one error file, so a workstation runs one at a time.

    /// Which of the add-on's two entries takes a command (see runners/cvs/AddOn.h).
    enum class Launch { Program = 0, Launcher = 1 };

    struct Call {
        std::vector<std::string> arguments;
        std::string_view folder;
        std::string_view outFile;  ///< For the launcher only.
        Launch launch = Launch::Launcher;
        bool logOutput = false;  ///< The output goes to the debug log, whatever the user's switch says.
    };
    /// Runs a command, after `PrepareFolder`. A failure leads to one login and one more try, if the method has a login.
    OperationReturnState CallCvs(const Call& call);
    /// A name as an argument, which no command can take for an option.
    static std::string NameArgument(std::string_view name);
    /// Why the last command failed.
    static std::string GetLastError();
    /// Adds a line to the debug log, if the user keeps one.
    static void LogLine(std::string_view text);

    /// Writes a few words about an access method into `outFile`.
    OperationReturnState CallInfo(ServerMode mode, std::string_view outFile);
    OperationReturnState UpdateFolder(std::string_view folder);

    // ---- Questions to the server, and tags (CvsQueries.cpp)

    /// Which revisions of which files a log is about.
    struct LogScope {
        std::string_view name;      ///< None: every file of the folder.
        bool recursive = false;     ///< The sub-folders too.
        std::string_view revision;  ///< A number or tag. With neither this nor a time: the head.
        std::time_t time = 0;
    };
    /// Writes a log for `CvsLogReader`.
    OperationReturnState GetLogCommand(std::string_view folder, const LogScope& scope, std::string_view outFile);
    /// The user who is editing the file; empty for nobody, and on failure.
    std::string GetLocker(std::string_view path);
    /// Begins or ends the user's edit, which is refused while another user has one. The work file keeps its content.
    bool DoLock(std::string_view path, bool lock);

    /// Finds out whether the server has "ls" and the import options. A server that does not tell is taken to.
    void SetFlagsByServerVersion();
    /// Whether the listing cache should try "ls". The first answer after a fresh check-out may differ from later ones.
    bool UseLsForRecalculate();
    /// Writes all that the module holds or, without a module, the repository's modules, one a line.
    /// `AlreadyDone` when the server has no "ls".
    OperationReturnState GetLsCommand(std::string_view outFile, bool showError, bool showUnsupported);
    /// After a failed "ls": `AlreadyDone` when the server has none, which is then remembered.
    OperationReturnState GetLsCommandErr();

    struct TagRequest {
        std::string_view tag;
        bool branch = false;
        bool force = false;     ///< A tag that exists is moved.
        std::string_view file;  ///< None: every file in and below the folder.
    };
    /// Tags a work folder as it stood at `time`; with 0, as it is checked out.
    bool SetCvsMileStoneByDate(std::string_view folder, const TagRequest& request, std::time_t time);
    bool SetCvsMileStoneByName(std::string_view folder, const TagRequest& request, std::string_view revision);

    /// Both append a line "host:/archive<TAB>revision" to `list` for each file, or only `name`, that has the revision.
    /// The first counts them from 0, the second adds to `count`.
    bool GetRevisionByName(std::string_view folder, std::string_view name, std::string_view tag, std::string& list,
                           int& count);
    bool GetRevisionByDate(std::string_view folder, std::string_view name, std::string_view revision, std::time_t time,
                           std::string& list, int& count);

    // ---- Work folders and modules (CvsModules.cpp)

    /// False for a file in one of the folders that CVS keeps for itself.
    static bool ValidFileName(std::string_view path);
    /// False for "CVSROOT" and for whatever holds the project's data files.
    static bool ValidRepositoryDirName(std::string_view name);

    /// Checks the project out unless its work root is a work folder, and marks that as this project's.
    /// `AlreadyDone` when it was so marked.
    static OperationReturnState DoPrjCo(ProjectData& project);
    static bool ValidOrvaneProjectRoot(const ProjectData& project);
    static void ValidateOrvaneProjectRoot(const ProjectData& project);

    /// Makes a folder that is no work folder yet into one, creating it on the server.
    void PrepareFolder(std::string_view folder);
    /// Creates a folder on the server, with all its parents.
    static bool CreateCvsModuleTree(const ConnectionString& root, std::string_view module);
    /// The same from a work folder: `relative` is the tail of `workPath` below the folder that holds the module.
    static bool CreateCvsModuleTreeByAdd(const ConnectionString& root, std::string_view relative,
                                         std::string_view workPath);
    /// Schedules a file, which is created empty if it is missing, for the next commit; a folder is added at once.
    /// `line` is "-r" and a branch, "-A" for the trunk, or empty for the line that the folder was checked out on.
    static OperationReturnState AddRcsFile(std::string_view folder, std::string_view name, const ConnectionString& root,
                                           bool binary, std::string_view line = {});
    /// Puts all that a folder holds under version control. Each binary extension is followed by ";". An empty `module`
    /// follows from the folder.
    OperationReturnState GetImportCommand(std::string_view folder, std::string_view module, std::string_view message,
                                          std::string_view binaryExtensions);
    /// The same, with the extensions of the binary ones among `files`.
    static bool ImportFolder(ProjectData& project, std::string_view folder, const FileList& files);

    // ---- The project's data files (CvsDataFiles.cpp). A read-only connection does nothing, and succeeds.

    /// Binds the project's connection to it, and checks its data files out anew.
    static bool DownloadStpFiles(ProjectData& project);
    /// Schedules a file in `StpLocalPath` for `CommitStpFile`; without `force`, only if CVS does not know it.
    bool UploadStpFile(std::string_view name, bool force);
    bool CommitStpFile();
    /// Whether the module has a folder for data files or can be given one. If not, the user is told, and may choose to
    /// go on read-only.
    bool ValidCvsProject();
    /// Whether `ValidCvsProject` made the module itself on the server, where it was not before.
    bool CreatedModule() const { return session_.createdModule; }
    /// Whether the server said, in `ValidCvsProject`, that the module is not there.
    bool ModuleWasMissing() const { return session_.moduleWasMissing; }

private:
    struct Settings {
        ServerMode mode = ServerMode::NotSet;
        std::string host;
        std::string repRoot;
        std::string module;
        std::string options;
        bool saveAdminData = true;
        bool lsSupported = false;
        bool extendedImport = true;
        bool adminSupported = false;
        bool localMstFiles = true;
        ProjectData* project = nullptr;  ///< The owner, from the first download of its data files on.
    };
    struct Credentials {
        std::string user;
        std::string password;
        bool remember = true;
    };
    struct Session {
        bool slowLoginAccepted = false;
        bool freshCheckOut = false;
        bool createdModule = false;
        bool moduleWasMissing = false;
    };

    static std::string_view GetStringByMode(ServerMode mode);
    /// npos when `module` does not occur as whole components after the first.
    static std::size_t GetModulePosition(std::string_view path, std::string_view module);
    std::string GetUserRegKey(std::string_view name) const;
    const Credentials& GetDefaultUser() const;
    std::string StpLocalDir(bool withModule) const;

    std::string GetFullOption() const;
    /// An empty user stands for the login in use.
    ConnectionString ServerLoginCvsRoot(std::string_view user, std::string_view password) const;
    bool Login(const ConnectionString& root);

    OperationReturnState SafeCallCvs(const Call& call);
    static OperationReturnState DoCallCvs(const Call& call, const ConnectionString& root);

    std::string GetServerVersion();
    static bool AdminLogSupport(std::string_view folder, const ConnectionString& root);
    bool SetTag(std::string_view folder, const TagRequest& request, std::string_view position);

    static bool ValidWorkFolder(std::string_view folder);
    /// Checks `module` out below `parent`.
    bool CoModule(std::string_view parent, std::string_view module, std::string_view branch, bool unixLineEnds);
    bool PrjCo(const ProjectData& project, bool ask);
    bool CreateNewFolder(std::string_view path);
    static bool CreateModule(const ConnectionString& root, std::string_view module);
    static bool CreateModuleByAdd(const ConnectionString& root, std::string_view name, std::string_view parent);

    /// Whether host and module name a place inside the local data folder, which is removed with all it holds.
    bool StpLocalDirIsSafe() const;
    bool DownloadStpFiles();
    /// Whether the server has the module; empty when it cannot tell, as a server without "ls" cannot.
    std::optional<bool> ModuleOnServer();

    Settings settings_;
    Session session_;
    mutable Credentials login_;  ///< Filled on first use.
};

}  // namespace orvane
