// What programs call to make sure that a folder has its project.

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectSheets.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Ascii.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// Takes the name by value: the caller's may belong to a project that the reload destroys.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy must outlive the reload.
bool ReloadNewPrj(std::string project, bool noReload) {
    if (!noReload && !RCSSetup::ReloadSetup()) return false;
    ProjectData::GetProject(project);
    if (!noReload && AssertTraceIsOn()) Verify(ProjectData::ValidateProject(project));
    return true;
}

/// Whether `work` is one of the project's folders, or the user wants to go on although it is not.
bool AcceptWorkFolder(const ProjectData& project, std::string_view work) {
    const std::string shared = project.WorkRoot(true);
    if (EqualsNoCase(work, shared) || EqualsNoCase(work, project.GetLocalWorkDir())) return true;
    return Ask(Severity::Error, Text::WorkPathConflict, project.ProjectName(), shared, work);
}

bool StoreDefinition(const GeneralPageFields& page, std::string_view admin, const ProjectPrm& prm,
                     SaveOptionsMask save) {
    if (!page.isCentral) {
        return ProjectData::AddAltProject(page.name, page.repositoryRoot, page.workRoot, admin, &prm, save, true);
    }
    std::string message;
    // The archives of a project without a shared work root stay in their folder, whatever the work folder.
    if (const ProjectData& known = ProjectData::GetProject(page.name); !known.IsNull() && !known.HasSharedWorkRoot()) {
        return ProjectData::AddSubProject(page.name, known.RepositoryRoot(), admin, &prm, save, false, false, message);
    }
    return ProjectData::AddSubProject(page.name, page.workRoot, admin, &prm, save, true, false, message);
}

void RunStagedImport(std::string_view target) {
    if (!ProjectData::ProjectExists(ImportStagingProject)) return;
    const bool writeRevisionTags = RCSSetup::GetUserKey("enableMsWordKeywords", 0) != 0;
    Installed<SourceSafeStore>().ImportProject(ImportStagingProject, target, writeRevisionTags);
    ProjectData::RemoveProject(ImportStagingProject);
}

}  // namespace

bool RCSSetup::ProjectExists(std::string_view name) {
    return ProjectData::ProjectExists(name);
}

bool RCSSetup::IsWithinRepository(std::string_view path) const {
    return !repositoryRoot.empty() && PathStartsWith(path, repositoryRoot);
}

bool RCSSetup::VerifyProject(std::string& project, std::string& work, bool& isNew, const SheetRequest& request) {
    GeneralPageFields page;
    if (!request.force && project.empty() && work.empty()) {
        if (!ProjectData::SelectProject(project)) return false;
        Verify(GetProjectRoot(project, page.repositoryRoot, work));
        return true;
    }
    if (project.empty() && !work.empty()) project = ProjectData::GetProjectByWork(work).value_or("");

    std::string knownWork;
    isNew = !GetProjectRoot(project, page.repositoryRoot, knownWork);
    if (!isNew && !request.force && EqualsNoCase(knownWork, work)) return true;

    ProjectPrm prm;
    std::string admin;
    ProjectData::GetProject(project, true);  // The sheet is to start from what others have saved.
    SetupContext::Get().GetPrjPrm(project, work, prm, admin, page.repositoryRoot);
    ProjectData::RemoveProject(ImportStagingProject);

    page.name = project;
    page.workRoot = work;
    page.nameEditable = request.editName;
    page.rootsEditable = request.editFolders;
    page.kindEditable = request.chooseKind;
    page.repositoryName = request.repositoryName;
    const auto save =
        EditProject(page, prm, isNew, request.startPage == 'w' ? SheetPage::Workflow : SheetPage::General);
    if (!save) return false;
    project = page.name;
    work = page.workRoot;

    if (!StoreDefinition(page, admin, prm, *save) || !ReloadNewPrj(project, request.noReload)) return false;
    if (!request.noReload) RunStagedImport(project);
    return true;
}

bool RCSSetup::VerifyProject(std::string_view project, std::string_view work, bool add, bool& isNew, bool noReload) {
    if (!Verify(!work.empty())) return false;
    // The root of a drive is no path without its backslash.
    if (work.ends_with('\\') && !work.ends_with(":\\")) work.remove_suffix(1);
    isNew = false;
    if (project.empty()) return ProjectData::GetProjectByWork(work).has_value();

    const ProjectData& known = ProjectData::GetProject(project, false, false);
    if (!known.IsNull()) return AcceptWorkFolder(known, work);

    isNew = true;
    std::string message;
    return add &&
           ProjectData::AddSubProject(project, work, TheSetup().currentUser, nullptr, ProjectData::SaveAllOptions, true,
                                      false, message) &&
           ReloadNewPrj(std::string(project), noReload);
}

bool RCSSetup::VerifyProjectEx(std::string_view project, std::string_view work, bool add, bool& isNew, bool noReload,
                               WorkingMode& workingMode) {
    const std::string name = project.empty() ? ProjectData::GetProjectByWork(work).value_or("") : std::string(project);
    if (!VerifyProject(project, work, add, isNew, noReload)) return false;
    workingMode = ProjectData::GetProject(name).prm.workingMode;
    return true;
}

bool RCSSetup::VerifyAltProject(std::string_view project, std::string_view repositoryRoot, std::string_view work,
                                bool add, bool& isNew, bool noReload) {
    const ProjectData& known = ProjectData::GetProject(project, false, false);
    isNew = known.IsNull();
    if (isNew) {
        return add &&
               ProjectData::AddAltProject(project, repositoryRoot, work, TheSetup().currentUser, nullptr,
                                          ProjectData::SaveAllOptions, true) &&
               ReloadNewPrj(std::string(project), noReload);
    }
    if (!AcceptWorkFolder(known, work)) return false;
    if (EqualsNoCase(known.RepositoryRoot(), repositoryRoot)) return true;
    ShowError(Text::RepositoryPathConflict, project, known.RepositoryRoot(), repositoryRoot);
    return false;
}

bool RCSSetup::HandlePrjRepAdd(std::string_view name, bool edit) {
    SheetRequest request;
    request.force = true;
    std::string project;
    std::string work;
    if (edit) {
        if (!Verify(ProjectExists(name))) return false;
        project = name;
        work = ProjectData::GetProject(name).WorkRoot(true);
        request.editName = false;
    } else {
        request.repositoryName = name;
    }
    bool isNew = false;
    return VerifyProject(project, work, isNew, request);
}

bool RCSSetup::SetLocalWorkDir(std::string_view project, std::string_view branch, std::string_view folder,
                               bool noReload) {
    if (!ProjectData::SetProjectLocalWorkDir(project, branch, folder)) return false;
    // The server may read the registry at once: the value is in place, on disk, when the call that stores it returns.
    PrjSetChanged();
    return noReload || ReloadSetup();
}

bool RCSSetup::SetDeleteEnabled(bool enable) {
    ProjectPrm& master = ProjectData::MasterPrj().prm;
    const auto stored = master.GetPermissions(UserGroup::All);
    Verify(stored.has_value());
    UserGroup::Permissions rights = stored.value_or(UserGroup::Permissions());
    rights.Set(UserGroup::GroupPermissions::PermanentDelete, enable);
    master.SetPermissions(UserGroup::All, rights);
    return SaveArchive(true);
}

}  // namespace orvane
