#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "orvcore/ui/kit/MListCtrl.h"
#include "orvcore/ui/kit/Trees.h"

namespace orvane {

/// The projects and their folders as a tree, for a host to put beside its list of documents. Selecting a node filters
/// that list, and the node's context menu offers the commands on projects and files.
///
/// A node's path is its project's name, perhaps with a label in front, and then the folders below the work root:
/// `Docs\drafts\old`. The view holds projects by name only, so it outlasts a reload of the setup.
class CProjectTree : public QWidget {
public:
    /// The numbers are those that the list's `onCommand` is given.
    enum class Command {
        ProjectProperties = 1000,
        DefineProject = 1001,
        CheckOut = 1002,
        CheckIn = 1003,
        Update = 1004,
        WorkFolderStatus = 1005,
        RetrieveRevision = 1006,
        Search = 1007,
        OpenWorkFolder = 1008,
        ExploreWorkFolder = 1009,
        WorkstationProperties = 1010,
        RetrieveProjectRevision = 1021,
        Last = 1100,  ///< The numbers up to this one are free for a derived view.
    };

    explicit CProjectTree(QWidget* parent = nullptr);

    MTreeCtrl& GetTreeCtrl() { return *tree_; }

    /// The list to drive, whose filter column holds work paths. Set it before the tree is filled.
    void SetFilterHandler(MListCtrl* list) { list_ = list; }
    /// Also tells the host the path of each node that is selected.
    void OnSelect(std::function<void(const std::string& path)> callback) { onSelect_ = std::move(callback); }
    /// The branch whose work folders the nodes stand for; empty for each project's current one.
    void SetActiveBranch(std::string_view branch) { activeBranch_ = branch; }

    /// Shows the repositories, each with its projects.
    void SetProjects();
    /// Shows and selects one project, or with no name all, with its components and those of `folders` that are its.
    void SetProject(std::string_view name, const std::vector<std::string>& folders);

    /// Carries out a command on the selected node, and then hands it to the list. True when the list handled it.
    bool OnCmdMsg(Command command);

protected:
    virtual void AddRMenuItems(QMenu& menu);
    virtual void SelectHandler(std::string_view path);
    /// The view's own part of a command. False keeps the command from the list.
    virtual bool OnCmdMsgHndler(Command command);

private:
    enum class NodeKind { Project, Folder, Collection };

    void InitComponents(ItemTree& tree) const;
    /// The node, without the label, that stands for a work folder; empty when the folder gets none.
    std::string PathToPrjPath(std::string_view folder) const;
    void AddFolder(ItemTree& tree, std::string_view path) const;
    std::string_view WithoutLabel(std::string_view path) const;

    void Filter(NodeKind kind, std::string_view folder, ReportList::FilterType type, bool invert = false);
    bool DefineProject();
    bool EditProject();

    MTreeCtrl* tree_;
    QPointer<MListCtrl> list_;
    std::function<void(const std::string&)> onSelect_;

    std::string currentProject_;  ///< Empty while all are shown.
    bool hasComponents_ = false;
    std::string label_;
    std::string activeBranch_;
    std::string selectedPath_;  ///< Without the label.
    NodeKind selectedKind_ = NodeKind::Collection;
};

}  // namespace orvane
