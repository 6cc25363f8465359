#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractItemView>
#include <QWidget>

namespace orvane::test {

class Window;
using Act = std::function<void(Window&)>;

/// Calls `open`, which is to show one modal window, and has `act` work that window until it closes it.
/// It fails the test when no window opens or `act` leaves it open, as does any modal window that nobody expects.
void WithDialog(const std::function<void()>& open, const Act& act);
/// From within `WithDialog`, for a further window that `open` shows after the first has closed. `act` must outlive it.
void ExpectDialog(const Act& act);

/// Works a window as a user would. A control is named by what the user sees: its own text, the text of its label or
/// its accessible name, without the mnemonic and outer blanks. Only controls in view count. Naming one that is not
/// there, or working one that is disabled, fails the test and ends the act.
class Window {
public:
    explicit Window(QWidget& widget) : widget_(widget) {}

    std::string Title() const;
    bool IsOpen() const { return widget_.isVisible(); }
    /// Whether a label in view holds `text`.
    bool Shows(std::string_view text) const;

    void Click(std::string_view button);
    /// For a button that opens a modal window.
    void Click(std::string_view button, const Act& act);
    /// Clicks a check box or radio button unless it is already as wanted.
    void Check(std::string_view button, bool checked = true);
    /// Replaces the text of an edit or of an editable combo box.
    void Type(std::string_view field, std::string_view text);
    void Choose(std::string_view comboBox, std::string_view entry);
    /// Presses a key where the focus is.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    std::vector<std::string> Pages() const;
    std::string Page() const;
    void TurnTo(std::string_view page);

    bool Has(std::string_view control) const;
    bool IsEnabled(std::string_view control) const;
    bool IsChecked(std::string_view button) const;
    bool HasFocus(std::string_view control) const;
    /// Of an edit, a combo box or a label.
    std::string Text(std::string_view field) const;
    std::vector<std::string> Entries(std::string_view comboBox) const;

    // Lists and trees. A row is named by its first cell.

    /// Each row from the top, a tree's depth first, with "|" between the cells in view.
    std::vector<std::string> Rows(std::string_view list) const;
    void SelectRow(std::string_view list, std::string_view row);
    std::string SelectedRow(std::string_view list) const;
    /// Toggles the row's check box with the space bar; a read-only one stays as it is.
    void ToggleRow(std::string_view list, std::string_view row);
    std::vector<std::string> CheckedRows(std::string_view list) const;
    QModelIndex RowIndex(std::string_view list, std::string_view row) const;

    /// In a file or folder picker: enters host paths and confirms.
    void Pick(const std::vector<std::string>& hostPaths);

    /// Saves `name`.png in the folder that `$ORVANE_SCREENSHOTS` names, if it does (see scripts/screenshots).
    void Screenshot(std::string_view name);

    QWidget& Widget() const { return widget_; }
    QWidget& Control(std::string_view name) const;
    template <class Kind>
    Kind& Control(std::string_view name) const {
        return dynamic_cast<Kind&>(Control(name));
    }

private:
    QWidget* Find(std::string_view name) const;
    QWidget& Usable(std::string_view name) const;

    QWidget& widget_;
};

}  // namespace orvane::test
