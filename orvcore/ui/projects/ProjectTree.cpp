/*
 * Turns a selected tree node into a filter on the document list and a menu command into an action
 * on that node. SetProjects or SetProject fills the tree, and node paths are strings that Node
 * splits into a project name and the path below it. SelectHandler strips the label, remembers the
 * path and kind of the node, and filters the list; AddRMenuItems and the command handlers later
 * work from that remembered state. OnCmdMsg lets the view do its part first and then passes the
 * command to the list, which must have been set by then.
 */
#include "orvcore/ui/projects/ProjectTree.h"

#include <algorithm>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "orvcore/util/text/ProjectViewTexts.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

using FilterType = ReportList::FilterType;

constexpr std::string_view NetworkPrefix = "\\\\";

// Splits a node path without its label at the first backslash: `Docs\drafts\old` gives project
// `Docs` and below `drafts\old`.
struct Node {
    explicit Node(std::string_view path) {
        // Without a backslash, find gives npos; the minimum turns that into the length, so the
        // whole path is the project and below is empty.
        const std::size_t end = std::min(path.find('\\'), path.size());
        project = path.substr(0, end);
        below = TrimLeft(path.substr(end), "\\");
    }

    /// The folder that the node stands for. Under a project without a work root, the path below it is a whole one.
    std::string Folder(std::string_view workRoot) const {
        // With work root `C:\Work`, below `drafts\old` becomes `C:\Work\drafts\old`.
        if (!workRoot.empty()) return JoinPath(workRoot, below);
        const bool onDrive = below.size() > 1 && below[1] == ':';
        // The constructor trimmed the leading backslashes, so a network path must get them back:
        // `server\share` becomes `\\server\share`, while `C:\src` is returned as it is.
        return onDrive ? below : Concat(NetworkPrefix, below);
    }

    std::string project;
    std::string below;
};

}  // namespace

CProjectTree::CProjectTree(QWidget* parent) : QWidget(parent), tree_(Make<MTreeCtrl>("Projects")) {
    QBoxLayout* const body = Column({tree_});
    body->setContentsMargins({});
    setLayout(body);
    setFocusProxy(tree_);

    tree_->onSelect = [this](const std::string& path) {
        // Runs before the host's callback, so that the filter and the remembered selection are up
        // to date when the host hears of the node. The host gets the path as the tree has it,
        // label included.
        SelectHandler(path);
        if (onSelect_) onSelect_(path);
    };
    tree_->onContextMenu = [this](QMenu& menu) { AddRMenuItems(menu); };
}

void CProjectTree::SetProjects() {
    currentProject_.clear();
    hasComponents_ = false;
    ItemTree tree;
    ProjectData::InitProjectExplorer(tree);
    tree_->InitItems(tree);
}

void CProjectTree::SetProject(std::string_view name, const std::vector<std::string>& folders) {
    if (name.empty()) {
        label_.clear();
    } else if (RCSSetup::GetUserKey("UseProjectTreePrefix", 1) != 0) {
        label_ = Concat(" ", Text::ProjectNodeLabel.text, " ");
    }
    // The name, the component flag and the label have to be set before InitItems, because a
    // selection made while the tree fills would read all three.
    currentProject_ = name;
    const ProjectData& project = ProjectData::GetProject(currentProject_);
    hasComponents_ = !project.IsNull() && project.prm.HasComponents();

    ItemTree tree;
    ProjectData::InitProjectMenu(tree, currentProject_, currentProject_, label_);
    if (hasComponents_) InitComponents(tree);
    for (const std::string& folder : folders) {
        const std::string path = PathToPrjPath(ToBackslashes(folder));
        if (!path.empty()) AddFolder(tree, label_ + path);
    }
    // The selected path must carry the same label as the nodes, or it would match none of them.
    tree.selected = Concat(label_, ProjectData::SearchableName(currentProject_));
    tree_->InitItems(tree);
}

void CProjectTree::InitComponents(ItemTree& tree) const {
    const std::string_view title = Text::ComponentsLabel.text;
    tree.InitItem(title, {}, ItemTree::Image::Project);
    for (const auto& [name, type] : ProjectData::GetProject(currentProject_).prm.components) {
        // Components of other types get no node.
        if (type == ComponentType::Project) tree.InitItem(label_ + name, title, ItemTree::Image::Project);
    }
}

// Asks the setup which project owns the folder and how long that project's root is, then puts the
// project name in place of the root. If Docs has the root `C:\Work\Docs`, 12 characters,
// `C:\Work\Docs\drafts\old` becomes `Docs\drafts\old`. The root itself gives an empty result, as
// nothing is left below it.
std::string CProjectTree::PathToPrjPath(std::string_view folder) const {
    std::size_t rootLength = 0;
    const ProjectData& owner = SetupContext::Get().GetPrjData(folder, false, &rootLength);
    if (owner.IsNull()) {
        // A folder without an owner has a place just in the view of all projects, under the
        // all-documents node.
        if (!currentProject_.empty()) return {};
        return JoinPath(ProjectData::GetAllDocsName(), Trim(folder, "\\"));
    }
    // The minimum keeps substr from throwing should the reported root be longer than the folder.
    const std::string_view below = Trim(folder.substr(std::min(rootLength, folder.size())), "\\");
    const bool shown =
        currentProject_.empty() || ProjectData::GetProject(currentProject_).IsSubProject(owner, false, true);
    return shown && !below.empty() ? JoinPath(owner.ProjectName(), below) : std::string();
}

// Adds the ancestors first, so that a parent is in the tree before its child names it.
// `Docs\drafts\old` recurses down to `Docs`, which needs no item if that project exists, and then
// adds `Docs\drafts` and `Docs\drafts\old`. Folders with a common parent pass that parent to
// InitItem again.
void CProjectTree::AddFolder(ItemTree& tree, std::string_view path) const {
    if (const std::size_t last = path.rfind('\\'); last != std::string_view::npos) {
        AddFolder(tree, path.substr(0, last));
        tree.InitItem(path, path.substr(0, last), ItemTree::Image::Folder);
    } else if (!ProjectData::ProjectExists(WithoutLabel(path))) {
        tree.InitItem(WithoutLabel(path), {}, ItemTree::Image::Folder);
    }
}

std::string_view CProjectTree::WithoutLabel(std::string_view path) const {
    return AfterPrefix(path, label_).value_or(path);
}

void CProjectTree::SelectHandler(std::string_view path) {
    selectedPath_ = WithoutLabel(path);
    if (ProjectData::IsAllDocsName(selectedPath_)) return Filter(NodeKind::Collection, {}, FilterType::Subtree);
    if (selectedPath_ == Text::ComponentsLabel.text) {
        // The components are whatever the list holds outside the project's own folder.
        const auto roots = ProjectData::GetProjectRoot(currentProject_).value_or(ProjectData::Roots());
        return Filter(NodeKind::Collection, roots.work, FilterType::Subtree, true);
    }

    const Node node(selectedPath_);
    const ProjectData& project = ProjectData::GetProject(node.project, true);
    // An unknown or offline project shows an empty list. The kind is Project here even if the node
    // is a folder below it, so the menu offers the project commands.
    if (project.IsNull() || !project.ProjectIsOnline()) return Filter(NodeKind::Project, {}, FilterType::NoRows);

    const std::string workRoot = project.WorkstationWorkRoot(activeBranch_);
    if (!node.below.empty()) return Filter(NodeKind::Folder, node.Folder(workRoot), FilterType::Folder);
    const bool withComponents = hasComponents_ && node.project == currentProject_;
    // Components lie outside the work root, so a project shown with them gets no folder to narrow
    // the list by.
    Filter(NodeKind::Project, withComponents ? std::string() : workRoot, FilterType::Subtree);
}

void CProjectTree::Filter(NodeKind kind, std::string_view folder, FilterType type, bool invert) {
    // Set ahead of the check, so that the menu matches the node even when there is no list to
    // filter.
    selectedKind_ = kind;
    if (Verify(!list_.isNull())) list_->List().SetFilter(folder, type, invert);
}

void CProjectTree::AddRMenuItems(QMenu& menu) {
    if (ProjectData::IsAllDocsName(selectedPath_)) return;
    const auto add = [&](const TextEntry& text, Command command, bool enabled = true) {
        // The command is captured by value, because the action fires after this function and its
        // locals are gone.
        menu.addAction(ToQt(text), this, [this, command] { OnCmdMsg(command); })->setEnabled(enabled);
    };

    const bool onProject = selectedKind_ == NodeKind::Project;
    if (onProject) {
        ProjectData& project = ProjectData::GetProject(Node(selectedPath_).project);
        const bool defined = !project.IsNull() && !project.IsAutomaticProject();
        add(Text::MenuProjectProperties, Command::ProjectProperties, defined && project.MayEditDefinitions());
        add(Text::MenuWorkstationProperties, Command::WorkstationProperties, defined);
    } else if (selectedKind_ == NodeKind::Folder) {
        add(Text::MenuDefineProject, Command::DefineProject,
            !ProjectData::GetProject(currentProject_).prm.IsIisRepository());
    }
    menu.addSeparator();
    add(Text::MenuUpdate, Command::Update);
    add(Text::MenuCheckOut, Command::CheckOut);
    add(Text::MenuCheckIn, Command::CheckIn);
    add(Text::MenuRetrieveRevision, onProject ? Command::RetrieveProjectRevision : Command::RetrieveRevision);
    menu.addSeparator();
    add(Text::MenuWorkFolderStatus, Command::WorkFolderStatus);
    add(Text::MenuOpenWorkFolder, Command::OpenWorkFolder);
    add(Text::MenuExploreWorkFolder, Command::ExploreWorkFolder);
    add(Text::MenuSearch, Command::Search);
}

bool CProjectTree::OnCmdMsg(Command command) {
    // The range test comes first, so a number such as 999 or 1101 never reaches the view's
    // handler. A handler that returns false ends the command here, and the list does not hear of
    // it.
    if (command < Command::ProjectProperties || command > Command::Last || !OnCmdMsgHndler(command)) return false;
    return Verify(!list_.isNull()) && list_->onCommand && list_->onCommand(static_cast<int>(command));
}

bool CProjectTree::OnCmdMsgHndler(Command command) {
    switch (command) {
    case Command::DefineProject: return DefineProject();
    case Command::ProjectProperties: return EditProject();
    case Command::WorkstationProperties: {
        ProjectData& project = ProjectData::GetProject(selectedPath_);
        if (Verify(!project.IsNull())) project.WorkstationProperties();
        return true;
    }
    default: return true;
    }
}

// Offers the selected folder as a new project, named after the folder. The node's project supplies
// the root that turns the node path into a work folder.
bool CProjectTree::DefineProject() {
    const Node node(selectedPath_);
    const ProjectData& master = ProjectData::GetProject(node.project);
    if (!Verify(!master.IsNull())) return false;

    RCSSetup::SheetRequest request;
    request.force = true;
    // Under a central repository project both choices are closed.
    request.editFolders = request.chooseKind = !master.IsCentralRepProject();
    std::string name = GetNameOfPath(selectedPath_);
    std::string work = node.Folder(master.WorkRoot(false));
    // A name that is taken would open the sheet of that project, as would a folder that has become one since.
    if (ProjectData::ProjectExists(name)) name.clear();
    if (ProjectData::GetProjectByWork(work)) return false;
    bool isNew = false;
    return RCSSetup::VerifyProject(name, work, isNew, request);
}

bool CProjectTree::EditProject() {
    const ProjectData& project = ProjectData::GetProject(selectedPath_);
    if (!Verify(!project.IsNull())) return false;

    RCSSetup::SheetRequest request;
    request.force = true;
    // Name, folders and kind are all fixed, since this opens the sheet of a project that already
    // exists.
    request.editName = request.editFolders = request.chooseKind = false;
    std::string name = project.ProjectName();
    std::string work = project.WorkRoot(true);
    bool isNew = false;
    return RCSSetup::VerifyProject(name, work, isNew, request);
}

}  // namespace orvane
