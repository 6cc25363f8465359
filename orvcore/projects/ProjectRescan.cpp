// Bringing back projects whose definitions were lost or removed.

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SafeFile.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

/// One file for each removed project: its definition, or its backup where only that is left.
std::vector<std::string> RemovedDefinitions() {
    const std::string bin = Concat(ProjectData::RepositoryBase(), RCSSetup::RemovedSubFolder);
    std::vector<std::string> paths = FilesIn(bin, "*");
    std::erase_if(paths, [](const std::string& path) {
        return EqualsNoCase(path, BackupName(path)) && files::Exists(ReplaceExtension(path, DefinitionExtension));
    });
    return paths;
}

}  // namespace

void ProjectData::ScanProjects() {
    const auto reply = Message(Severity::Question, Text::RescanProjects).AskWithCheckBox(Text::PromptToRestore);
    if (!reply.yes) return;
    RestoreBackupPrj();
    if (reply.checked) {
        if (!Ask(Text::ConfirmRestoring)) return;
        RestoreDeletedPrjs();
    }
    ForceDeleteFile(ProjectsDirName());
    RCSSetup::ReloadSetup();
    RCSSetup::PrjSetChanged();
}

void ProjectData::RestoreBackupPrj() {
    for (const std::string& backup :
         FilesIn(RepositoryBase(), Concat(DefinitionPrefix, "*.", RCSSetup::FileBackupExt))) {
        files::Copy(backup, ReplaceExtension(backup, DefinitionExtension), files::Existing::Keep);
    }
}

void ProjectData::RestoreDeletedPrjs() {
    for (const std::string& path : RemovedDefinitions()) {
        ProjectData removed;
        if (!removed.DoLoadProjectXml(path) || !Ask(Text::RetrieveProject, removed.projectName_)) continue;
        if (!removed.RestoreDefinition()) continue;
        ForceDeleteFile(path);
        ForceDeleteFile(BackupName(path));
    }
}

bool ProjectData::RestoreDefinition() {
    // Adding under a name that is in use would redefine that project.
    if (!ValidNewName(projectName_)) return false;

    // These groups are written only if the repository has lost the project's own.
    prm.CreateDefaultGroups();
    const std::string admin = RCSSetup::TheSetup().currentUser;
    if (!IsCentralRepProject()) {
        return AddAltProject(projectName_, repRoot_, WorkRoot(true), admin, &prm, SaveAllOptions, true);
    }
    std::string message;
    return AddSubProject(projectName_, RepositoryBase() + repRoot_, admin, &prm, CalcSaveOptions, false, false,
                         message);
}

}  // namespace orvane
