/*
 * Keeps a table view in step with a shared `ReportList`. A change in the list marks the view stale
 * and queues one `Refresh`, which copies items and columns into `Model`, applies column visibility
 * and the sort marker, and puts the selection back. `Selected` and `Select` refresh first, so they
 * need not wait for the queued call. `refreshing_` marks changes the view makes itself, so that
 * their signals are not taken for the user's. Widths follow the content until the user drags a
 * column or a stored layout is restored, and a layout the user changed is saved on destruction.
 */
#include "orvcore/ui/kit/MListCtrl.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScopedValueRollback>

#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/util/text/ListTexts.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

/// The registry values of one column.
std::string ColumnValue(std::string_view what, int column) {
    return Concat(what, std::to_string(column));
}

class NewItemDlg : public MDialog {
public:
    explicit NewItemDlg(std::string_view title) : MDialog(title) {
        constexpr int Columns = 45;
        auto* edit = Make<QLineEdit>();
        Bind(edit, name);
        SetBody(Form({{"Name:", edit}}), Columns);
    }

    std::string name;
};

}  // namespace

/// The rows as they were at the last `Reload`.
class MListCtrl::Model : public QAbstractTableModel {
public:
    Model(MListCtrl* view, std::shared_ptr<const ReportList> list)
        : QAbstractTableModel(view), list_(std::move(list)) {}

    // Items and columns are both replaced inside one reset, so the view never sees new rows with
    // old columns. The reset also drops the view's selection, which `ShowSelection` restores from
    // `selected_`.
    void Reload() {
        beginResetModel();
        items_ = list_->Items();
        columns_ = list_->Columns();
        endResetModel();
    }

    ItemId ItemAt(const QModelIndex& at) const { return at.isValid() ? items_.at(at.row()) : NoItem; }
    QModelIndex IndexOf(ItemId item) const {
        // An item that is not there yields the row just past the end, say 3 among three rows, for
        // which `index` returns an invalid index. Callers test for presence that way.
        return index(static_cast<int>(std::ranges::find(items_, item) - items_.begin()), 0);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : std::ssize(items_); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::ssize(columns_);
    }

    QVariant headerData(int column, Qt::Orientation /*orientation*/, int role) const override {
        return role == Qt::DisplayRole && column < columnCount() ? ToQt(columns_[column].title) : QVariant();
    }

    QVariant data(const QModelIndex& at, int role) const override {
        const ItemId item = ItemAt(at);
        // Between a change in the list and the queued refresh, a row may stand for an item that is
        // already deleted. It shows as blank until then.
        if (!list_->HasItem(item)) return {};
        switch (role) {
        case Qt::DisplayRole: return ToQt(list_->GetItemText(item, at.column())).replace('\r', "").replace('\n', ' ');
        case Qt::ToolTipRole: return Tooltip(item);
        case Qt::ForegroundRole: return Colour(list_->GetDisplayColors(item).text);
        case Qt::BackgroundRole: return Colour(list_->GetDisplayColors(item).background);
        default: return {};
        }
    }

private:
    static QVariant Colour(std::optional<std::uint32_t> colour) { return colour ? ToQtColour(*colour) : QVariant(); }

    QVariant Tooltip(ItemId item) const {
        const std::string text = list_->showTooltips ? ToLf(list_->GetTooltip(item)) : "";
        if (text.empty()) return {};
        // As markup the tip can wrap, `pre-wrap` keeps its own line breaks, and the escaping makes
        // a "<" in the text appear as itself.
        return ToQt(Concat("<p style=\"white-space: pre-wrap\">", EscapeMarkup(text), "</p>"));
    }

    std::shared_ptr<const ReportList> list_;
    std::vector<ItemId> items_;
    std::vector<ListColumn> columns_;
};

MListCtrl::MListCtrl(std::string_view name, std::shared_ptr<ReportList> list)
    : list_(std::move(list)), model_(Make<Model>(this, list_)) {
    setAccessibleName(ToQt(name));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setTextElideMode(Qt::ElideMiddle);
    setModel(model_);
    SpaceRows(*this);
    header()->setSectionsMovable(false);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(header(), &QHeaderView::sectionClicked, this, &MListCtrl::SortByHeader);
    connect(header(), &QHeaderView::customContextMenuRequested, this, &MListCtrl::ChooseColumns);
    // Widths set before the first show or during a refresh are the program's own. Others count as
    // the user's choice and end the automatic fitting.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column) {
        // The last column follows the width of the window.
        if (laidOut_ && !refreshing_ && column < header()->count() - 1) userChoseWidths_ = userChangedLayout_ = true;
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // With nothing selected `value(0)` is an invalid index, which `ItemAt` turns into
        // `NoItem`.
        if (!refreshing_) NoteSelection(model_->ItemAt(selectionModel()->selectedRows().value(0)));
    });
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& at) {
        if (onActivate) onActivate(model_->ItemAt(at));
    });

    // Many changes in a row cost one refresh.
    list_->onChange = [this] {
        // The first change finds `stale_` false and posts a call; later ones find it true and post
        // none. If something refreshes sooner, the posted call finds the flag cleared and returns
        // at once. The flag starts out true, so nothing is posted before the first refresh.
        if (!std::exchange(stale_, true)) QMetaObject::invokeMethod(this, &MListCtrl::Refresh, Qt::QueuedConnection);
    };
}

MListCtrl::~MListCtrl() {
    // The list is shared and may outlive the view, so the callback that captures `this` has to go.
    list_->onChange = nullptr;
    if (userChangedLayout_) SaveLayout();
}

ItemId MListCtrl::Selected() {
    Refresh();
    return selected_;
}

std::string MListCtrl::SelectedText(int column) {
    return list_->GetItemText(Selected(), column);
}

void MListCtrl::Select(ItemId item) {
    Refresh();
    // `ShowSelection` reads `selected_`, so the item is noted first. One without a row becomes
    // `NoItem`.
    NoteSelection(model_->IndexOf(item).isValid() ? item : NoItem);
    ShowSelection();
}

void MListCtrl::SelectFirst() {
    Refresh();
    Select(model_->ItemAt(model_->index(0, 0)));
}

std::string MListCtrl::GetNewItem(std::string_view title) {
    NewItemDlg dialog(title);
    return dialog.DoModal() ? std::string(Trim(dialog.name)) : std::string();
}

bool MListCtrl::DeleteItemId(ItemId item) {
    if (!list_->HasItem(item) || !Ask(Severity::Warning, Text::RemoveListItem, list_->GetItemText(item, 0)))
        return false;
    list_->DeleteItem(item);
    Refresh();
    return true;
}

void MListCtrl::showEvent(QShowEvent* event) {
    Refresh();
    // The columns must exist before a layout can be restored, hence the refresh above. `laidOut_`
    // is set last, so that widths set by `RestoreLayout` are not mistaken for the user's.
    if (!laidOut_) RestoreLayout();
    laidOut_ = true;
    QTreeView::showEvent(event);
}

void MListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (!onContextMenu) return;
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    // A menu opened from the keyboard has no row under the pointer, so it is for the selected one.
    // A click below the rows gives `NoItem`, and the menu is then filled for no row.
    const ItemId item = byMouse ? model_->ItemAt(indexAt(event->pos())) : selected_;
    if (item != NoItem) Select(item);
    QMenu menu(this);
    onContextMenu(menu, item);
    if (!menu.isEmpty()) menu.exec(event->globalPos());
}

void MListCtrl::Refresh() {
    if (!std::exchange(stale_, false)) return;
    {
        const QScopedValueRollback refreshing(refreshing_, true);
        model_->Reload();
        for (int column = 0; column < model_->columnCount(); ++column) {
            setColumnHidden(column, !list_->Columns()[column].shown);
        }
        const auto& order = list_->SortOrder();
        header()->setSectionsClickable(order.has_value());
        header()->setSortIndicatorShown(order.has_value());
        if (order)
            header()->setSortIndicator(order->column, order->ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    if (laidOut_ && !userChoseWidths_) FitColumns();
    ShowSelection();
    // The selected item may have gone from the list. It is dropped last, so that `onSelect` finds
    // the model and the view already up to date.
    if (!model_->IndexOf(selected_).isValid()) NoteSelection(NoItem);
}

void MListCtrl::ShowSelection() {
    const QScopedValueRollback refreshing(refreshing_, true);
    const QModelIndex at = model_->IndexOf(selected_);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!at.isValid()) clearSelection();
}

void MListCtrl::NoteSelection(ItemId item) {
    // The new value is stored before the callback runs, so `onSelect` can read it through
    // `Selected`. Noting the same item again calls nothing.
    if (std::exchange(selected_, item) != item && onSelect) onSelect();
}

void MListCtrl::SortByHeader(int column) {
    const auto order = list_->SortOrder();
    if (!order) return;
    // With column 1 ascending, a click on 1 gives descending, the next click ascending again, and
    // a click on 2 sorts by 2 ascending.
    list_->SortBy(column, order->column != column || !order->ascending);
    userChangedLayout_ = true;
    Refresh();
}

void MListCtrl::ChooseColumns(const QPoint& at) {
    const int shownCount = header()->count() - header()->hiddenSectionCount();
    QMenu menu(this);
    for (int column = 0; column < model_->columnCount(); ++column) {
        const bool shown = !isColumnHidden(column);
        QAction* action = menu.addAction(ToQt(list_->Columns()[column].title), [this, column, shown] {
            list_->ShowColumn(column, !shown);
            userChangedLayout_ = true;
        });
        action->setCheckable(true);
        action->setChecked(shown);
        // The only column still shown cannot be unticked, so the user cannot hide them all.
        action->setEnabled(!shown || shownCount > 1);
    }
    menu.exec(header()->mapToGlobal(at));
}

void MListCtrl::FitColumns() {
    constexpr int LeastCharacters = 12, MostCharacters = 50;
    const QScopedValueRollback refreshing(refreshing_, true);
    const int unit = fontMetrics().averageCharWidth();
    const int count = model_->columnCount();
    const auto content = [&](int column) {
        return std::max(sizeHintForColumn(column), header()->sectionSizeHint(column)) + 2 * unit;
    };

    // First each column shows what it holds, up to a limit, so that one long column cannot crowd out the others.
    std::vector<int> widths(count), wanted(count);
    int spare = viewport()->width();
    int shown = 0;
    for (int column = 0; column < count; ++column) {
        if (isColumnHidden(column)) continue;
        wanted[column] = content(column);
        // Say a character is 7 wide, so the limits are 84 and 350, and the viewport is 800.
        // Columns that want 60, 500 and 140 get 84, 350 and 140, which leaves 226. The second then
        // takes its missing 150, and the remaining 76 gives a share of 25 each: 109 and 525 are
        // set.
        widths[column] = std::clamp(wanted[column], LeastCharacters * unit, MostCharacters * unit);
        spare -= widths[column];
        ++shown;
    }
    // Then those that were cut short get the rest of their content, and what is left is shared out evenly.
    for (int column = 0; column < count && spare > 0; ++column) {
        // A column raised to the least width has more than it wants; the lower bound of 0 keeps it
        // from shrinking again.
        const int more = std::clamp(wanted[column] - widths[column], 0, spare);
        widths[column] += more;
        spare -= more;
    }
    // In a narrow window `spare` is negative, and the share is then 0. The test of `shown` avoids
    // a division by zero.
    const int share = shown > 0 ? std::max(spare, 0) / shown : 0;
    // The last column follows the width of the window.
    for (int column = 0; column < count - 1; ++column) {
        if (!isColumnHidden(column)) setColumnWidth(column, widths[column] + share);
    }
}

void MListCtrl::RestoreLayout() {
    const auto key = list_->GetRegistry();
    const int count = model_->columnCount();
    FitColumns();
    // Lists with different columns may share a key; each takes only a layout that fits it.
    if (!key || key->GetInt("Columns") != count) return;

    for (int column = 0; column < count; ++column) {
        list_->ShowColumn(column, key->GetBool(ColumnValue("Shown", column), true));
        // Qt reports width 0 for a hidden column, and it is saved as such, so a stored 0 leaves
        // the width alone.
        if (const int width = key->GetInt(ColumnValue("Width", column)); width > 0) setColumnWidth(column, width);
    }
    if (list_->SortOrder()) list_->SortBy(key->GetInt("SortColumn"), key->GetBool("SortAscending", true));
    // Keeps later refreshes from fitting the columns over the stored widths.
    userChoseWidths_ = true;
    Refresh();
}

void MListCtrl::SaveLayout() {
    const auto key = list_->GetRegistry();
    if (!key) return;
    const int count = static_cast<int>(list_->Columns().size());
    // `RestoreLayout` takes the layout only if this count equals its own.
    key->SetInt("Columns", count);
    for (int column = 0; column < count; ++column) {
        key->SetInt(ColumnValue("Width", column), columnWidth(column));
        key->SetBool(ColumnValue("Shown", column), list_->Columns()[column].shown);
    }
    if (const auto& order = list_->SortOrder()) {
        key->SetInt("SortColumn", order->column);
        key->SetBool("SortAscending", order->ascending);
    }
}

}  // namespace orvane
