// Opening a session, and the login that is remembered for each server.

#include "orvcore/remote/LoginWindows.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/InternetTexts.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Scramble.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr std::string_view LastUserValue = "def_login";

// Names two kinds of registry value. For host "srv" and user "ann", "def_login@srv" holds "ann",
// the last user there, and "ann@srv" holds that user's scrambled password.
std::string GetUserRegKey(std::string_view name, std::string_view url) {
    return Concat(name, "@", url);
}

}  // namespace

// The reply is a digit, a separator and an explanation: "1 Welcome" succeeds and leaves "Welcome"
// in `error_`, "0 Unknown user" fails with "Unknown user". So `error_` can be filled after a
// success too.
bool IisUtils::DoLogin(const Credentials& login) {
    constexpr std::size_t ExplanationStart = 2;  // After one digit and a separator.
    const std::string reply = CallIisAsp("LoginEx", {{"pass", login.password}, {"IDWorker", login.user}}).text;
    if (!Verify(!reply.empty())) return false;
    if (reply.size() > ExplanationStart) error_ = reply.substr(ExplanationStart);
    return LeadingInt(reply) > 0;
}

// Tries the stored password first and asks only when there is none or `forceDialog` is set. The
// loop ends with an accepted login or when the user cancels the dialog.
bool IisUtils::Login(bool forceDialog) {
    error_.clear();
    Credentials login = GetDefaultUser(server_.Host);
    for (;;) {
        bool remember = false;
        if (login.password.empty() || forceDialog) {
            LoginFields fields{server_.Host, login.user, login.password, true};
            if (!Installed<LoginWindows>().AskLogin(fields)) return false;
            login = {fields.user, fields.password};
            remember = fields.remember;
        }
        if (DoLogin(login)) {
            server_.User = login.user;
            server_.Password = login.password;
            // `remember` is still false when the stored password was accepted without a dialog;
            // the password value is then not rewritten and stays as it is.
            SetDefaultUser(server_.Host, login, remember);
            return true;
        }
        ShowError(error_.empty() ? Format(Text::WebLoginFailed) : error_);
        // Clearing the password makes the next round open the dialog instead of sending the
        // refused one again; the user name stays filled in.
        login.password.clear();
    }
}

void IisUtils::SetDefaultUser(std::string_view url, const Credentials& login, bool rememberPassword) {
    const RegKey key = ProductKey(Hive::User);
    key.SetString(GetUserRegKey(LastUserValue, url), login.user);
    if (rememberPassword) key.SetString(GetUserRegKey(login.user, url), EncriptStr(login.password));
}

IisUtils::Credentials IisUtils::GetDefaultUser(std::string_view url) {
    const RegKey key = ProductKey(Hive::User);
    const std::string user = key.GetString(GetUserRegKey(LastUserValue, url));
    if (user.empty()) return {RCSSetup::TheSetup().currentUser, {}};
    // A password that is absent or cannot be unscrambled comes back empty, which makes `Login` ask
    // for it.
    return {user, DescriptStr(key.GetString(GetUserRegKey(user, url))).value_or("")};
}

}  // namespace orvane
