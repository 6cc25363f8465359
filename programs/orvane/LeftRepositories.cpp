#include "programs/orvane/LeftRepositories.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Ascii.h"
#include "platform/CArchive.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "programs/orvane/FolderRecords.h"
#include "programs/orvane/RecordsFile.h"

namespace orvane::cli {
namespace {

/// Beside a project's work folder in the user's registry: the repository that the project was of, once left.
constexpr std::string_view LeftValue = "WorkFolderOfRepository";
constexpr std::string_view WorkFolderValue = "WorkFolder";
constexpr std::string_view RecordsFileName = ",records";

/// The archive that a file's saved record names, which is its first field after the version word.
std::optional<std::string> ArchiveNamedBy(std::string_view record) {
    CArchive archive = CArchive::Loading(std::string(record));
    try {
        archive.ReadDword();
        return archive.ReadString();
    } catch (const CArchiveException&) {
        return std::nullopt;
    }
}

/// The repository that holds `archive`: the nearest folder above it that holds one.
std::optional<std::string> RepositoryHolding(std::string_view archive) {
    std::string folder = GetFolderOfPath(archive);
    while (!folder.empty()) {
        if (HoldsRepository(folder)) return folder;
        std::string above = GetFolderOfPath(TrimRight(folder, "\\"));
        if (above.size() >= folder.size()) break;
        folder = std::move(above);
    }
    return std::nullopt;
}

/// The repository whose archives the records of the files in `workFolder`, or in the folders below it, name. Nothing
/// where no record names an archive in a repository that is there.
std::optional<std::string> RepositoryOfRecordedFiles(std::string_view workFolder) {
    const std::optional<std::string> mirror = ToHostPath(GetFolderOfPath(FolderRecords::PathOf(workFolder)));
    if (!mirror) return std::nullopt;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(*mirror, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->path().filename() != RecordsFileName) continue;
        // The files of one folder are all of one project.
        const records::Snapshot all = records::Snapshot::ReadAll(FromHostPath(entry->path().string()));
        const std::vector<records::Saved> saved = all.All();
        if (saved.empty()) continue;
        const std::optional<std::string> archive = ArchiveNamedBy(saved.front().record);
        if (const std::optional<std::string> repository = archive ? RepositoryHolding(*archive) : std::nullopt)
            return repository;
    }
    return std::nullopt;
}

}  // namespace

bool HoldsRepository(const std::string& root) {
    const std::string master = RCSSetup::GetSetupFileName(root);
    return files::Exists(master) || files::Exists(ReplaceExtension(master, RCSSetup::FileBackupExt));
}

std::vector<std::string> LeaveRepository(const std::string& previous, const std::vector<std::string>& projects) {
    std::vector<std::string> left;
    const RegKey product = ProductKey(Hive::User);
    for (const std::string& name : product.SubKeyNames()) {
        // A work folder of a project that the repository does not have was left before, with its own repository.
        if (std::ranges::none_of(projects, [&](const std::string& project) { return EqualsNoCase(project, name); }))
            continue;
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
    const std::string now = GetFolderOfPath(RCSSetup::GetSetupFileName());
    std::string owner;
    std::string root;
    std::optional<std::string> repository;
    for (const std::string& name : product.SubKeyNames()) {
        const RegKey project = product.SubKey(name);
        const std::string folder = project.GetString(WorkFolderValue);
        if (folder.empty() || folder.size() <= root.size() || !PathStartsWith(path, TrimRight(folder, "\\"))) continue;
        std::optional<std::string> left = project.FindString(LeftValue);
        // Without a note, a work folder of a project that this repository does not have may have been left under a
        // build that kept none: what its records name tells where it belongs, if anything does. One whose project's
        // definition cannot be read, or that this repository has had, is told of as that.
        if (!left && (ProjectData::ProjectExists(name) || !SetupContext::Get().UnreadableDefinitions().empty()))
            continue;
        std::optional<std::string> recorded = left ? std::nullopt : RepositoryOfRecordedFiles(folder);
        if (recorded && IsSamePath(*recorded, now)) continue;
        owner = name;
        root = folder;
        repository = left ? std::move(left) : std::move(recorded);
    }
    if (owner.empty()) return {};
    const std::string where = Concat("it lies in ", DisplayPath(root), ", your work folder of the project ", owner);
    if (!repository) {
        return Concat(where, ", which this repository does not have; if it is of a repository that this workstation ",
                      "left, 'orvane init --repository WHERE --project ", owner, "' in ", DisplayPath(root),
                      ", with WHERE the repository that holds the project ", owner, ", takes it back there");
    }
    return Concat(where, " of the repository ", DisplayPath(*repository), ", which this workstation has left",
                  now.empty() ? "" : Concat(" for ", DisplayPath(now)), "; 'orvane init --repository ",
                  DisplayPath(*repository), " --project ", owner, "' in ", DisplayPath(root), " takes it back there");
}

}  // namespace orvane::cli
