#include "orvcore/ui/projects/ProjectComponents.h"

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/ServerClient.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/ui/projects/EditedProject.h"
#include "orvcore/ui/projects/SelectProject.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Files.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr int ComponentsTopic = 1350;
constexpr int ReportTopic = 2230;
constexpr std::size_t MaxFilesAtOnce = 18;
enum ColumnNumber { NameColumn, TypeColumn };

/// Has the workstation's server process take a file under revision control.
void AddFileThroughServer(std::string_view file) {
    const auto server = ConnectServer().server;
    if (!server) return ShowError(Text::ServerNotLoaded);
    try {
        if (const auto fileSet = server->CreateFileSet()) {
            fileSet->AddFile(file);
            fileSet->Create(true, true);
        }
    } catch (const AutomationError& error) {
        TraceAssertion(error.what());
    }
}

}  // namespace

ProjectComponents::ProjectComponents(std::string_view name, ProjectPrm& prm)
    : MPropertyPage("Components", ComponentsTopic),
      name_(name),
      project_(EditedProject(name, prm)),
      components_(prm.components) {
    list_->onSelect = [this] { UpdateDeleteButton(); };
    SetBody(Row({list_, Column({Button("Add Project...", [this] { OnAddProject(); }),
                                Button("Add Folder...", [this] { OnAddFolder(); }),
                                Button("Add File...", [this] { OnAddFiles(); }), delete_, Stretch,
                                Button("Report ...", [this] { OnReport(); })})}));
}

void ProjectComponents::OnInitDialog() {
    rows_->SetRegistryName("ComponentList");
    rows_->SetColumns({ListColumn::Path(Text::NameColumn.text, {TypeColumn}),
                       ListColumn::Choice(Text::TypeColumn.text, Text::ComponentTypes.text, {NameColumn})});
    for (const auto& [name, type] : components_) rows_->AddItem({name, type});
    if (!project_.IsNull()) {
        for (const std::string& name : ProjectData::GetProjectNames(name_, false, true, true)) {
            if (name != name_ && !components_.contains(name)) rows_->AddItem({name, ComponentType::Project});
        }
    }
    rows_->SortBy(NameColumn);
    UpdateDeleteButton();
}

bool ProjectComponents::OnSave() {
    for (const auto& [name, type] : components_) {
        if (type == ComponentType::Project && !ProjectData::ProjectExists(name)) {
            ShowWarning(Text::ComponentProjectMissing, name);
            return Refuse(list_);
        }
        if (type == ComponentType::File && (RCSFile::GetWorkName(name).empty() || !files::Exists(name))) {
            ShowWarning(Text::ComponentFileMissing, name);
            return Refuse(list_);
        }
    }
    return true;
}

bool ProjectComponents::IsSubProject(std::string_view name) const {
    return !project_.IsNull() && ProjectData::ProjectExists(name) &&
           project_.IsSubProject(ProjectData::GetProject(name, false, false));
}

std::string ProjectComponents::SelectedName() {
    return rows_->GetCell(list_->Selected(), NameColumn).text;
}

void ProjectComponents::UpdateDeleteButton() {
    delete_->setEnabled(list_->Selected() != NoItem && !IsSubProject(SelectedName()));
}

void ProjectComponents::AddComponent(const std::string& name, ComponentType type) {
    components_[name] = type;
    SetChanged();
    for (const ItemId item : rows_->Items()) {
        if (rows_->GetCell(item, NameColumn).text == name) rows_->DeleteItem(item);
    }
    list_->Select(rows_->AddItem({name, type}));
}

void ProjectComponents::OnAddProject() {
    SelectProject dialog;
    if (!dialog.DoModal()) return;
    if (IsSubProject(dialog.selectedName)) return ShowError(Text::ComponentAlreadyDefined, dialog.selectedName);
    AddComponent(dialog.selectedName, ComponentType::Project);
}

void ProjectComponents::OnAddFolder() {
    const auto folder = BrowseForFolder(Text::SelectComponentFolder.text, RCSSetup::TheSetup().repositoryRoot);
    if (folder) AddComponent(*folder, ComponentType::Folder);
}

void ProjectComponents::OnAddFiles() {
    const std::vector<std::string> paths = BrowseForFiles(Text::AddComponentFiles.text, lastFolder_);
    for (std::size_t i = 0; i < paths.size() && i < MaxFilesAtOnce; ++i) AddFile(paths[i]);
    if (paths.size() > MaxFilesAtOnce) ShowError(Text::TooManyComponentFiles, MaxFilesAtOnce);
}

void ProjectComponents::AddFile(const std::string& path) {
    lastFolder_ = GetFolderOfPath(path);
    if (RCSFile::IsRCSName(path)) {
        if (RCSFile::GetWorkName(path).empty()) return ShowError(Text::ComponentFileNotMapped, path);
        return AddComponent(path, ComponentType::File);
    }

    const std::string archive = RCSFile::GetRCSName(path);
    const auto file = RCSFile::CreateRCSFile(path, archive);
    if (!file) return ShowError(Text::ComponentFileNotMapped, archive.empty() ? path : archive);
    file->UpdateStatus(true);
    if (file->Status() == RCSStatus::NotInArchive) {
        if (!Ask(Severity::Warning, Text::AddComponentFileNow, path)) return;
        AddFileThroughServer(archive);
    }
    AddComponent(archive, ComponentType::File);
}

void ProjectComponents::OnDelete() {
    const std::string name = SelectedName();
    if (!list_->DeleteItemId(list_->Selected())) return;
    Verify(components_.erase(name) == 1);
    SetChanged();
}

void ProjectComponents::OnReport() {
    rows_->reportTitle = Format(Text::ComponentsReportTitle, name_);
    rows_->DoReport(ReportTopic, 0);
}

}  // namespace orvane
