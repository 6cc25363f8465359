#include "programs/orvane/LeftRepositories.h"

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/HostPath.h"
#include "platform/Registry.h"
#include "platform/Strings.h"

namespace orvane::cli {
namespace {

/// Beside a project's work folder in the user's registry: the repository that the project was of, once left.
constexpr std::string_view LeftValue = "WorkFolderOfRepository";
constexpr std::string_view WorkFolderValue = "WorkFolder";

}  // namespace

std::vector<std::string> LeaveRepository(const std::string& previous) {
    std::vector<std::string> left;
    const RegKey product = ProductKey(Hive::User);
    for (const std::string& name : product.SubKeyNames()) {
        const RegKey project = product.SubKey(name);
        const std::optional<std::string> folder = project.FindString(WorkFolderValue);
        if (!folder || folder->empty() || project.FindString(LeftValue)) continue;
        if (project.SetString(LeftValue, previous))
            left.push_back(Concat(DisplayPath(*folder), " (project ", name, ")"));
    }
    return left;
}

void Rejoined(std::string_view project) {
    const RegKey key = ProductKey(Hive::User).SubKey(project);
    if (key.FindString(LeftValue)) key.DeleteValue(LeftValue);
}

std::string LeftFolderOf(std::string_view path) {
    const RegKey product = ProductKey(Hive::User);
    std::string owner;
    std::string root;
    std::string repository;
    for (const std::string& name : product.SubKeyNames()) {
        const RegKey project = product.SubKey(name);
        const std::optional<std::string> left = project.FindString(LeftValue);
        const std::string folder = project.GetString(WorkFolderValue);
        if (!left || folder.empty() || folder.size() <= root.size()) continue;
        if (!PathStartsWith(path, TrimRight(folder, "\\"))) continue;
        owner = name;
        root = folder;
        repository = *left;
    }
    if (owner.empty()) return {};
    const std::string now = GetFolderOfPath(RCSSetup::GetSetupFileName());
    return Concat("it lies in ", DisplayPath(root), ", your work folder of the project ", owner, " of the repository ",
                  DisplayPath(repository), ", which this workstation has left",
                  now.empty() ? "" : Concat(" for ", DisplayPath(now)), "; 'orvane init --repository ",
                  DisplayPath(repository), " --project ", owner, "' in ", DisplayPath(root), " takes it back there");
}

}  // namespace orvane::cli
