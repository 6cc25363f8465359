#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

struct LoginFields {
    std::string host;  ///< Only shown.
    std::string user;
    std::string password;
    bool remember = false;
};

/// What logging in to a remote repository asks of the user (see Seam.h).
class LoginWindows {
public:
    virtual ~LoginWindows() = default;

    /// False when the user cancels, which leaves the fields as they were.
    virtual bool AskLogin(LoginFields& /*fields*/) { return false; }
    /// Empty when the user cancels.
    virtual std::optional<std::string> AskFtpPassword(std::string_view /*host*/, std::string_view /*user*/) {
        return std::nullopt;
    }
    /// The path of the program that a server needs before a login, which is not where it was expected.
    virtual std::optional<std::string> ChooseProgram(std::string_view /*expected*/) { return std::nullopt; }
};

}  // namespace orvane
