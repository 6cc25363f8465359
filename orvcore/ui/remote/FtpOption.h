#pragma once

#include <string>

#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/projects/ConnectionDialogs.h"

namespace orvane {

/// "FTP Folder Options": OK logs in and, with `testFolder`, proves that the remote folder can be written.
class FtpOption : public MDialog, public FtpOptionFields {
public:
    explicit FtpOption(const FtpOptionFields& fields = {});

private:
    void OnLoad() override;
    bool OnSave() override;

    QLineEdit* host_ = Make<QLineEdit>();
    QLineEdit* user_ = Make<QLineEdit>();
    QLineEdit* password_ = Make<QLineEdit>();
    QCheckBox* remember_ = CheckBox("Remember password");
    QLineEdit* folder_ = Make<QLineEdit>();
};

/// "Login to server": asks for the password. It checks nothing.
class FtpLoginDlg : public MDialog {
public:
    FtpLoginDlg();

    std::string host;
    std::string user;
    std::string password;
};

}  // namespace orvane
