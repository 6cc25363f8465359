#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QMenu>
#include <QTreeView>

#include "orvcore/util/list/ReportList.h"

namespace orvane {

/// Shows a `ReportList` and follows its changes. One row can be selected. The user sorts a sorted list by its headers,
/// and chooses its columns in their menu; where the list has a registry key, that layout is kept for the next time.
class MListCtrl : public QTreeView {
public:
    /// `name` is what a screen reader calls it.
    explicit MListCtrl(std::string_view name, std::shared_ptr<ReportList> list = std::make_shared<ReportList>());
    ~MListCtrl() override;

    ReportList& List() { return *list_; }

    /// `NoItem` when none is selected.
    ItemId Selected();
    /// The text of the selected row; empty when none is selected.
    std::string SelectedText(int column = 0);
    void Select(ItemId item);
    void SelectFirst();

    /// Asks the user for the name of a new row; empty when cancelled.
    static std::string GetNewItem(std::string_view title);
    /// Deletes the row once the user has agreed; true when it was deleted.
    bool DeleteItemId(ItemId item);

    /// Called whenever another row, or none, becomes the selected one, by whatever means.
    std::function<void()> onSelect;
    /// A double click.
    std::function<void(ItemId)> onActivate;
    /// Fills the context menu for a row, or for `NoItem`. An empty menu is not shown.
    std::function<void(QMenu&, ItemId)> onContextMenu;
    /// Carries out a command that another control, such as the project tree, hands on. False when it does not know it.
    std::function<bool(int command)> onCommand;

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Model;

    void Refresh();
    void ShowSelection();
    void NoteSelection(ItemId item);
    void SortByHeader(int column);
    void ChooseColumns(const QPoint& at);
    void FitColumns();
    void RestoreLayout();
    void SaveLayout();

    std::shared_ptr<ReportList> list_;
    Model* model_;
    ItemId selected_ = NoItem;
    bool stale_ = true;
    bool refreshing_ = false;
    bool laidOut_ = false;
    bool userChoseWidths_ = false;  ///< Until then the columns follow their content.
    bool userChangedLayout_ = false;
};

}  // namespace orvane
