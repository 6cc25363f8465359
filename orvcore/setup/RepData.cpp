/*
 * Finds the repository record that a project belongs to, and carries out the project explorer's
 * commands. A search compares the roots in the setup's table with the project's own root, and
 * falls back on a record derived from the project's parameters, which joins the table for later
 * searches. The commands keep no state: they ask the user through the installed `ProjectWindows`
 * and leave the changes to it, `RCSSetup` and `ProjectData`.
 */
#include "orvcore/setup/RepData.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectWindows.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// In the root of a CVS or FTP project, a colon follows the host.
bool Holds(std::string_view repositoryRoot, std::string_view projectRoot) {
    return !repositoryRoot.empty() && PathStartsWith(projectRoot, repositoryRoot, ':');
}

// Each kind takes its root from a different place: the setup or the project's path for local RCS,
// the parameters for the others. The root later becomes the key in the table, so it must be what
// identifies the repository.
std::optional<RepData> MakeUpRecord(const ProjectData& project) {
    const ProjectPrm& prm = project.prm;
    RepData record;
    record.RepType = static_cast<int>(prm.GetRepositoryImplementation());
    record.saveFlag = false;
    switch (prm.GetRepositoryImplementation()) {
    case RepositoryImplementation::LocalRcs:
        record.Root = RCSSetup::TheSetup().repositoryRoot;
        if (Holds(record.Root, project.RepositoryRoot())) {
            record.Name = "Central Orvane Repository";
            return record;
        }
        // A project outside the central repository is grouped by the root of its path, so projects
        // under the same path root come to share one record.
        record.Root = GetPathRoot(project.RepositoryRoot());
        break;
    case RepositoryImplementation::Cvs:
        // A local repository has no host, and is known by its folder.
        if (prm.cvs.GetMode() == CvsUtils::ServerMode::Local) {
            record.Root = prm.cvs.GetRepRoot();
            record.Name = Concat(DisplayPath(record.Root), " Repository");
            return record;
        }
        record.Root = prm.cvs.GetHost();
        break;
    case RepositoryImplementation::SourceSafe:
    case RepositoryImplementation::Ftp:
    case RepositoryImplementation::Internet:
    case RepositoryImplementation::TeamFoundation:
        record.Root = prm.remote.Host;
        record.User = prm.remote.User;
        record.Password = prm.remote.Password;
        break;
    default: return std::nullopt;
    }
    // The name is the root with its backslashes replaced: "srv\db" gives "srv_db Repository".
    record.Name = ReplaceAll(record.Root, "\\", "_") + " Repository";
    return record;
}

}  // namespace

std::string RepData::FixRepositoryRoot(std::string_view root) const {
    const bool isDatabase = RepType == static_cast<int>(RepositoryImplementation::SourceSafe);
    return isDatabase ? Concat("<", root, ">\\") : std::string(root);
}

std::optional<RepData> RepData::FindBestRep(const ProjectData& project) {
    CStrMap<RepData>& table = RCSSetup::TheSetup().GetRepMap();
    const std::string projectRoot = project.RepositoryRoot();
    const RepData* best = nullptr;
    std::size_t longest = 0;
    for (const auto& [key, record] : table) {
        if (record.RepType != static_cast<int>(project.prm.GetRepositoryImplementation())) continue;
        // The key is first brought into the form in which the project's root is written. Both the
        // length and the prefix test below use that form.
        const std::string root = record.FixRepositoryRoot(key);
        // The longest root wins: of "D:\rep" and "D:\rep\team", a project in "D:\rep\team\x" gets
        // the second, whatever their order in the table. An empty root is never longer than 0 and
        // so never wins.
        if (root.size() <= longest || !Holds(root, projectRoot)) continue;
        best = &record;
        longest = root.size();
    }
    if (best) return *best;

    // A record of another kind for the same host stays: the next save of the table would otherwise lose it.
    auto madeUp = MakeUpRecord(project);
    if (madeUp) table.try_emplace(madeUp->Root, *madeUp);
    return madeUp;
}

// The table is keyed by root, so the names are searched one by one. If two records share a name,
// the first in the table's order is returned.
std::optional<RepData> RepData::FindRepByName(std::string_view name) {
    for (const auto& [root, record] : RCSSetup::TheSetup().GetRepMap()) {
        if (EqualsNoCase(record.Name, name)) return record;
    }
    return std::nullopt;
}

bool RepData::HandleRepAdd() {
    return Installed<ProjectWindows>().EditRepository(nullptr);
}

bool RepData::HandleRepEdit(std::string_view name) {
    const auto found = FindRepByName(name);
    Verify(found.has_value());
    // The window gets a copy, not a pointer into the table. For an unknown name it opens with an
    // empty record, not with null, which is what `HandleRepAdd` passes.
    const RepData record = found.value_or(RepData());
    if (!Installed<ProjectWindows>().EditRepository(&record)) return false;
    RCSSetup::ReloadSetup();
    return true;
}

bool RepData::HandlePrjRepAdd(std::string_view name, bool edit) {
    return RCSSetup::HandlePrjRepAdd(name, edit);
}

// `name` is assigned last, so on a cancel, an empty answer, a name already in use or a failed
// rename the caller keeps the old one.
bool RepData::HandlePrjRename(std::string& name) {
    const auto newName = Installed<ProjectWindows>().AskProjectName(name);
    if (!newName || newName->empty()) return false;
    if (!ProjectData::GetProject(*newName, false, false).IsNull()) {
        ShowError(Text::ProjectAlreadyDefined, *newName);
        return false;
    }
    if (!ProjectData::RenameProject(name, *newName)) return false;
    name = *newName;
    return true;
}

bool RepData::HandlePrjRemove(std::string_view name) {
    return ProjectData::RemoveProject(name);
}

}  // namespace orvane
