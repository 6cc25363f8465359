// What a CVS connection can tell without its server.

#include "orvcore/projects/CvsUtils.h"

#include <mutex>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/SafeFileName.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Registry.h"
#include "platform/Scramble.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

std::mutex userOptionsMutex;
// Until InitStaticData runs these are the struct's defaults. Every access outside this declaration
// holds userOptionsMutex.
CvsUtils::UserOptions userOptions;

}  // namespace

// The target keeps its own session_ and login_. The project pointer is part of settings_, so it is
// copied along and both connections then name the same project.
CvsUtils& CvsUtils::operator=(const CvsUtils& other) {
    settings_ = other.settings_;
    return *this;
}

void CvsUtils::Init(ServerMode mode, std::string_view host, std::string_view root, std::string_view module) {
    SetMode(mode);
    SetHost(host);
    SetRepRoot(root);
    SetModule(module);
    SetSaveAdminData(true);
}

void CvsUtils::InitStaticData() {
    files::CreateDirectory("C:\\Temp");

    const RegKey key = ProductKey(Hive::User);
    // The whole set is replaced under the lock, so a GetUserOptions on another thread copies
    // either the old set or the new one, not a mixture.
    const std::lock_guard lock(userOptionsMutex);
    userOptions = {
        .displayAllErrors = key.GetBool("CvsDisplayAllErrors"),
        .logAllEvents = key.GetBool("CvsLogAllEvents"),
        .logCmdOutput = key.GetBool("CvsLogCmdOutput"),
        .initLocker = key.GetBool("CvsInitLocker"),
        .useAlwaysLsRecalculate = key.GetBool("useAlwaysLsRecalculate"),
        .useCvsCreateFolderByAdd = key.GetBool("UseCvsCreateFolderByAdd", true),
    };
}

CvsUtils::UserOptions CvsUtils::GetUserOptions() {
    const std::lock_guard lock(userOptionsMutex);
    return userOptions;
}

ProjectData& CvsUtils::GetProjectData() const {
    return settings_.project ? *settings_.project : ProjectData::Null();
}

// CVS names its built-in rsh client "server", hence the odd pair for Rsh. NotSet, and a number
// cast from a file that matches no enumerator, both end in the empty text at the bottom.
std::string_view CvsUtils::GetStringByMode(ServerMode mode) {
    switch (mode) {
    case ServerMode::Pserver: return "pserver";
    case ServerMode::Sspi: return "sspi";
    case ServerMode::Sserver: return "sserver";
    case ServerMode::Ssh: return "ssh";
    case ServerMode::Rsh: return "server";
    case ServerMode::Ext: return "ext";
    case ServerMode::Local: return "local";
    case ServerMode::NotSet: break;
    }
    return {};
}

// Builds the name under which a login is remembered, one per access method, host and root. With
// Pserver, host "srv" and root "/cvs", the name "def_login" gives ":pserver:def_login@srv:/cvs".
// GetDefaultUser first reads the user there, then the scrambled password under that user's own
// name.
std::string CvsUtils::GetUserRegKey(std::string_view name) const {
    return Concat(":", GetStringByMode(GetMode()), ":", name, "@", GetHost(), ":", GetRepRoot());
}

std::string CvsUtils::DisplayCvsRoot() const {
    // Read by people, so a local repository is shown by its host path and without a login, which it has none of.
    if (GetMode() == ServerMode::Local) return Concat(":local:", DisplayPath(GetRepRoot()));
    return GetUserRegKey("user");
}

const CvsUtils::Credentials& CvsUtils::GetDefaultUser() const {
    // A login that is in use or was found earlier wins, so the registry is read only while the
    // user is empty.
    if (!login_.user.empty()) return login_;

    const RegKey key = ProductKey(Hive::User);
    if (const std::string user = key.GetString(GetUserRegKey("def_login")); !user.empty()) {
        // A password that cannot be unscrambled becomes empty, and the user is kept. Assigning the
        // whole struct also sets `remember` back to true.
        login_ = {user, DescriptStr(key.GetString(GetUserRegKey(user))).value_or("")};
    } else {
        login_ = {RCSSetup::TheSetup().currentUser, ""};
    }
    return login_;
}

// Cuts by length alone, without comparing the text. For "srv:/cvs/app" with host "srv" and module
// "app", 4 characters go at the front and 4 at the end, which leaves "/cvs". A local path has no
// host to cut. A path too short to hold a root gives an empty result.
std::string CvsUtils::RepositoryRoot(std::string_view path) const {
    const std::size_t before = GetMode() == ServerMode::Local ? 0 : GetHost().size() + 1;
    const std::size_t after = GetModule().size() + 1;
    if (path.size() <= before + after) return {};
    return std::string(path.substr(before, path.size() - before - after));
}

std::string CvsUtils::RepositoryRoot(const ProjectData& project) {
    return project.prm.cvs.RepositoryRoot(project.RepositoryRoot());
}

std::size_t CvsUtils::GetModulePosition(std::string_view path, std::string_view module) {
    if (module.empty()) return path.npos;
    // The slashes around both texts make only whole components match, also at the end of the path:
    // "app" is found at 9 in "srv:/cvs/app", but not in "srv:/cvs/apple". A result other than npos
    // is at least 1, which GetPathHead needs for its `position - 1`.
    const std::size_t slash = FindNoCase(ToSlashes(path) + "/", Concat("/", ToSlashes(module), "/"));
    return slash == path.npos ? slash : slash + 1;
}

std::string CvsUtils::GetDisplayRep() const {
    const std::string root = GetMode() == ServerMode::Local ? GetRepRoot() : Concat(GetHost(), ":", GetRepRoot());
    return GetModule().empty() ? root : Concat(root, "\\", GetModule());
}

std::string CvsUtils::GetPathHead(std::string_view path, std::string_view module) {
    const std::size_t position = GetModulePosition(path, module);
    return std::string(position == path.npos ? path : path.substr(0, position - 1));
}

// Whatever follows the module is dropped, and a missing module is added: with module "app", both
// "D:\work\app\src" and "D:\work" become "D:\work\app".
std::string CvsUtils::AdjustWorkRoot(std::string_view path) const {
    return path.empty() ? std::string() : Concat(GetPathHead(path), "\\", GetModule());
}

std::string CvsUtils::GetPathTail(std::string_view path, std::string_view module) {
    const std::size_t position = GetModulePosition(path, module);
    return std::string(position == path.npos ? path : path.substr(position));
}

std::string CvsUtils::StpLocalDir(bool withModule) const {
    // A local repository has no host, and its modules must not land among the folders of projects.
    const std::string host = GetHost().empty() ? "_" : SafeFileName(GetHost(), NonAscii::Replace);
    // A bound project brings its own folder. Otherwise the folder is named after the host, and
    // only the module tells apart the connections to one host.
    const std::string folder =
        settings_.project ? settings_.project->GetLocalPath() : RCSSetup::GetLocalDataPath() + host;
    return withModule ? Concat(folder, "\\", GetModule()) : folder;
}

std::string CvsUtils::StpLocalPath() const {
    // No separator is added here because StpRepDir begins with one.
    return Concat(StpLocalDir(true), StpRepDir);
}

}  // namespace orvane
