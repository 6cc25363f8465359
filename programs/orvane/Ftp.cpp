#include "programs/orvane/Ftp.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/remote/ftp/OrvaneFileActions.h"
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
            names.push_back(entry.name + '\\');
        } else if (entry.name.ends_with(Suffix)) {
            names.push_back(entry.name.substr(0, entry.name.size() - Suffix.size()));
        }
    }
    return names;
}

}  // namespace orvane::cli
