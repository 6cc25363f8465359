#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/Messages.h"

namespace orvane {

/// The traffic between a window's controls and its fields, which dialogs and property pages share.
///
/// Loading fills the bound controls and calls `OnLoad`. Saving reads them back and calls `OnSave`, which may refuse.
/// A text that the user did not touch keeps its bytes, even those that are not UTF-8.
class Exchange {
public:
    struct Binding {
        std::function<void()> load;
        std::function<void()> read;
    };

    virtual ~Exchange() = default;

    void Load();
    bool Save();
    /// Reads the bound controls back without any check.
    void ReadControls();

protected:
    // Each field must outlive the window's use.
    void Bind(QLineEdit* control, std::string& field);
    /// The field is a Windows path; the control shows and takes it as people write it.
    void BindPath(QLineEdit* control, std::string& field);
    /// The same for the folder of a repository, which may also be one on a server, "host:/folder\\module": that one is
    /// shown with the server's own separators.
    void BindRepositoryFolder(QLineEdit* control, std::string& field);
    /// The field's lines end in CR LF.
    void Bind(QPlainTextEdit* control, std::string& field);
    void Bind(QAbstractButton* control, bool& field);
    /// The text of an editable combo box.
    void Bind(QComboBox* control, std::string& field);
    /// The position of the chosen entry, or -1.
    void Bind(QComboBox* control, int& field);
    /// The number of the checked button, as an `int`, a `bool` or an enumeration.
    template <class Choice>
    void Bind(QButtonGroup* control, Choice& field) {
        bindings_.push_back({[control, &field] { Check(*control, static_cast<int>(field)); },
                             [control, &field] {
                                 if (control->checkedId() >= 0) field = static_cast<Choice>(control->checkedId());
                             }});
    }

    /// Once, before the window is first loaded: fills the lists.
    virtual void OnInitDialog() {}
    virtual void OnLoad() {}
    /// Checks the fields in order, and at the first fault returns `Refuse(...)`.
    virtual bool OnSave() { return true; }
    /// The user has confirmed and every check has passed.
    virtual void OnOK() {}

    /// Puts the focus on the control at fault and gives false, which keeps the window open.
    static bool Refuse(QWidget* control);
    /// The same, after showing an error.
    template <class... Inserts>
    static bool Refuse(QWidget* control, const TextEntry& error, const Inserts&... inserts) {
        ShowError(error, inserts...);
        return Refuse(control);
    }

private:
    static void Check(QButtonGroup& group, int number);

    std::vector<Binding> bindings_;
    bool initialised_ = false;
};

}  // namespace orvane
