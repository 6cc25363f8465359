// Connection strings, and logging in.

#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/LoginWindows.h"
#include "orvcore/remote/cvs/CvsServerDef.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Scramble.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// Whole seconds, compared with "<=": a login of 4 passes quietly, one of 5 leads to the question.
constexpr std::time_t SlowLoginSeconds = 4;

}  // namespace

// For messages only: ":pserver;pass=:ann@host:/root" is shown as ":pserver:ann@host:/root". The
// password is a field beside the text and does not appear here.
std::string CvsUtils::ConnectionString::Shown() const {
    // People know a local repository by its host path.
    constexpr std::string_view Local = ":local:";
    if (text.starts_with(Local)) return Concat(Local, DisplayPath(std::string_view(text).substr(Local.size())));
    return ReplaceAll(text, ";pass=:", ":");
}

// Relies on the order of ServerMode: a mode inserted between Pserver and Rsh would count as one
// that needs a login.
bool CvsUtils::LoginRequired() const {
    return GetMode() >= ServerMode::Pserver && GetMode() <= ServerMode::Rsh;
}

// Brings its own semicolon, so that it can be put straight behind the access method and leaves
// nothing there when no options are set.
std::string CvsUtils::GetFullOption() const {
    return GetOptions().empty() ? std::string() : ";" + GetOptions();
}

// An empty user selects the default user together with that user's password; the password argument
// is then ignored.
CvsUtils::ConnectionString CvsUtils::ServerLoginCvsRoot(std::string_view user, std::string_view password) const {
    const Credentials login = user.empty() ? GetDefaultUser() : Credentials{std::string(user), std::string(password)};
    return {Concat(":", GetStringByMode(GetMode()), GetFullOption(), ";pass=:", login.user, "@", GetHost(), ":",
                   GetRepRoot()),
            login.password};
}

// Ext and Local carry neither user nor password. A mode that none of the tests matches gives an
// empty connection string.
CvsUtils::ConnectionString CvsUtils::CvsRoot() const {
    if (LoginRequired()) return ServerLoginCvsRoot({}, {});
    if (GetMode() == ServerMode::Ext) return {Concat(":ext", GetFullOption(), ":", GetHost(), ":", GetRepRoot())};
    if (GetMode() == ServerMode::Local) return {":local:" + GetRepRoot()};
    return {};
}

CvsUtils::ConnectionString CvsUtils::CvsRoot(const ProjectData& project) {
    return project.prm.cvs.CvsRoot();
}

// Changes the login in memory only; SetDefaultUser also writes it to the registry.
void CvsUtils::SetLogin(std::string_view user, std::string_view password) {
    login_ = {std::string(user), std::string(password)};
}

void CvsUtils::SetDefaultUser(std::string_view user, std::string_view password, bool remember) {
    login_ = {std::string(user), std::string(password), remember};
    const RegKey key = ProductKey(Hive::User);
    // The user's name is stored in either case. Without `remember` an empty string takes the place
    // of a password stored earlier.
    Verify(key.SetString(GetUserRegKey("def_login"), login_.user) &&
           key.SetString(GetUserRegKey(login_.user), remember ? EncriptStr(login_.password) : ""));
}

void CvsUtils::SetDefaultUser(bool remember) {
    if (!login_.user.empty()) SetDefaultUser(login_.user, login_.password, remember);
}

// A failed login ends the loop at once. It goes round again only when a slow login succeeded and
// the user did not accept the delay; an acceptance is kept in session_, so the question does not
// come back.
bool CvsUtils::Login(const ConnectionString& root) {
    for (;;) {
        const std::time_t start = Now();
        if (!Succeeded(DoCallCvs({{"login"}}, root))) return false;
        const std::time_t seconds = Now() - start;
        if (seconds <= SlowLoginSeconds || session_.slowLoginAccepted) return true;
        if (RCSSetup::GetCvsServerDefManager().IsOpenSource(GetHost())) return true;
        session_.slowLoginAccepted =
            Message(Severity::Warning, Text::SlowCvsLogin, root.Shown(), seconds).YesIsSafe().Ask();
        if (session_.slowLoginAccepted) return true;
    }
}

// Unless forced, the known login is tried first without a window. After that the user is asked
// until a login succeeds, the window is cancelled or a retry is declined.
bool CvsUtils::DoLoginTo(bool force) {
    Verify(LoginRequired());
    if (!force && Login(CvsRoot())) return true;

    const Credentials known = GetDefaultUser();
    do {
        LoginFields fields{.host = GetHost(), .user = known.user, .password = known.password, .remember = true};
        if (!Installed<LoginWindows>().AskLogin(fields)) return false;
        const ConnectionString root = ServerLoginCvsRoot(fields.user, fields.password);
        InitLogin(root);
        if (Login(root)) {
            // The password is taken from `root`, not from the fields: with the user left empty,
            // ServerLoginCvsRoot took the default user's password, and the stored name and
            // password must belong together.
            SetDefaultUser(fields.user.empty() ? known.user : fields.user, root.password, fields.remember);
            return true;
        }
    } while (Ask(Severity::Error, Text::RetryLogin, GetLastError()));
    return false;
}

// A program set for the host takes precedence, and once it has been dealt with the Ssh login below
// is skipped.
bool CvsUtils::InitLogin(const ConnectionString& root) {
    const auto [program, messageId] = RCSSetup::GetCvsServerDefManager().GetExternalLogin(GetHost());
    if (!program.empty() && RunThirdPartyProgram(root.Shown(), program, messageId)) return true;
    return GetMode() != ServerMode::Ssh || Succeeded(DoCallCvs({{"login"}}, root));
}

// The user's choice of program is kept under the connection's shown name and wins over the default
// path. Cancelling the choice, or choosing a file that does not exist, also answers true, so
// InitLogin does not go on to a login of its own.
bool CvsUtils::RunThirdPartyProgram(std::string_view name, std::string_view defaultPath, int messageId) {
    if (!Verify(!defaultPath.empty())) return false;
    const RegKey key = ProductKey(Hive::User);
    const std::string choice = Concat("ExtPgm:", name);
    std::string program = key.GetString(choice);
    if (program.empty()) program = defaultPath;

    if (!ProgramExists(program)) {
        const std::optional<std::string> chosen = Installed<LoginWindows>().ChooseProgram(program);
        if (!chosen) return true;
        program = *chosen;
        key.SetString(choice, program);
        if (!files::Exists(program)) return true;
    }
    const bool started = StartProgram({.program = program, .folder = GetFolderOfPath(program)}).has_value();
    if (messageId == Text::FillInPasswordElsewhere.id) ShowInformation(Text::FillInPasswordElsewhere);
    return started;
}

}  // namespace orvane
