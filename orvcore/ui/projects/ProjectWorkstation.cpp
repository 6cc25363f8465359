#include "orvcore/ui/projects/ProjectWorkstation.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Ascii.h"
#include "platform/Registry.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr int WorkFolderTopic = 1420;
/// The folder that the user last chose, which is proposed again while the default one is in use.
constexpr std::string_view LastLocalFolder = "LocalPath";

}  // namespace

ProjectWorkstation::ProjectWorkstation(ProjectData& project)
    : MPropertyPage("Work Folder", WorkFolderTopic), project_(project) {
    QButtonGroup* choice = RadioGroup(this, {"Use default:", "Use local:"}, [this] {
        ReadControls();
        OnLoad();
    });
    auto* defaultEdit = Make<QLineEdit>();
    defaultEdit->setReadOnly(true);
    defaultEdit->setAccessibleName("Default folder");
    localEdit_->setAccessibleName("Local folder");
    Bind(choice, useLocal_);
    BindPath(defaultEdit, defaultFolder_);
    BindPath(localEdit_, localFolder_);
    branches_->onSelect = [this](const std::string& branch) {
        OnBranchSelected(branch);
        Load();
    };

    QAbstractButton* browse = BrowseButton("Choose the local folder", [this] { OnBrowse(); });
    SetBody(Form(
        {{"Branch:", branches_}, {choice->button(0), defaultEdit}, {choice->button(1), Row({localEdit_, browse})}}));
}

std::optional<LocalWorkFolder> ProjectWorkstation::GetNewWorkRoot() const {
    if (initialLocalFolder_ == (useLocal_ ? localFolder_ : defaultFolder_)) return std::nullopt;
    return LocalWorkFolder{branch_, useLocal_ ? localFolder_ : ""};
}

void ProjectWorkstation::OnInitDialog() {
    ItemTree tree;
    std::string current;
    project_.InitBranchMenu(tree, current);
    branches_->InitItems(tree);
    OnBranchSelected(current);
    if (!useLocal_) localFolder_ = project_.GetRegistry().GetString(LastLocalFolder, localFolder_);
}

void ProjectWorkstation::OnLoad() {
    localEdit_->setEnabled(useLocal_);
}

bool ProjectWorkstation::OnSave() {
    if (project_.prm.IsCvsRepository()) localFolder_ = project_.prm.cvs.AdjustWorkRoot(localFolder_);
    if (!useLocal_) return true;
    return ProjectData::ValidWorkRoot(project_.ProjectName(), localFolder_, true, true, false) || Refuse(localEdit_);
}

void ProjectWorkstation::OnOK() {
    if (useLocal_) project_.GetRegistry().SetString(LastLocalFolder, localFolder_);
}

void ProjectWorkstation::OnBranchSelected(const std::string& branch) {
    branch_ = branch;
    localFolder_ = project_.GetProjectLocalWorkDir(branch, false);
    if (project_.prm.IsCvsRepository()) localFolder_ = project_.prm.cvs.GetPathHead(localFolder_);
    initialLocalFolder_ = localFolder_;
    defaultFolder_ = DefaultFolder();
    useLocal_ = !localFolder_.empty() && localFolder_ != defaultFolder_;
}

std::string ProjectWorkstation::DefaultFolder() const {
    const std::string shared = project_.WorkRoot(true);
    const ProjectData& master = project_.GetMasterProject();
    if (const std::string mastersOwn = master.GetLocalWorkDir(branch_); !mastersOwn.empty()) {
        const std::string mastersShared = master.WorkRoot(true);
        if (Verify(StartsWithNoCase(shared, mastersShared))) return mastersOwn + shared.substr(mastersShared.size());
    }
    const std::string_view trunk = ProjectData::GetTrunkName();
    const std::string ownTrunk = branch_ == trunk ? "" : project_.GetLocalWorkDir(trunk);
    return ownTrunk.empty() ? shared : ownTrunk;
}

void ProjectWorkstation::OnBrowse() {
    ReadControls();
    localFolder_ = BrowseForFolder(Text::SelectLocalWorkRoot.text).value_or(localFolder_);
    Load();
}

}  // namespace orvane
