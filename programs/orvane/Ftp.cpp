#include "programs/orvane/Ftp.h"

#include <algorithm>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/remote/ftp/OrvaneFileActions.h"
#include "orvcore/remote/ftp/RemoteArchive.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"
#include "programs/orvane/Targets.h"

namespace orvane::cli {

std::optional<std::vector<std::string>> ListFtpFolder(const std::string& folder) {
    const ProjectData& project = ActiveProjectOf(folder);
    if (project.IsNull()) return std::nullopt;
    auto& client = dynamic_cast<MyFTPClient&>(project.prm.GetFtpClient());
    const auto listing = client.GetDirLs(TrimLeft(folder.substr(project.WorkstationWorkRoot().size()), "\\"));
    if (!listing) return std::nullopt;

    constexpr std::string_view Suffix = OrvaneFileActions::RemoteSuffix;
    constexpr std::string_view Lock = ".lk";
    const std::string Held = Concat(Suffix, Lock);
    std::vector<std::string> names;
    for (const FtpDirEntry& entry : *listing) {
        if (entry.isFolder) {
            // A writer's claim on a name, no folder of the project's.
            if (entry.name.starts_with(".orvane-add-")) continue;
            names.push_back(entry.name + '\\');
        } else if (entry.name.ends_with(Suffix)) {
            names.push_back(entry.name.substr(0, entry.name.size() - Suffix.size()));
        } else if (entry.name.ends_with(Held)) {
            // A document whose archive another writer holds just now, under its lock's name.
            const std::string archive = entry.name.substr(0, entry.name.size() - Lock.size());
            const auto isArchive = [&archive](const FtpDirEntry& other) {
                return !other.isFolder && other.name == archive;
            };
            if (std::ranges::none_of(*listing, isArchive)) {
                names.push_back(archive.substr(0, archive.size() - Suffix.size()));
            }
        }
    }
    return names;
}

FtpArchiveWork FtpArchiveAtWork(const std::string& work) {
    const auto [folder, name] = SplitPath(work);
    const ProjectData& project = ActiveProjectOf(folder);
    if (project.IsNull()) return FtpArchiveWork::None;
    auto& client = dynamic_cast<MyFTPClient&>(project.prm.GetFtpClient());
    const auto listing = client.GetDirLs(TrimLeft(folder.substr(project.WorkstationWorkRoot().size()), "\\"));
    if (!listing) return FtpArchiveWork::None;

    const std::string archive = Concat(name, OrvaneFileActions::RemoteSuffix);
    const auto listed = [&listing](const std::string& entry, bool isFolder) {
        return std::ranges::any_of(*listing,
                                   [&](const FtpDirEntry& at) { return at.isFolder == isFolder && at.name == entry; });
    };
    // The name claimed by a writer that makes the archive, or a new archive on its way up under its writer's own name
    // (the lock's holder stages its change as NAME.new alone).
    const std::vector<std::string> claims = RemoteArchive::ClaimNamesOf(archive);
    const bool adding = std::ranges::any_of(claims, [&](const std::string& claim) { return listed(claim, true); }) ||
                        std::ranges::any_of(*listing, [&archive](const FtpDirEntry& entry) {
                            return !entry.isFolder && entry.name.size() > archive.size() + 4 &&
                                   entry.name.starts_with(archive + ".new");
                        });
    if (adding) return FtpArchiveWork::Adding;
    // Where the archive is listed beside its lock, the lock's holder has put the changed archive in its place.
    return listed(archive + ".lk", false) && !listed(archive, false) ? FtpArchiveWork::Held : FtpArchiveWork::None;
}

namespace {

/// The names on the server of a document's archive and of its lock.
std::pair<std::string, std::string> RemoteNames(RCSFile& file) {
    std::string lock = file.GetActions()->GetLockFileName();
    std::string archive = lock.substr(0, lock.size() - std::string_view(".lk").size());
    return {std::move(archive), std::move(lock)};
}

}  // namespace

bool FtpArchiveIsListedHeld(RCSFile& file) {
    if (!file.GetActions() || !file.GetPrm().IsFtpRepository()) return false;
    auto& client = dynamic_cast<MyFTPClient&>(file.GetPrm().GetFtpClient());
    const auto [archive, lock] = RemoteNames(file);
    return client.GetFileTime(archive, false) == LsFileCache::NoSuchFile && client.GetFileTime(lock, false) > 0;
}

bool PutBackAbandonedFtpArchive(RCSFile& file) {
    if (!file.GetActions() || !file.GetPrm().IsFtpRepository()) return false;
    auto& client = dynamic_cast<MyFTPClient&>(file.GetPrm().GetFtpClient());
    return RemoteArchive(client, RemoteNames(file).first).PutBackAbandoned();
}

}  // namespace orvane::cli
