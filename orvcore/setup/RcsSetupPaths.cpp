// Where things are: the master setup file, the installation, and the folders of the user's data.

#include <mutex>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr std::string_view SetupFileValue = "SetupFileName";
constexpr std::string_view ProgramBaseValue = "ProgramBase";

/// The product's folder inside one of the user's; empty when it cannot be created.
std::string CreateProductFolder(std::string_view base) {
    const std::string folder = Concat(base, Text::ProductFolder.text, "\\");
    return files::CreateDirectory(folder) ? folder : "";
}

std::string ChooseDataFolder() {
    if (RCSSetup::IsExternalUser()) return RCSSetup::GetIisDataPath();
    if (std::string folder = CreateProductFolder(host::ApplicationDataFolder()); !folder.empty()) return folder;
    constexpr std::string_view lastResort = "c:\\orvane\\";
    Verify(files::CreateDirectory(lastResort));
    return std::string(lastResort);
}

std::string ChooseLocalDataFolder() {
    if (RCSSetup::IsExternalUser()) return RCSSetup::GetIisDataPath();
    const std::string folder = CreateProductFolder(host::LocalApplicationDataFolder());
    return folder.empty() ? RCSSetup::GetDataPath() : folder;
}

/// A folder that is chosen once for a workstation, so that the user's data cannot end up in two places.
class ChosenFolder {
public:
    std::string Get(std::string (&choose)()) {
        const std::scoped_lock lock(mutex_);
        if (std::string home = host::Home(); home != home_) {
            folder_ = choose();
            home_ = std::move(home);
        }
        return folder_;
    }

private:
    std::mutex mutex_;
    std::string home_;
    std::string folder_;
};

/// The computer that serves a network path; empty for a local one.
std::string ServerOf(std::string_view path) {
    const std::string share = path.starts_with("\\\\") ? std::string(path) : GetDriveConnection(path.substr(0, 2));
    const auto names = Tokens(share, "\\/");
    return names.empty() ? "" : std::string(names.front());
}

}  // namespace

std::string RCSSetup::GetProgramDir(bool system) const {
    return system ? programBase + "\\System" : programBase;
}

std::string RCSSetup::GetSetupFileName() {
    const std::string forEverybody = ProductKey(Hive::Machine).GetString(SetupFileValue);
    return forEverybody.empty() ? GetUserKey(SetupFileValue) : forEverybody;
}

std::string RCSSetup::GetSetupFileName(std::string_view folder) {
    return Concat(folder, "\\ORVANE.stp");
}

void RCSSetup::SetSetupFileName(std::string_view folder) {
    const std::string file = GetSetupFileName(folder);
    if (!ProductKey(Hive::Machine).SetString(SetupFileValue, file)) {
        Verify(ProductKey(Hive::User).SetString(SetupFileValue, file));
    }
}

void RCSSetup::DeleteSetupFileName() {
    ProductKey(Hive::Machine).DeleteValue(SetupFileValue);
    ForceDeleteFile(DynamicXmlFileName());
}

std::string RCSSetup::GetProgramBase() {
    return ProductKey(Hive::Machine).GetString(ProgramBaseValue);
}

void RCSSetup::SetProgramBase(std::string_view folder) {
    Verify(ProductKey(Hive::Machine).SetString(ProgramBaseValue, folder));
}

std::string RCSSetup::GetDataPath() {
    static ChosenFolder chosen;
    return chosen.Get(ChooseDataFolder);
}

std::string RCSSetup::GetLocalDataPath() {
    static ChosenFolder chosen;
    return chosen.Get(ChooseLocalDataFolder);
}

std::string RCSSetup::GetIisDataPath() {
    std::string folder = ProductKey(Hive::Machine).GetString(WebrootEntry) + "\\Work\\Data\\";
    Verify(files::CreateDirectory(folder));
    return folder;
}

std::string RCSSetup::DynamicXmlFileName() {
    return GetDataPath() + "Addata.stp";
}

std::string RCSSetup::GetCacheDir() {
    const std::string& folder = TheSetup().sysParam.cachePath;
    Verify(!folder.empty());
    return folder;
}

bool RCSSetup::ValidateCacheDir(std::string_view folder, bool showMessage) {
    if (Verify(files::CreateDirectory(folder)) && files::CanCreateIn(folder)) return true;
    if (showMessage) ShowError(Text::CacheFolderNotWritable, folder);
    return false;
}

bool RCSSetup::ValidateCacheDir(bool showMessage) const {
    return ValidateCacheDir(sysParam.cachePath, showMessage);
}

std::string RCSSetup::GetMapFileName() {
    return Concat(GetCacheDir(), TheSetup().currentUser, "rcsfile.map");
}

void RCSSetup::RemoveMapFileName() {
    ForceDeleteFile(GetMapFileName());
}

bool RCSSetup::GetProjectRoot(std::string_view project, std::string& repositoryRoot, std::string& workRoot,
                              std::string& localWorkFolder) {
    const ProjectData& found = ProjectData::GetProject(project, false, false);
    if (found.IsNull()) return false;
    repositoryRoot = found.RepositoryRoot();
    workRoot = found.WorkRoot(true);
    localWorkFolder = found.GetLocalWorkDir();
    return true;
}

bool RCSSetup::GetProjectRoot(std::string_view project, std::string& repositoryRoot, std::string& workRoot) {
    const auto roots = ProjectData::GetProjectRoot(project);
    if (!roots) return false;
    repositoryRoot = roots->repository;
    workRoot = roots->work;
    return true;
}

std::string RCSSetup::GetSignature() const {
    const std::string server = ServerOf(repositoryRoot);
    return (server.empty() ? host::ComputerName() : server) + std::to_string(createTime);
}

}  // namespace orvane
