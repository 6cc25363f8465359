/*
 * Lists a work folder from a SourceSafe database by mapping its path below the work root onto the
 * project's module and reading that item's children.
 */
#include "programs/orvane/SourceSafe.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/sourcesafe/SsDatabase.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"
#include "programs/orvane/Targets.h"

namespace orvane::cli {

std::optional<std::vector<std::string>> ListSourceSafeFolder(const std::string& folder) {
    const ProjectData& project = ActiveProjectOf(folder);
    // A module that is not found counts as a failure, whereas a missing folder below it gives an
    // empty list.
    const auto database = project.IsNull() ? nullptr : SSOpenDatabase(project.prm.remote);
    if (!database || !SSFindItem(*database, project.prm.remote.Module)) return std::nullopt;

    std::vector<std::string> names;
    // `folder` must begin with the work root: below `C:\w`, `C:\w\src` leaves `src`.
    const std::string itemPath = JoinPath(ToBackslashes(project.prm.remote.Module),
                                          TrimLeft(folder.substr(project.WorkstationWorkRoot().size()), "\\"));
    const auto item = SSFindItem(*database, itemPath);
    if (!item) return names;  // A folder of the user's own.
    try {
        for (int index = 1; index <= item->Count(); ++index) {
            const auto child = item->Item(index);
            const std::string name = GetNameOfPath(ToBackslashes(child->Spec()));
            if (child->GetType() == IVSSItem::Type::File) {
                names.push_back(name);
            } else if (project.prm.includeSubFolders) {
                // `AddServerEntries` tells folders by this backslash.
                names.push_back(name + '\\');
            }
        }
    } catch (const AutomationError&) {
        // Names gathered so far are dropped, so the walk reports the folder instead of taking a
        // partial list as whole.
        return std::nullopt;
    }
    return names;
}

}  // namespace orvane::cli
