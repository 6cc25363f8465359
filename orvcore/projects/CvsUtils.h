#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

class ProjectData;

/// One CVS connection: where the project lives, what its server can do, and who is logged in.
///
/// A copy leads to the same place but has a session of its own: it takes over neither the login nor what was checked
/// out under it.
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
    /// The server lets this user run "admin". False until the server was asked.
    bool AdminSupported() const { return settings_.adminSupported; }
    /// Milestone list files are kept in the project's local data folder, not among the data files on the server.
    bool LocalMstFiles() const { return settings_.localMstFiles; }

    /// The login in use; else the one remembered for this server; else the setup's current user.
    const std::string& CvsUserName() const { return GetDefaultUser().user; }
    const std::string& CvsUserPassword() const { return GetDefaultUser().password; }

    /// The connection string with the word "user" in place of the login. It never holds a password.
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
    };
    struct Session {
        bool slowLoginAccepted = false;
        bool freshCheckOut = false;
        bool setupFilesOnServer = false;
    };

    static std::string_view GetStringByMode(ServerMode mode);
    /// npos when `module` does not occur as whole components after the first.
    static std::size_t GetModulePosition(std::string_view path, std::string_view module);
    std::string GetUserRegKey(std::string_view name) const;
    const Credentials& GetDefaultUser() const;
    std::string StpLocalDir(bool withModule) const;

    Settings settings_;
    Session session_;
    mutable Credentials login_;  ///< Filled on first use.
};

}  // namespace orvane
