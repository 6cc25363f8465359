// Who the current user is, and the table of users.

#include <algorithm>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// The bytes of a character beyond ASCII count as letters, so that names in any script stay whole.
bool IsNameLetter(char c) {
    // The cast matters where `char` is signed: there a byte such as 0xC3 is negative and would
    // fail the comparison with 0x80.
    return IsLetter(c) || static_cast<unsigned char>(c) >= 0x80;
}

bool IsIllegalInRcsName(char c) {
    return IsSpace(c) || std::string_view("$,.:;@").find(c) != std::string_view::npos;
}

}  // namespace

std::string RCSSetup::GetUserNameA(bool useRegistry) {
    if (!Verify(!InvokedFromIis())) return {};
    const TraceFunction trace("RCSSetup::GetUserName");

    const bool hasChosenName = GetUserKey("UseRegName", 0) != 0;
    // A nonzero "UseRegName" skips the Windows name, so the name is still empty below and the
    // registry is asked, if `useRegistry` allows it. When neither source gives a name, the result
    // is empty, because the conversion leaves an empty name alone.
    std::string name = hasChosenName ? "" : GetWindowsUserName();
    if (!hasChosenName) TraceEvent("Windows name", name);
    if (name.empty() && useRegistry) {
        name = GetUserNameReg();
        TraceEvent("Registry name", name);
    }
    ConvertUserName(name, Verify(TheSetup().lowerCaseNames));
    return name;
}

// Characters are replaced one for one, so "j. smith" becomes "j__smith". By default only spaces
// and the listed marks are replaced and "a-b" stays as it is; with "ConversionAllNonAlphaNum" set
// it becomes "a_b". The result tells whether the name changed.
bool RCSSetup::ConvertUserName(std::string& name) {
    const bool onlyLettersAndDigits = GetUserKey("ConversionAllNonAlphaNum", 0) != 0;
    const std::string given = name;
    std::ranges::replace_if(
        name, [&](char c) { return onlyLettersAndDigits ? !IsNameLetter(c) && !IsDigit(c) : IsIllegalInRcsName(c); },
        '_');
    // A name without a letter gets one in front, so "123" becomes "u123". An empty name stays
    // empty, so that callers can still tell that there is none.
    if (!name.empty() && std::ranges::none_of(name, IsNameLetter)) name.insert(0, "u");
    return name != given;
}

void RCSSetup::ConvertUserName(std::string& name, bool lower) {
    ConvertUserName(name);
    if (lower) name = ToLower(name);
}

// An empty `name` stands for the user that `GetUserNameA` finds. The web server must pass a name,
// since that method returns nothing there. The check comes before any field is set, so a refused
// name leaves the previous current user in place.
bool RCSSetup::SetCurrentUser(std::string_view name) {
    const std::string user = name.empty() ? GetUserNameA() : std::string(name);
    if (!IsInsiteUser(user)) {
        TraceAssertEvent("SetCurrentUser Failed", user);
        TraceAssertEvent("Users file", SetupXml::UsersFileName());
        DumpUsers(users, ProductKey(Hive::Machine).GetString("AssertTraceFile"), "Setup.users");
        return false;
    }
    currentUser = user;
    // `at` finds the user, because `IsInsiteUser` has just looked the same name up in the same
    // table.
    currentUserIsAdmin = users.at(user).IsAdministrator();
    if (!InvokedFromIis()) ProductKey(Hive::User).SetString("CurrentUserName", user);
    return true;
}

bool RCSSetup::IsValidUser(std::string_view name, bool showMessage) const {
    if (users.contains(name)) return true;
    if (showMessage) ShowError(Text::UserNotAuthorized, name);
    return false;
}

bool RCSSetup::IsValidUser(std::string_view name, std::string_view password) const {
    std::string error;
    return IsValidUser(name, password, error);
}

// A null password is refused before a `string_view` is built from it, which would read through the
// null pointer.
bool RCSSetup::IsValidUser(std::string_view name, const char* password) const {
    return password && IsValidUser(name, std::string_view(password));
}

// The checks run in a fixed order and the first that fails gives the message, so a missing
// password is reported even when the name is missing too. `error` is always overwritten, and ends
// up empty on success.
bool RCSSetup::IsValidUser(std::string_view name, std::string_view password, std::string& error) const {
    error = [&]() -> std::string {
        if (password.empty()) return Format(Text::EnterWebPassword);
        if (name.empty()) return Format(Text::EnterUserName);
        const UserData* user = Lookup(users, name);
        if (!user) return Format(Text::UserNotAuthorized, name);
        // A user without a stored password cannot log in at all. The test stands before the
        // comparison so that the message says so instead of calling the password wrong.
        if (user->GetPassword().empty()) return Format(Text::NoWebAccess, name);
        if (user->GetPassword() != password) return Format(Text::InvalidPassword, name);
        return {};
    }();
    return error.empty();
}

bool RCSSetup::IsInsiteUser(std::string_view name) const {
    const UserData* user = Lookup(users, name);
    return user && user->IsInsite();
}

// With several administrators, the first in the order of the table is returned.
std::optional<std::string> RCSSetup::GetAdminUserName() const {
    for (const auto& [name, user] : users) {
        if (user.IsAdministrator()) return name;
    }
    TraceAssertion("no administrator");
    return std::nullopt;
}

// The current user can be neither added nor removed. Adding fails for a name that exists, removing
// for one that does not exist or belongs to an administrator. Where the table does change, the
// result is that of the save.
bool RCSSetup::AddRemoveUser(std::string_view name, bool add) {
    if (name.empty() || name == currentUser) return false;
    const auto found = users.find(name);
    if (add) {
        if (found != users.end()) return false;
        users.emplace(name, UserData(name));
    } else {
        if (found == users.end() || found->second.IsAdministrator()) return false;
        users.erase(found);
    }
    return SaveArchive(true);
}

bool RCSSetup::SetUserPassword(std::string_view name, std::string_view password) {
    UserData* user = Lookup(users, name);
    if (!user) return false;
    // The password in memory may be one that a failed save left there.
    if (user->GetPassword() == password && !lastSaveFailed_) return true;
    user->SetPassword(password);
    return SaveArchive(true);
}

bool RCSSetup::CreateUser(std::string_view name, std::string_view password, std::string_view email, std::string& error,
                          bool save) {
    if (name.empty()) {
        error = Format(Text::EnterUserName);
        return false;
    }
    if (users.contains(name)) {
        error = Concat("User already exists.(", name, ")");
        return false;
    }
    // The subscript creates the record. The check above makes sure that it is a new one, so the
    // parameters of an existing user are not overwritten here.
    users[std::string(name)].SetParams(name, {}, {}, {}, email, password, 0);
    if (SaveArchive(save)) return true;
    error = Format(Text::SetupNotWritten);
    return false;
}

}  // namespace orvane
