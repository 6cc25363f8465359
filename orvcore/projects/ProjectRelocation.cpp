// Carrying the projects over when the central repository is set up again, in the same place or in another.

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

// Copies the files of the root into the folder for old versions, then deletes the numbered backups
// there. The first copy that fails ends everything, so no backup is deleted unless all the files
// have been kept.
void KeepOldVersion(std::string_view root) {
    const std::string folder = JoinPath(root, "Recycled\\OldVer");
    const auto keep = [&](const std::string& file) {
        return files::Copy(file, JoinPath(folder, GetNameOfPath(file)), files::Existing::ReplaceReadOnly);
    };
    if (!files::CreateDirectory(folder) || !std::ranges::all_of(FilesIn(root, "*"), keep)) return;
    for (const std::string& backup : FilesIn(root, Concat("prj00*.", RCSSetup::FileBackupExt))) ForceDeleteFile(backup);
}

/// Replaces nothing: the new root already has its own setup files. It may also lie inside the old one.
bool CopyMissingFiles(std::string_view from, std::string_view to, std::string_view newRoot) {
    const auto entries = files::List(from);
    if (!entries || !files::CreateDirectory(to)) return false;
    return std::ranges::all_of(*entries, [&](const files::Entry& entry) {
        const std::string source = JoinPath(from, entry.name);
        const std::string target = JoinPath(to, entry.name);
        // Without the test for the new root, copying C:\Rep to C:\Rep\New would descend into its
        // own target without end.
        if (entry.isFolder) return IsSamePath(source, newRoot) || CopyMissingFiles(source, target, newRoot);
        // An existing target counts as done, so a copy that stopped halfway can be taken up again.
        return files::Exists(target) || files::Copy(source, target, files::Existing::Keep);
    });
}

bool CopyRepositoryIfWanted(std::string_view oldRoot, std::string_view newRoot) {
    // False means "not copied", whether the user declined or the copying failed; SaveProjects
    // offers to map to the old root in both cases.
    if (!Ask(Text::CopyToNewRoot, oldRoot, newRoot) || !Ask(Text::ConfirmLongOperation)) return false;
    const SysWaitCursor wait;
    if (CopyMissingFiles(oldRoot, newRoot, newRoot)) return true;
    ShowError(Text::RepositoryNotCopied, oldRoot, newRoot, files::LastErrorText());
    return false;
}

}  // namespace

bool ProjectData::SaveProjects(std::string_view newRoot, std::string_view oldRoot) {
    if (oldRoot.empty() || EqualsNoCase(oldRoot, newRoot)) {
        KeepOldVersion(newRoot);
        return true;
    }
    const bool mapToOldRoot = !CopyRepositoryIfWanted(oldRoot, newRoot) && Ask(Text::MapToOldRoot, oldRoot);

    // Saving one project touches the definitions of others, so all must have left the old root first.
    std::vector<ProjectData*> projects = AllProjects();
    // A project without a definition file has nothing to move.
    std::erase_if(projects, [](const ProjectData* project) { return project->projectFile_.empty(); });
    for (ProjectData* project : projects) {
        project->projectFile_ = JoinPath(newRoot, GetNameOfPath(project->projectFile_));
        if (mapToOldRoot && project->IsCentralRepProject()) {
            // Done before repRoot_ changes. With the old root C:\Rep, a repRoot_ of \Docs becomes
            // C:\Rep\Docs, so the project goes on using its archives there.
            project->workRoot_ = project->WorkRoot(false);
            project->repRoot_.insert(0, oldRoot);
        }
    }
    bool all = true;
    // The &= lets the loop go on after a failure, so one bad project does not keep the others from
    // being saved.
    for (ProjectData* project : projects) all &= project->SaveInNewRoot();
    return all;
}

bool ProjectData::SaveInNewRoot() {
    loadTime_ = ProjectModificationTime();
    // The order matters: ConnectToExistingPrj is tried only for a project that is neither on a
    // network nor in the central repository. Where the data stays, saving the definition is
    // enough; otherwise the parameters are set up anew and everything is written.
    const bool dataStays =
        prm.IsNetworkProject() || (!IsCentralRepProject() && ConnectToExistingPrj(projectName_, repRoot_, prm, false));
    if (dataStays) return Save({SaveOptions::Definition});
    InitProjectPrm();
    return Save(SaveAllOptions);
}

}  // namespace orvane
