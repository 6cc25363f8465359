#include "programs/orvane/Ftp.h"

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/remote/ftp/OrvaneFileActions.h"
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
    std::vector<std::string> names;
    for (const FtpDirEntry& entry : *listing) {
        if (entry.isFolder) {
            // A writer's claim on a name, no folder of the project's.
            if (entry.name.starts_with(".orvane-add-")) continue;
            names.push_back(entry.name + '\\');
        } else if (entry.name.ends_with(Suffix)) {
            names.push_back(entry.name.substr(0, entry.name.size() - Suffix.size()));
        }
    }
    return names;
}

bool FtpArchiveIsUnderWay(const std::string& work) {
    const auto [folder, name] = SplitPath(work);
    const ProjectData& project = ActiveProjectOf(folder);
    if (project.IsNull()) return false;
    auto& client = dynamic_cast<MyFTPClient&>(project.prm.GetFtpClient());
    const auto listing = client.GetDirLs(TrimLeft(folder.substr(project.WorkstationWorkRoot().size()), "\\"));
    if (!listing) return false;
    // The name claimed by a writer that makes the archive, the archive on its way up, or taken by the lock of a
    // writer who found it there.
    const std::string archive = Concat(name, OrvaneFileActions::RemoteSuffix);
    return std::ranges::any_of(*listing, [&archive](const FtpDirEntry& entry) {
        if (entry.isFolder) return entry.name == ".orvane-add-" + archive;
        return entry.name.starts_with(archive + ".new") || entry.name == archive + ".lk";
    });
}

}  // namespace orvane::cli
