/*
 * Runs two FTP dialogs: one edits a folder's connection and tries it out before it accepts OK, the
 * other only asks for a password. Both bind their controls to members, which carry the values in
 * and out. For the first, OnLoad derives from the flags in FtpOptionFields which controls can be
 * used, and OnSave connects with the entered login and, if asked, tries the folder.
 */
#include "orvcore/ui/remote/FtpOption.h"

#include "orvcore/remote/ftp/FtpFolderTrial.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/ui/remote/LoginDlg.h"
#include "orvcore/ui/remote/QtConnectionDialogs.h"
#include "orvcore/util/text/CvsTexts.h"
#include "orvcore/util/text/FtpTexts.h"
#include "platform/Progress.h"

namespace orvane {
namespace {

constexpr int HelpTopic = 1400;
constexpr int Columns = 48;

}  // namespace

FtpOption::FtpOption(const FtpOptionFields& fields)
    : MDialog("FTP Folder Options", HelpTopic), FtpOptionFields(fields) {
    password_->setEchoMode(QLineEdit::Password);
    Bind(host_, host);
    Bind(user_, user);
    Bind(password_, password);
    Bind(remember_, rememberPassword);
    Bind(folder_, remoteFolder);
    SetBody(Column({Form({{"Host:", host_}}),
                    Group("Login as", Form({{"User:", user_}, {"Password:", password_}, {"", remember_}})),
                    Label("Remote directory: (relative to the FTP root)", folder_), folder_, Stretch}),
            Columns);
}

void FtpOption::OnLoad() {
    // Without a folder test the box is forced on, and the next line keeps the user from clearing
    // it.
    if (!testFolder) remember_->setChecked(true);
    remember_->setEnabled(allowRemember && testFolder && !readOnly);
    folder_->setEnabled(testFolder);
    for (QLineEdit* login : {host_, user_, password_}) login->setEnabled(!readOnly);
}

bool FtpOption::OnSave() {
    // Empty fields are refused before any connection is tried.
    if (host.empty()) return Refuse(host_, Text::EnterHostName);
    if (user.empty()) return Refuse(user_, Text::EnterUserId);

    const SysWaitCursor wait;
    MyFTPClient client;
    if (!client.Connect({host, user, password})) return Refuse(password_);
    // Without testFolder the trial is skipped and counts as Usable, so a successful login is
    // enough.
    switch (testFolder ? TryFtpFolder(client, remoteFolder) : FtpFolderTrial::Usable) {
    case FtpFolderTrial::Usable: break;
    case FtpFolderTrial::NoAccess: return Refuse(password_, Text::CannotAccessRemoteFolder, remoteFolder);
    case FtpFolderTrial::CannotWrite: return Refuse(folder_, Text::CannotWriteToFtpFolder);
    case FtpFolderTrial::CannotRemove: return Refuse(folder_, Text::CannotRemoveFtpTestFile);
    }
    return true;
}

bool QtConnectionDialogs::EditFtp(FtpOptionFields& fields) {
    return EditInDialog<FtpOption>(fields);
}

FtpLoginDlg::FtpLoginDlg() : MDialog("Login to server") {
    auto* const hostEdit = Make<QLineEdit>();
    auto* const userEdit = Make<QLineEdit>();
    auto* const passwordEdit = Make<QLineEdit>();
    hostEdit->setReadOnly(true);
    userEdit->setReadOnly(true);
    passwordEdit->setEchoMode(QLineEdit::Password);
    Bind(hostEdit, host);
    Bind(userEdit, user);
    Bind(passwordEdit, password);
    SetBody(Form({{"Host :", hostEdit}, {"User ID :", userEdit}, {"Password :", passwordEdit}}), Columns);
    passwordEdit->setFocus();
}

std::optional<std::string> QtLoginWindows::AskFtpPassword(std::string_view host, std::string_view user) {
    FtpLoginDlg dialog;
    // Both members must be set before DoModal shows the bound values.
    dialog.host = host;
    dialog.user = user;
    // A cancelled dialog gives nullopt; OK with an empty field gives an empty string, so callers
    // can tell the two apart.
    return dialog.DoModal() ? std::optional(dialog.password) : std::nullopt;
}

}  // namespace orvane
