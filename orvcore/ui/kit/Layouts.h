#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <variant>

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Windows written as they look. Texts carry no "&": mnemonics and the tab order come from `PrepareForKeyboard`.
//
//     SetBody(Column({Form({{"Host:", host_}, {"Root:", Row({root_, browse_})}}), remember_, Stretch}));
namespace orvane {

/// Creates an object for Qt to own: the parent given to it, or the window whose layout takes it in.
template <class Object, class... Arguments>
Object* Make(Arguments&&... arguments) {
    return new Object(std::forward<Arguments>(arguments)...);
}

/// Takes up the room that is left.
inline constexpr std::monostate Stretch;
using LayoutItem = std::variant<std::monostate, QWidget*, QLayout*>;

QBoxLayout* Row(std::initializer_list<LayoutItem> items);
QBoxLayout* Column(std::initializer_list<LayoutItem> items);
/// Set in from the left, under the check box or radio button that it depends on.
QBoxLayout* Indented(LayoutItem item);
QGroupBox* Group(std::string_view title, QLayout* content);

struct FormRow {
    std::variant<const char*, std::string_view, QWidget*> label;  ///< A text is the buddy of the first control.
    LayoutItem field;
};
QFormLayout* Form(std::initializer_list<FormRow> rows);

/// Plain text, which may come from anywhere.
QLabel* Label(std::string_view text, QWidget* buddy = nullptr);
/// Plain text that wraps and can be selected.
QLabel* Note(std::string_view text = {});
/// `icon` is a name in the desktop's icon theme.
QPushButton* Button(std::string_view text, std::function<void()> onClick, const char* icon = nullptr);
/// A small "..." beside a field. `purpose` is its tooltip and its name for a screen reader.
QAbstractButton* BrowseButton(std::string_view purpose, std::function<void()> onClick);
/// `onClick` runs when the user changes it, not when the program does.
QCheckBox* CheckBox(std::string_view text, std::function<void()> onClick = {});
/// Radio buttons, numbered from 0, to be placed with `button(n)`.
QButtonGroup* RadioGroup(QObject* owner, std::initializer_list<std::string_view> texts,
                         std::function<void()> onClick = {});

/// Gives the rows of a list or tree some air.
void SpaceRows(QAbstractItemView& view);

/// Lets Tab visit the controls in the order of the layouts, and gives buttons and labels mnemonics that differ.
void PrepareForKeyboard(QWidget& window);

}  // namespace orvane
