#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <QComboBox>
#include <QMenu>
#include <QTreeWidget>

#include "orvcore/projects/ItemTree.h"
#include "orvcore/ui/kit/MDialog.h"

namespace orvane {

/// Shows an `ItemTree`, opened, with siblings in the order given. Items are known by their names.
class MTreeCtrl : public QTreeWidget {
public:
    /// `name` is what a screen reader calls it.
    explicit MTreeCtrl(std::string_view name);

    /// Replaces the items and selects `tree.selected`. An item shows its name, less its parent's name and a backslash
    /// where it begins with those: so "Docs\old" under "Docs" reads "old".
    void InitItems(const ItemTree& tree);
    /// An unknown name clears the selection.
    void SetSelected(std::string_view name);
    /// Empty when nothing is selected.
    std::string GetSelected() const;

    /// Called with the name whenever an item becomes the selected one, by whatever means.
    std::function<void(const std::string&)> onSelect;
    /// Fills the context menu for the selected item. An empty menu is not shown.
    std::function<void(QMenu&)> onContextMenu;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::map<std::string, QTreeWidgetItem*, std::less<>> items_;
};

/// A combo box whose drop-down is an `ItemTree`.
class MDropDownTreeCtrl : public QComboBox {
public:
    MDropDownTreeCtrl();

    void InitItems(const ItemTree& tree);
    std::string GetSelected() const;

    /// Called with the name when the user chooses an item.
    std::function<void(const std::string&)> onSelect;
};

/// Check boxes, at the top or under headings, each known by a number of the caller's.
class MOptionTree : public QTreeWidget {
public:
    explicit MOptionTree(std::string_view name);

    /// The check boxes that are added next stand under this heading.
    void AddGroup(std::string_view heading);
    void AddCheckBox(int id, std::string_view label, bool checked = false);

    void SetChecked(int id, bool checked);
    bool IsChecked(int id) const;
    void SetReadOnly(int id, bool readOnly);

    /// Called when the user, not the program, has changed a box.
    std::function<void(int id, bool checked)> onChange;

    /// High enough for every box, up to a screenful.
    QSize sizeHint() const override;

private:
    std::map<int, QTreeWidgetItem*> boxes_;
    QTreeWidgetItem* group_ = invisibleRootItem();
    bool changingItself_ = false;
};

/// Asks for one item of a tree.
class TreeSelect : public MDialog {
public:
    TreeSelect(std::string_view title, const ItemTree& tree, std::string_view message = {}, bool mayCancel = true);

    std::string GetSelected() const { return tree_->GetSelected(); }

private:
    bool MayCancel() override { return mayCancel_; }

    MTreeCtrl* tree_;
    bool mayCancel_;
};

}  // namespace orvane
