/*
 * Finds controls by their visible captions and works them through Qt as a user's input would. The
 * name-based methods rest on Find: Control adds the failure for a missing control and Usable the
 * one for a disabled control. Failures are thrown, which leaves the act at once and is turned into
 * a test failure by the code that runs it. Lists and trees are read through their model, flattened
 * into rows from the top down.
 */
#include "tests/orvcore/ui/support/Window.h"

#include <algorithm>
#include <stdexcept>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "orvcore/ui/kit/QtText.h"
#include "platform/Host.h"
#include "platform/Strings.h"

namespace orvane::test {
namespace {

// Throws instead of recording a failure, so that the act does not carry on with a control it never
// found.
[[noreturn]] void Fail(std::string_view name, std::string_view problem) {
    throw std::runtime_error(Concat("'", name, "' ", problem));
}

// Compares a caption without its mnemonic marks: "&Open" reads as "Open" and "Save && close" as
// "Save & close". An empty name matches nothing; otherwise it would match the first control
// without a caption.
bool Reads(QString caption, std::string_view name) {
    static const QRegularExpression mnemonic("&(.)");
    return !name.empty() && caption.replace(mnemonic, "\\1").trimmed() == ToQt(Trim(name));
}

// Adds each row before its children, so a parent directly precedes its subtree. Only the first
// column is followed, which is where Qt models hang their children by convention.
void CollectRows(const QAbstractItemModel& model, const QModelIndex& parent, std::vector<QModelIndex>& rows) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        rows.push_back(model.index(row, 0, parent));
        CollectRows(model, model.index(row, 0, parent), rows);
    }
}

// Takes the rows from the model, so those below a collapsed branch are included.
std::vector<QModelIndex> AllRows(const QAbstractItemView& view) {
    std::vector<QModelIndex> rows;
    CollectRows(*view.model(), {}, rows);
    return rows;
}

std::string CellText(const QModelIndex& at) {
    return FromQt(at.data().toString());
}

QTabBar& TabsOf(const QWidget& window) {
    auto* tabs = window.findChild<QTabBar*>();
    if (!tabs) Fail(FromQt(window.windowTitle()), "has no pages");
    return *tabs;
}

}  // namespace

std::string Window::Title() const {
    return FromQt(widget_.windowTitle());
}

// The raw text is searched for a part, while Reads compares the whole caption. A label "User &ID"
// is therefore found as "User ID" only through the second test.
bool Window::Shows(std::string_view text) const {
    return std::ranges::any_of(widget_.findChildren<QLabel*>(), [&](const QLabel* label) {
        return label->isVisible() && (label->text().contains(ToQt(text)) || Reads(label->text(), text));
    });
}

// Takes the first match in child order, trying the accessible name, then a button's text, then a
// label's text. A label stands for its buddy, the control it belongs to, so one without a buddy is
// not found by its text.
QWidget* Window::Find(std::string_view name) const {
    // Lets pending events change what is visible or enabled before the search looks at it.
    QApplication::processEvents();
    for (QWidget* control : widget_.findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        if (Reads(control->accessibleName(), name)) return control;
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && Reads(button->text(), name))
            return button;
        auto* label = qobject_cast<QLabel*>(control);
        if (label && label->buddy() && Reads(label->text(), name)) return label->buddy();
    }
    return nullptr;
}

QWidget& Window::Control(std::string_view name) const {
    QWidget* control = Find(name);
    if (!control) Fail(name, "is not in view in " + Title());
    return *control;
}

QWidget& Window::Usable(std::string_view name) const {
    QWidget& control = Control(name);
    if (!control.isEnabled()) Fail(name, "is disabled");
    return control;
}

void Window::Click(std::string_view button) {
    // A control that is no button makes the cast throw std::bad_cast, which ends the act just like
    // Fail.
    dynamic_cast<QAbstractButton&>(Usable(button)).click();
}

void Window::Click(std::string_view button, const Act& act) {
    // The click is itself the opening step: it does not return until the modal window has closed,
    // so the act has to be waiting beforehand.
    WithDialog([&] { Click(button); }, act);
}

void Window::Check(std::string_view button, bool checked) {
    if (IsChecked(button) != checked) Click(button);
}

void Window::Type(std::string_view field, std::string_view text) {
    QWidget& control = Usable(field);
    // Makes this the field that later calls of Press and HasFocus refer to.
    control.setFocus();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(&control)) return lines->setPlainText(ToQt(text));

    auto* comboBox = qobject_cast<QComboBox*>(&control);
    // A combo box that is not editable has no line edit, so it ends in the failure below, as a
    // read-only edit does.
    QLineEdit* edit = comboBox ? comboBox->lineEdit() : qobject_cast<QLineEdit*>(&control);
    if (!edit || edit->isReadOnly()) Fail(field, "cannot be typed into");
    // Replacing the selection through insert() respects the field's validator, as typing does;
    // setText() would bypass it.
    edit->selectAll();
    edit->insert(ToQt(text));
}

void Window::Choose(std::string_view comboBox, std::string_view entry) {
    auto& control = dynamic_cast<QComboBox&>(Usable(comboBox));
    const int index = control.findText(ToQt(entry));
    if (index < 0) Fail(entry, Concat("is not offered by ", comboBox));
    control.setCurrentIndex(index);
    // Qt sends this signal only when a user picks an entry, not for setCurrentIndex(), so handlers
    // that listen to it need it sent by hand.
    Q_EMIT control.activated(index);
}

void Window::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // If nothing in the window has the focus, the key goes to the window itself.
    QTest::keyClick(widget_.focusWidget() ? widget_.focusWidget() : &widget_, key, modifiers);
}

std::vector<std::string> Window::Pages() const {
    const QTabBar& tabs = TabsOf(widget_);
    std::vector<std::string> pages;
    pages.reserve(tabs.count());
    for (int tab = 0; tab < tabs.count(); ++tab) pages.push_back(FromQt(tabs.tabText(tab)));
    return pages;
}

std::string Window::Page() const {
    // Without a current tab the index is -1, which becomes a huge position, and at() throws
    // instead of reading out of bounds.
    return Pages().at(TabsOf(widget_).currentIndex());
}

void Window::TurnTo(std::string_view page) {
    const std::vector<std::string> pages = Pages();
    const auto found = std::ranges::find(pages, page);
    if (found == pages.end()) Fail(page, "is not a page of " + Title());
    QTabBar& tabs = TabsOf(widget_);
    // The names were collected in tab order, so the position found is also the tab's index.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(static_cast<int>(found - pages.begin())).center());
}

bool Window::Has(std::string_view control) const {
    return Find(control) != nullptr;
}

bool Window::IsEnabled(std::string_view control) const {
    // A control that is not in view fails here instead of counting as disabled; Has is the
    // question to ask about presence.
    return Control(control).isEnabled();
}

bool Window::IsChecked(std::string_view button) const {
    return Control<QAbstractButton>(button).isChecked();
}

bool Window::HasFocus(std::string_view control) const {
    // Asks the window for its own focus widget, which is kept even while the window is not the
    // active one.
    return widget_.focusWidget() == &Control(control);
}

std::string Window::Text(std::string_view field) const {
    const QWidget& control = Control(field);
    // The first property the control has decides: "currentText" for a combo box, "plainText" for a
    // multi-line edit, "text" for line edits, labels and buttons. A missing property gives an
    // invalid value, while an empty text is valid and is returned.
    for (const char* property : {"currentText", "plainText", "text"}) {
        if (const QVariant text = control.property(property); text.isValid()) return FromQt(text.toString());
    }
    Fail(field, "has no text");
}

std::vector<std::string> Window::Entries(std::string_view comboBox) const {
    const auto& control = Control<QComboBox>(comboBox);
    std::vector<std::string> entries;
    entries.reserve(control.count());
    for (int i = 0; i < control.count(); ++i) entries.push_back(FromQt(control.itemText(i)));
    return entries;
}

std::vector<std::string> Window::Rows(std::string_view list) const {
    const auto& view = Control<QTreeView>(list);
    std::vector<std::string> rows;
    for (const QModelIndex& row : AllRows(view)) {
        std::vector<std::string> cells;
        for (int column = 0; column < view.model()->columnCount(); ++column) {
            // Hidden columns leave no trace, not even an empty cell, so a row with cells "a", "b"
            // and "c" whose second column is hidden reads "a|c".
            if (!view.isColumnHidden(column)) cells.push_back(CellText(row.siblingAtColumn(column)));
        }
        rows.push_back(Join(cells, "|"));
    }
    return rows;
}

// Where several rows share the same first cell, the topmost is taken.
QModelIndex Window::RowIndex(std::string_view list, std::string_view row) const {
    for (const QModelIndex& at : AllRows(Control<QAbstractItemView>(list))) {
        if (CellText(at) == row) return at;
    }
    Fail(row, Concat("is not a row of ", list));
}

void Window::SelectRow(std::string_view list, std::string_view row) {
    dynamic_cast<QAbstractItemView&>(Usable(list)).setCurrentIndex(RowIndex(list, row));
}

std::string Window::SelectedRow(std::string_view list) const {
    // With no row selected, value(0) gives an invalid index, which reads as an empty string.
    return CellText(Control<QAbstractItemView>(list).selectionModel()->selectedRows().value(0));
}

void Window::ToggleRow(std::string_view list, std::string_view row) {
    SelectRow(list, row);
    auto& view = Control<QAbstractItemView>(list);
    // If the view did not accept the row as current, the space bar would toggle whichever row is,
    // so no key is sent.
    if (view.currentIndex() == RowIndex(list, row)) QTest::keyClick(&view, Qt::Key_Space);
}

std::vector<std::string> Window::CheckedRows(std::string_view list) const {
    std::vector<std::string> rows;
    for (const QModelIndex& at : AllRows(Control<QAbstractItemView>(list))) {
        // A row without a check box has no such data and counts as unchecked, and a partially
        // checked one is left out too.
        if (at.data(Qt::CheckStateRole).toInt() == Qt::Checked) rows.push_back(CellText(at));
    }
    return rows;
}

void Window::Pick(const std::vector<std::string>& hostPaths) {
    auto* picker = qobject_cast<QFileDialog*>(&widget_);
    if (!picker) Fail(Title(), "is not a picker");
    // One path is entered as it is. Several are quoted and separated by blanks, the form Qt's file
    // dialog splits again: "C:\a" "C:\b".
    const std::string typed = hostPaths.size() == 1 ? hostPaths.front() : Concat("\"", Join(hostPaths, "\" \""), "\"");
    picker->findChild<QLineEdit*>("fileNameEdit")->setText(ToQt(typed));
    // QFileDialog makes accept() protected, but it is public in QDialog. The call is virtual and
    // still runs the picker's own version.
    static_cast<QDialog*>(picker)->accept();
}

void Window::Screenshot(std::string_view name) {
    const std::string folder = host::Environment("ORVANE_SCREENSHOTS");
    if (folder.empty()) return;
    // Lets pending layout and repainting finish, so that the picture shows the current state.
    QApplication::processEvents();
    EXPECT_TRUE(widget_.grab().save(ToQt(Concat(folder, "/", name, ".png"))));
}

}  // namespace orvane::test
