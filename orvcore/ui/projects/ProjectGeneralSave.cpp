// What the General page checks and stores when it is left.

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/ui/projects/ProjectGeneral.h"
#include "orvcore/util/text/PageTexts.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Files.h"
#include "platform/Seam.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::size_t MaxRootLength = 248;
constexpr std::string_view ImportStagingFolder = "C:\\Temp\\SSImport";

}  // namespace

bool ProjectGeneral::OnSave() {
    if (fields_.name.empty()) return Refuse(name_, Text::ProjectNameMissing);
    fields_.workRoot = std::string(TrimRight(fields_.workRoot, "\\"));
    return CheckLengths() && CheckName() && StoreKind() && CheckRoots() && StageImport() && CheckWorkMode() &&
           ConnectToRepository();
}

bool ProjectGeneral::CheckLengths() {
    if (IsCentralRepository()) {
        const std::size_t length = RCSSetup::TheSetup().repositoryRoot.size() + fields_.workRoot.size();
        return length <= MaxRootLength || Refuse(workRoot_, Text::CentralRootTooLong);
    }
    if (kind_ == RepositoryKind::Alternate && fields_.repositoryRoot.size() > MaxRootLength) {
        return Refuse(repositoryRoot_, Text::RootTooLong);
    }
    return fields_.workRoot.size() <= MaxRootLength || Refuse(workRoot_, Text::RootTooLong);
}

bool ProjectGeneral::CheckName() {
    // Under the name of another project, the definition would replace that one.
    if (!isNew_ && fields_.name == initialName_) return true;
    return (fields_.name != ImportStagingProject && ProjectData::ValidNewName(fields_.name)) || Refuse(name_);
}

bool ProjectGeneral::StoreKind() {
    prm_.SetRepositoryImplementation(ImplementationOf(kind_));
    if (kind_ == RepositoryKind::Cvs && optionsConfigured_)
        fields_.workRoot = prm_.cvs.AdjustWorkRoot(fields_.workRoot);
    if (kind_ == RepositoryKind::TeamFoundation) prm_.remote.ReadOnly = true;
    if (kind_ == RepositoryKind::SourceSafe) {
        prm_.remote.ReadOnly = !importFromSourceSafe_;
        fields_.workRoot = Installed<SourceSafeStore>().OpenProject(prm_);
        if (fields_.workRoot.empty()) return Refuse(options_, Text::NoSourceSafeWorkFolder);
        files::CreateDirectory(fields_.workRoot);
    }
    return !isNew_ || IsLocal(kind_) || optionsConfigured_ || Refuse(options_, Text::OptionsNotConfigured);
}

bool ProjectGeneral::CheckRoots() {
    const bool workRootIsNew = initialWorkRoot_.empty() || fields_.workRoot != initialWorkRoot_;
    if (workRootIsNew && !ProjectData::ValidWorkRoot(fields_.name, fields_.workRoot, false, true, false)) {
        return Refuse(workRoot_);
    }
    if (kind_ != RepositoryKind::Alternate) return true;
    std::string error;
    return ProjectData::ValidAltRepRoot(fields_.name, fields_.repositoryRoot, true, error) || Refuse(repositoryRoot_);
}

bool ProjectGeneral::StageImport() {
    if (!importFromSourceSafe_) {
        if (ProjectData::ProjectExists(ImportStagingProject)) ProjectData::RemoveProject(ImportStagingProject);
        return true;
    }
    if (!importConfigured_) return Refuse(importOptions_, Text::ImportNotConfigured);

    ProjectPrm source;
    source.SetRepositoryImplementation(RepositoryImplementation::SourceSafe);
    source.remote = {
        .Host = import_.databasePath, .User = import_.user, .Password = import_.password, .Module = import_.project};
    source.includeSubFolders = fields_.includeSubFolders;
    source.SetPrmLocallyChanged(ProjectPrm::Fields::IncludeSubFolders);

    files::CreateDirectory(ImportStagingFolder);
    std::string error;
    return ProjectData::AddSubProject(ImportStagingProject, ImportStagingFolder, RCSSetup::TheSetup().currentUser,
                                      &source, ProjectData::SaveAllOptions, true, false, error) ||
           Refuse(importOptions_);
}

bool ProjectGeneral::CheckWorkMode() {
    if (kind_ != RepositoryKind::Cvs || Fields().workMode == WorkingMode::ConcurrentChanges) return true;
    return Ask(Severity::Warning, Text::CvsModeRecommended) || Refuse(workModes_);
}

bool ProjectGeneral::ConnectToRepository() {
    if (!isNew_ && EqualsNoCase(IdentifyingRoot(), initialRoot_)) return true;

    const bool central = IsCentralRepository();
    const std::string root = central ? ProjectData::AbsoluteToRepository(fields_.workRoot) : fields_.repositoryRoot;
    if (ProjectData::ConnectToExistingPrj(fields_.name, root, prm_, central)) {
        if (!Ask(Severity::Warning, Text::ConnectToExistingProject)) return Refuse(repositoryRoot_);
        EndSheet();
    }

    std::string error;
    if (!prm_.IsIisRepository() || Installed<InternetStore>().CreateProject(prm_.remote, fields_.workRoot, error))
        return true;
    ShowError(error);
    return Refuse(options_);
}

}  // namespace orvane
