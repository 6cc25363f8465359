/*
 * Turns flat lists of items, each naming its parent, into a tree view or a drop-down, and shows
 * numbered check boxes in a tree of their own. Both item controls take their rows from
 * InDisplayOrder, which yields parents before children. The tree view needs that order to find the
 * parent's row; the drop-down is a flat list and shows depth by indentation. A selection is read
 * back from the name stored in the row, not from its caption, which may be shortened.
 */
#include "orvcore/ui/kit/Trees.h"

#include <algorithm>
#include <set>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyledItemDelegate>

namespace orvane {
namespace {

constexpr int NameRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
// Shares its value with NameRole without a clash, because check boxes and named items live in
// different widgets.
constexpr int IdRole = Qt::UserRole;

/// Names go into items as bytes, so that one which is not UTF-8 comes back as it was.
QVariant Stored(const std::string& name) {
    return QByteArray::fromStdString(name);
}

std::string Restored(const QVariant& name) {
    return name.toByteArray().toStdString();
}

// Points into the ItemTree, so it is valid only while that tree lives unchanged.
struct PlacedItem {
    const ItemTree::Item* item;
    int depth;
};

/// Each name once, parents before their children. Items that are their own ancestors stand at the top.
std::vector<PlacedItem> InDisplayOrder(const ItemTree& tree) {
    std::set<std::string_view> names;
    std::multimap<std::string_view, const ItemTree::Item*> children;
    for (const ItemTree::Item& item : tree.items) {
        // A repeated name adds no second child. The multimap keeps equal keys in the order of
        // insertion, so siblings stay in the order given.
        if (names.insert(item.name).second) children.emplace(item.parent, &item);
    }

    std::vector<PlacedItem> placed;
    std::set<std::string_view> done;
    const std::function<void(const ItemTree::Item&, int)> place = [&](const ItemTree::Item& item, int depth) {
        // This stops the recursion when items form a circle, and drops names already placed.
        if (!done.insert(item.name).second) return;
        placed.push_back({&item, depth});
        for (auto [child, end] = children.equal_range(item.name); child != end; ++child)
            place(*child->second, depth + 1);
    };
    for (const ItemTree::Item& item : tree.items) {
        // Items whose parent is not in the list become the roots.
        if (!names.contains(item.parent)) place(item, 0);
    }
    // Picks up what no root leads to. If A is under B and B under A, the loop above places
    // neither; here A gets depth 0 and B depth 1. Names already placed return at once.
    for (const ItemTree::Item& item : tree.items) place(item, 0);
    return placed;
}

QString Caption(const PlacedItem& placed) {
    const ItemTree::Item& item = *placed.item;
    // At the top the name stays whole, as no parent above it supplies the rest: "Docs\old" is
    // shown in full when "Docs" is not listed.
    const bool isPath = placed.depth > 0 && item.name.starts_with(item.parent + '\\');
    return ToQt(std::string_view(item.name).substr(isPath ? item.parent.size() + 1 : 0));
}

QIcon Icon(ItemTree::Image image) {
    const QStyle* style = QApplication::style();
    switch (image) {
    case ItemTree::Image::Project:
        return QIcon::fromTheme("folder-documents", style->standardIcon(QStyle::SP_DirHomeIcon));
    case ItemTree::Image::Folder: return QIcon::fromTheme("folder", style->standardIcon(QStyle::SP_DirIcon));
    default: return {};
    }
}

class IndentByDepth : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

private:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& at) const override {
        constexpr int BlanksPerLevel = 4;
        QStyledItemDelegate::initStyleOption(option, at);
        // An item of depth 2 gets 8 blanks. Only the painted text changes; the caption in the
        // model stays as it is.
        option->text.prepend(QString(BlanksPerLevel * at.data(DepthRole).toInt(), ' '));
    }
};

}  // namespace

MTreeCtrl::MTreeCtrl(std::string_view name) {
    setAccessibleName(ToQt(name));
    setHeaderHidden(true);
    SpaceRows(*this);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Qt also sends this signal when the selection is cleared, which is not reported.
        if (onSelect && !selectedItems().empty()) onSelect(GetSelected());
    });
}

void MTreeCtrl::InitItems(const ItemTree& tree) {
    // The map must be emptied along with the rows, since clear() deletes the items it points to.
    items_.clear();
    clear();
    for (const PlacedItem& placed : InDisplayOrder(tree)) {
        // A placed child always follows its parent, so at() finds the row. Depth decides, not the
        // parent's name: an item from a circle stands at the top although its parent is listed
        // too.
        auto* row = Make<QTreeWidgetItem>(placed.depth == 0 ? invisibleRootItem() : items_.at(placed.item->parent));
        row->setText(0, Caption(placed));
        row->setIcon(0, Icon(placed.item->image));
        row->setData(0, NameRole, Stored(placed.item->name));
        items_[placed.item->name] = row;
    }
    expandAll();
    SetSelected(tree.selected);
}

void MTreeCtrl::SetSelected(std::string_view name) {
    const auto found = items_.find(name);
    if (found == items_.end()) return clearSelection();
    setCurrentItem(found->second, 0, QItemSelectionModel::ClearAndSelect);
}

std::string MTreeCtrl::GetSelected() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.empty() ? std::string() : Restored(selected.front()->data(0, NameRole));
}

void MTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (!onContextMenu || selectedItems().empty()) return;
    QMenu menu(this);
    onContextMenu(menu);
    if (!menu.isEmpty()) menu.exec(event->globalPos());
}

MDropDownTreeCtrl::MDropDownTreeCtrl() {
    constexpr int MostRows = 20;
    setMaxVisibleItems(MostRows);
    setItemDelegate(Make<IndentByDepth>(this));
    // Qt sends `activated` only for a choice by the user, so InitItems does not call onSelect
    // here, unlike in MTreeCtrl.
    connect(this, &QComboBox::activated, this, [this] {
        if (onSelect) onSelect(GetSelected());
    });
}

void MDropDownTreeCtrl::InitItems(const ItemTree& tree) {
    clear();
    for (const PlacedItem& placed : InDisplayOrder(tree)) {
        // addItem keeps its data under Qt::UserRole, which is NameRole; the depth needs a call of
        // its own.
        addItem(Icon(placed.item->image), Caption(placed), Stored(placed.item->name));
        setItemData(count() - 1, placed.depth, DepthRole);
    }
    // An unknown name gives -1, so nothing is chosen and GetSelected returns an empty string.
    setCurrentIndex(findData(Stored(tree.selected), NameRole));
}

std::string MDropDownTreeCtrl::GetSelected() const {
    return Restored(currentData(NameRole));
}

MOptionTree::MOptionTree(std::string_view name) {
    setAccessibleName(ToQt(name));
    setHeaderHidden(true);
    SpaceRows(*this);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    connect(this, &QTreeWidget::itemChanged, this, [this](const QTreeWidgetItem* box) {
        // Qt reports every change of an item, including its font, flags and the program's own
        // ticks; the flag filters those out.
        if (!changingItself_ && onChange) onChange(box->data(0, IdRole).toInt(), box->checkState(0) == Qt::Checked);
    });
}

void MOptionTree::AddGroup(std::string_view heading) {
    const QScopedValueRollback changing(changingItself_, true);
    QFont bold = font();
    bold.setBold(true);
    group_ = Make<QTreeWidgetItem>(this, QStringList{ToQt(heading)});
    group_->setFont(0, bold);
    group_->setFlags(Qt::ItemIsEnabled);
    // Users cannot open or close groups, so a heading has to be expanded here for its boxes to be
    // seen.
    group_->setExpanded(true);
}

void MOptionTree::AddCheckBox(int id, std::string_view label, bool checked) {
    // SetChecked sets the flag again. The rollback restores the former value, not false, so the
    // flag stays up until this method ends.
    const QScopedValueRollback changing(changingItself_, true);
    // Until AddGroup is called, the parent is the invisible root and the box stands at the top.
    // The row must be in the map before SetChecked looks it up.
    boxes_[id] = Make<QTreeWidgetItem>(group_, QStringList{ToQt(label)});
    boxes_[id]->setData(0, IdRole, id);
    SetChecked(id, checked);
}

void MOptionTree::SetChecked(int id, bool checked) {
    const QScopedValueRollback changing(changingItself_, true);
    // An id that was never added makes at() throw; the same holds for IsChecked and SetReadOnly.
    boxes_.at(id)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool MOptionTree::IsChecked(int id) const {
    return boxes_.at(id)->checkState(0) == Qt::Checked;
}

void MOptionTree::SetReadOnly(int id, bool readOnly) {
    const QScopedValueRollback changing(changingItself_, true);
    boxes_.at(id)->setDisabled(readOnly);
}

QSize MOptionTree::sizeHint() const {
    constexpr int MostRows = 20;
    int rows = 0;
    // A heading with three boxes counts as 4 rows. Beyond 20 rows the height stops growing and the
    // tree scrolls.
    for (int i = 0; i < topLevelItemCount(); ++i) rows += 1 + topLevelItem(i)->childCount();
    const int height = std::min(rows, MostRows) * sizeHintForRow(0) + 2 * frameWidth();
    return QTreeWidget::sizeHint().expandedTo({0, height});
}

TreeSelect::TreeSelect(std::string_view title, const ItemTree& tree, std::string_view message, bool mayCancel)
    : MDialog(title), tree_(Make<MTreeCtrl>(title)), mayCancel_(mayCancel) {
    constexpr int Columns = 50;
    QBoxLayout* body = Column({tree_});
    if (!message.empty()) body->insertWidget(0, Note(message));
    SetBody(body, Columns);

    tree_->InitItems(tree);
    // A double click accepts the dialog, so it must not fold the branch as well.
    tree_->setExpandsOnDoubleClick(false);
    Buttons().button(QDialogButtonBox::Cancel)->setEnabled(mayCancel);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &TreeSelect::accept);
}

}  // namespace orvane
