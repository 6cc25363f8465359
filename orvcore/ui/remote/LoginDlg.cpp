/*
 * Supplies the login window and the program picker: CLoginDlg binds its controls to the
 * LoginFields it inherits, and EditInDialog carries them between the caller and the dialog.
 */
#include "orvcore/ui/remote/LoginDlg.h"

#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/util/text/CvsTexts.h"

namespace orvane {

CLoginDlg::CLoginDlg(const LoginFields& fields) : MDialog("Login"), LoginFields(fields) {
    auto* const hostEdit = Make<QLineEdit>();
    auto* const userEdit = Make<QLineEdit>();
    auto* const passwordEdit = Make<QLineEdit>();
    auto* const rememberBox = CheckBox("Remember password");
    // The host is only shown; user, password and the remember box can be changed.
    hostEdit->setEnabled(false);
    passwordEdit->setEchoMode(QLineEdit::Password);

    Bind(passwordEdit, password);
    Bind(userEdit, user);
    Bind(rememberBox, remember);
    Bind(hostEdit, host);
    constexpr int Columns = 48;
    SetBody(Form({{"Host:", hostEdit}, {"User :", userEdit}, {"Password :", passwordEdit}, {"", rememberBox}}),
            Columns);
    passwordEdit->setFocus();
}

bool QtLoginWindows::AskLogin(LoginFields& fields) {
    return EditInDialog<CLoginDlg>(fields);
}

// A cancelled file dialog gives an empty optional.
std::optional<std::string> QtLoginWindows::ChooseProgram(std::string_view expected) {
    return BrowseForFile(Text::SelectThirdPartyProgram.text, expected, "All Files (*)");
}

}  // namespace orvane
