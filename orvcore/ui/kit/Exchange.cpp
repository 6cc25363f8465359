/*
 * Moves values between Qt controls and a window's fields through a list of load and read pairs,
 * run in the order of binding. Load lets OnInitDialog prepare fields and lists first, then fills
 * the controls, then calls OnLoad; Save reads back and asks OnSave. The fields are written before
 * that check, so a refused save has already changed them.
 */
#include "orvcore/ui/kit/Exchange.h"

#include <memory>
#include <utility>

#include <QAbstractButton>

#include "orvcore/ui/kit/QtText.h"
#include "orvcore/util/PathUtils.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

using Conversion = std::string (*)(std::string_view);

std::string Unchanged(std::string_view text) {
    return std::string(text);
}

/// Loads and reads the text property of a control, leaving the field alone while the control shows what it was given.
Exchange::Binding TextTraffic(QWidget* control, const char* property, std::string& field, Conversion show = Unchanged,
                              Conversion take = Unchanged) {
    // Both functions share the last text seen. It is read back from the control, which may have
    // altered it, for instance by cutting it to a maximum length; comparing with the original
    // would mistake that for an edit.
    auto shown = std::make_shared<QString>();
    return {[=, &field] {
                control->setProperty(property, ToQt(show(field)));
                *shown = control->property(property).toString();
            },
            [=, &field] {
                const QString text = control->property(property).toString();
                // If the user types b over a, the fields are read, and a is typed again, the field
                // must return to a. So the shown text moves on with each read.
                if (text != *shown) field = take(FromQt(text));
                *shown = text;
            }};
}

std::string DisplayRepositoryFolder(std::string_view folder) {
    return NamesVolume(folder) ? DisplayPath(folder) : ToSlashes(folder);
}

}  // namespace

void Exchange::Load() {
    // The flag is set before the call, so a nested Load would not prepare the window twice.
    if (!std::exchange(initialised_, true)) OnInitDialog();
    for (const Binding& binding : bindings_) binding.load();
    OnLoad();
}

void Exchange::ReadControls() {
    for (const Binding& binding : bindings_) binding.read();
}

bool Exchange::Save() {
    ReadControls();
    return OnSave();
}

void Exchange::Bind(QLineEdit* control, std::string& field) {
    bindings_.push_back(TextTraffic(control, "text", field));
}

void Exchange::BindPath(QLineEdit* control, std::string& field) {
    bindings_.push_back(TextTraffic(control, "text", field, DisplayPath, TypedPath));
}

void Exchange::BindRepositoryFolder(QLineEdit* control, std::string& field) {
    bindings_.push_back(TextTraffic(control, "text", field, DisplayRepositoryFolder, TypedPath));
}

void Exchange::Bind(QPlainTextEdit* control, std::string& field) {
    control->setTabChangesFocus(true);
    bindings_.push_back(TextTraffic(control, "plainText", field, ToLf, ToCrLf));
}

void Exchange::Bind(QComboBox* control, std::string& field) {
    // A box that is not editable ignores a text missing from its list; the field then keeps it
    // until another entry is chosen.
    bindings_.push_back(TextTraffic(control, "currentText", field));
}

void Exchange::Bind(QAbstractButton* control, bool& field) {
    bindings_.push_back(
        {[control, &field] { control->setChecked(field); }, [control, &field] { field = control->isChecked(); }});
}

void Exchange::Bind(QComboBox* control, int& field) {
    bindings_.push_back({[control, &field] { control->setCurrentIndex(field); },
                         [control, &field] { field = control->currentIndex(); }});
}

bool Exchange::Refuse(QWidget* control) {
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
    return false;
}

void Exchange::Check(QButtonGroup& group, int number) {
    // A number without a button changes nothing in the group.
    if (QAbstractButton* button = group.button(number)) button->setChecked(true);
}

}  // namespace orvane
