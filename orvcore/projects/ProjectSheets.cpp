// The three property sheets: which pages each has, and what becomes of what the user entered.

#include "orvcore/projects/ProjectSheets.h"

#include <utility>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

using SaveOptions = ProjectData::SaveOptions;

/// The files that hold what each page edits, beyond the definition.
constexpr std::pair<SheetPage, SaveOptionsMask> FilesOfPage[] = {
    {SheetPage::Security, {SaveOptions::Groups}},
    {SheetPage::Notification, {SaveOptions::Parameters, SaveOptions::Groups}},
    {SheetPage::Workflow, {SaveOptions::Parameters, SaveOptions::Groups, SaveOptions::States}},
    {SheetPage::Advanced, {SaveOptions::Parameters}},
};

/// For a sheet over live parameters, whose cancelled changes the next save would otherwise write.
bool RunOrRevert(ProjectSheet& sheet) {
    // `sheet.prm` is a reference to the live parameters, which the pages change in place, so the
    // copy has to be taken before the sheet runs. Assigning it back below restores the live object
    // itself.
    const ProjectPrm before = sheet.prm;
    if (Installed<ProjectWindows>().RunSheet(sheet)) return true;
    if (sheet.changed.Any()) sheet.prm = before;
    return false;
}

// Builds the pages in display order. A single-user setup gets neither Security nor Notification:
// an existing project with workflow then shows General, Components, Shadow, Workflow and Advanced.
std::vector<SheetPage> PagesOfProject(const ProjectData& project, bool isNew) {
    const bool shared = RCSSetup::TheSetup().IsMultiUser();
    std::vector<SheetPage> pages{SheetPage::General, SheetPage::Components};
    if (shared) pages.push_back(SheetPage::Security);
    pages.push_back(SheetPage::Shadow);
    if (shared) pages.push_back(SheetPage::Notification);
    if (project.IsNull() || project.IsWorkflowEnabled()) pages.push_back(SheetPage::Workflow);
    if (!isNew) pages.push_back(SheetPage::Advanced);
    return pages;
}

/// Puts the options of the General page into the parameters. Returns the files that this changes.
SaveOptionsMask TakeGeneralOptions(const GeneralPageFields& page, ProjectPrm& prm) {
    SaveOptionsMask save;
    // Sets no flag of its own, because EditProject asks for the definition to be saved after each
    // confirmed edit.
    prm.description = page.description;
    if (page.workMode != prm.workingMode) {
        prm.workingMode = page.workMode;
        prm.SetPrmLocallyChanged(ProjectPrm::Fields::WorkingMode);
        save.Set(SaveOptions::Parameters);
        if (page.workMode == WorkingMode::SingleOwner) {
            // Removing the group first drops its earlier members, which leaves the current user as
            // the only administrator. Adding the user needs the group to exist again.
            prm.RemoveGroup(UserGroup::Admin);
            prm.AddGroup(UserGroup::Admin, UserGroup::AdminPermissions, {});
            prm.AddUser(UserGroup::Admin, RCSSetup::TheSetup().currentUser);
            save.Set(SaveOptions::Groups);
        }
    }
    if (page.includeSubFolders != prm.includeSubFolders) {
        prm.includeSubFolders = page.includeSubFolders;
        prm.SetPrmLocallyChanged(ProjectPrm::Fields::IncludeSubFolders);
        save.Set(SaveOptions::Parameters);
    }
    return save;
}

/// True when the user accepted.
bool OfferSharedWorkFolder(std::string_view workRoot, ProjectPrm& prm) {
    // A project that already uses a shared folder mode passes true for `forbid`, so the question
    // isn't put again.
    if (!ProjectData::SuggestUseSharedWorkFolder(workRoot, prm.sharedWorkFolderMode != SharedWorkFolderMode::None))
        return false;
    if (!Message(Severity::Question, Text::SuggestSharedWorkFolder).Silenceable().Ask()) return false;
    prm.sharedWorkFolderMode = SharedWorkFolderMode::NtfsPermissions;
    prm.SetPrmLocallyChanged(ProjectPrm::Fields::SharedWorkFolderMode);
    return true;
}

}  // namespace

// The pages change `prm` in place and a cancelled sheet doesn't roll it back, so pass a copy and
// not the live parameters of a project.
std::optional<SaveOptionsMask> EditProject(GeneralPageFields& page, ProjectPrm& prm, bool isNew, SheetPage startPage) {
    ProjectData& project = ProjectData::GetProject(page.name);
    // Has to come before the page is filled from `prm` below, so that the page shows what is left
    // after the drop.
    if (!isNew) prm.DropUserOptions(project);
    if (!page.workRoot.empty() && !project.IsNull()) page.workRoot = project.WorkRoot(false);
    // Such a project's folder is this user's own, which the Workstation page sets.
    if (!project.IsNull() && !project.HasSharedWorkRoot()) {
        page.workRoot = project.WorkstationWorkRoot();
        page.rootsEditable = false;
    }
    page.description = prm.description;
    page.workMode = prm.workingMode;
    page.includeSubFolders = prm.includeSubFolders;
    // With no repository root chosen yet, a raw RCS project counts as central; otherwise the root
    // must lie within the repository.
    page.isCentral = prm.IsRawRcsRepository() &&
                     (page.repositoryRoot.empty() || RCSSetup::TheSetup().IsWithinRepository(page.repositoryRoot));

    ProjectSheet sheet(page.name, prm);
    sheet.title = Format(Text::ProjectPropertiesTitle, page.name.empty() ? Format(Text::NewProject) : page.name);
    sheet.pages = PagesOfProject(project, isNew);
    sheet.startPage = startPage;
    sheet.general = page;
    if (!Installed<ProjectWindows>().RunSheet(sheet)) return std::nullopt;

    // `page` now holds what the user left and `before` what the sheet opened with. The comparison
    // of roots below needs both.
    const GeneralPageFields before = std::exchange(page, sheet.general);
    SaveOptionsMask save = TakeGeneralOptions(page, prm);
    if (isNew) prm.AddUser(UserGroup::Admin, RCSSetup::TheSetup().currentUser);
    const bool rootChanged =
        page.isCentral != before.isCentral ||
        (page.isCentral ? page.workRoot != before.workRoot : page.repositoryRoot != before.repositoryRoot);
    // Everything is written in this case, so the flags of the single pages no longer matter. The
    // shared work folder isn't offered either.
    if (isNew || rootChanged) return ProjectData::SaveAllOptions;

    save.Set(SaveOptions::Definition);
    // Adds the files of each changed page to the definition: a change on Workflow alone gives
    // Definition, Parameters, Groups and States.
    for (const auto& [changedPage, files] : FilesOfPage) {
        if (sheet.changed.Has(changedPage)) save |= files;
    }
    if (OfferSharedWorkFolder(page.workRoot, prm)) save.Set(SaveOptions::Parameters);
    return save;
}

// Edits the live parameters of the root, hence RunOrRevert. General, the default start page, isn't
// in the list, so the sheet opens on Security.
bool RCSSetup::EditMasterParams() const {
    Verify(IsMultiUser());
    ProjectSheet sheet(ProjectData::GetAllDocsName(), ProjectData::MasterPrj().prm);
    sheet.securityName = Format(Text::DefaultProject);
    sheet.title = Format(Text::ProjectPropertiesTitle, Text::DefaultProject);
    sheet.pages = {SheetPage::Security, SheetPage::Workflow, SheetPage::Advanced};
    return RunOrRevert(sheet);
}

bool ProjectData::EditMasterParams() {
    RCSSetup& setup = RCSSetup::TheSetup();
    if (!setup.EditMasterParams()) return false;
    const bool saved = setup.SaveArchive(true);
    // The master parameters have files of their own, which nobody watches.
    if (saved) RCSSetup::MarkSetupChanged();
    // These two calls follow a failed save as well. The outcome is kept in `saved` because `setup`
    // shouldn't be used once the setup has been reloaded.
    RCSSetup::PrjSetChanged();
    RCSSetup::ReloadSetup();
    return saved;
}

bool ProjectData::WorkstationProperties() {
    ProjectSheet sheet(projectName_, prm);
    sheet.title = Concat(projectName_, " - ", Text::WorkstationPropertiesTitle.text);
    sheet.sharedOptions = false;
    if (!IsMasterPrj()) sheet.pages.push_back(SheetPage::WorkFolder);
    if (RCSSetup::TheSetup().IsMultiUser()) sheet.pages.push_back(SheetPage::Advanced);
    if (!RunOrRevert(sheet)) return false;

    // Must come before SetLocalWorkDir, since it still uses `prm` and the project itself.
    const bool optionsWritten = sheet.changed.Has(SheetPage::Advanced) && prm.WritePrmParams(true, *this);
    // This reloads the setup: from here on the project is gone.
    const auto& chosen = sheet.newWorkRoot;
    // Takes the name from the sheet, whose own copy outlives the project. `sheet.prm` refers into
    // the project and must not be read after this.
    const bool folderStored = chosen && RCSSetup::SetLocalWorkDir(sheet.projectName, chosen->branch, chosen->folder);
    if (optionsWritten && !folderStored) RCSSetup::PrjSetChanged();
    // Tells that the user confirmed the sheet, not that something was written.
    return true;
}

}  // namespace orvane
