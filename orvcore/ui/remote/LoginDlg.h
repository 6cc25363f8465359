#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/remote/LoginWindows.h"
#include "orvcore/ui/kit/MDialog.h"

namespace orvane {

/// "Login": asks for the user and password of a remote repository. It checks nothing.
class CLoginDlg : public MDialog, public LoginFields {
public:
    explicit CLoginDlg(const LoginFields& fields = {});
};

class QtLoginWindows : public LoginWindows {
public:
    bool AskLogin(LoginFields& fields) override;
    std::optional<std::string> AskFtpPassword(std::string_view host, std::string_view user) override;
    std::optional<std::string> ChooseProgram(std::string_view expected) override;
};

}  // namespace orvane
