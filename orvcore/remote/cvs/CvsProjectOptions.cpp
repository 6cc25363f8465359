/*
 * Turns what the user enters about a CVS server into a checked, logged-in connection. `Save` puts
 * the fields into the private `draft_`, and the draft replaces the caller's connection only after
 * the login and module checks that apply have passed. The module check and `OfferModuleList` share
 * the list in `modules`, which is loaded from the server's repository browser page or, for a host
 * without one, from the output of "ls".
 */
#include "orvcore/remote/cvs/CvsProjectOptions.h"

#include <algorithm>

#include "orvcore/remote/cvs/CvsOutput.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/net/InternetDownload.h"

namespace orvane {
namespace {

using enum OperationReturnState;
using Field = CvsProjectOptions::Field;
using Mode = CvsUtils::ServerMode;

constexpr std::string_view FolderRow =
    R"row(<img src="/icons/small/dir.gif" alt="(dir)" border=0 width=16 height=16>)row";

Field Refuse(Field field, const TextEntry& error) {
    ShowError(error);
    return field;
}

// The address must hold the two placeholders joined by a colon, as `GetViewCvsUrl` builds them.
// User and password are encoded because a raw "@" or ":" would be taken for a separator of the
// address: "p@ss" goes in as "p%40ss".
std::string WithLogin(const std::string& address, const CvsUtils& connection) {
    using Definitions = CvsServerDefManager;
    return ReplaceAll(
        address, Concat(Definitions::UserPlaceholder, ":", Definitions::PasswordPlaceholder),
        Concat(PercentEncode(connection.CvsUserName()), ":", PercentEncode(connection.CvsUserPassword())));
}

}  // namespace

// The draft begins as a copy, but applying the default definition then initialises it with an
// empty host, root and login until `Save` fills it. The public fields keep the connection's
// values, except that a mode below `Pserver` is raised to it.
CvsProjectOptions::CvsProjectOptions(CvsUtils& connection)
    : mode(std::max(connection.GetMode(), Mode::Pserver)),
      host(connection.GetHost()),
      root(connection.GetRepRoot()),
      module(connection.GetModule()),
      options(connection.GetOptions()),
      connection_(connection),
      draft_(connection) {
    // Whether the user may write is found out anew.
    definition_.ApplyTo(draft_);
}

void CvsProjectOptions::ApplyServerDef(const CvsServerDef& definition) {
    definition_ = definition;
    definition_.ApplyTo(draft_);
    mode = definition.mode;
    host = definition.host;
    root = definition.cvsRoot;
    module = definition.module;
    options = definition.option;
    modules.clear();
}

// Only the mode is kept. The new definition is not `valid`, so `Save` drops a stored login when
// the host then changes.
void CvsProjectOptions::ResetServerFields() {
    ApplyServerDef({.mode = mode});
}

// Gives the first fault found, and in that case leaves `connection` untouched. A local repository
// needs no host, and one left in the field is passed on as empty. The module is left to the
// caller.
std::optional<Field> CvsProjectOptions::FillServer(CvsUtils& connection) const {
    if (mode != Mode::Local && Trim(host).empty()) return Refuse(Field::Host, Text::EnterHostName);
    if (Trim(root).empty()) return Refuse(Field::Root, Text::EnterCvsRoot);
    connection.SetMode(mode);
    connection.SetHost(mode == Mode::Local ? "" : Trim(host));
    connection.SetRepRoot(Trim(root));
    connection.SetOptions(options);
    return std::nullopt;
}

bool CvsProjectOptions::LogIn(CvsUtils& connection) {
    if (!connection.DoLoginTo(loginPrompt_)) return false;
    loginPrompt_ = false;
    return true;
}

std::optional<Field> CvsProjectOptions::Save() {
    const SysWaitCursor waitCursor;
    // One host's password is not offered to another.
    if (!definition_.valid && Trim(host) != draft_.GetHost()) draft_.SetLogin({}, {});
    if (const auto fault = FillServer(draft_)) return fault;
    if (moduleRequired && Trim(module).empty()) return Refuse(Field::Module, Text::EnterCvsModule);
    // The draft replaces the whole connection below, so a module that is not asked for has to be
    // carried over here.
    draft_.SetModule(moduleRequired ? Trim(module) : connection_.GetModule());
    if (const auto fault = Connect()) return fault;

    connection_ = draft_;
    connection_.SetLogin(draft_.CvsUserName(), draft_.CvsUserPassword());
    return std::nullopt;
}

std::optional<Field> CvsProjectOptions::Connect() {
    if (draft_.LoginRequired()) {
        if (!LogIn(draft_)) return Field::Host;
        draft_.SetDefaultUser(draft_.MayRememberPassword());
    }
    if (!moduleRequired) return std::nullopt;
    if (!draft_.ValidCvsProject()) return Field::Host;
    if (!CheckModule()) return Field::Module;
    return std::nullopt;
}

void CvsProjectOptions::OfferModuleList() {
    const SysWaitCursor waitCursor;
    CvsUtils server;
    if (!FillServer(server) && Ask(Text::ListCvsModules, server.DisplayCvsRoot())) LoadModuleList(server, true);
}

// A list that is already there is reused until `ApplyServerDef` empties it. The browser page goes
// before "ls". A predefined server known to lack "ls" is not called, while a user-defined one is
// tried whatever the definition says.
OperationReturnState CvsProjectOptions::LoadModuleList(CvsUtils& connection, bool interactive) {
    if (!modules.empty()) return Success;
    if (RCSSetup::GetCvsServerDefManager().HasViewCvsUrl(connection.GetHost()))
        return BrowseModules(connection, interactive);
    if (serverKind != ServerKind::UserDefined && !definition_.lsSupport) {
        if (interactive) ShowError(Text::ServerHasNoLs);
        return AlreadyDone;
    }
    const Scratch listing = Scratch::NewFile("cvsls", ".log");
    const OperationReturnState result = connection.GetLsCommand(listing.Path(), interactive, interactive);
    if (Succeeded(result)) LoadModulesFromLs(listing.Path());
    return result;
}

OperationReturnState CvsProjectOptions::BrowseModules(CvsUtils& connection, bool interactive) {
    auto [address, needsLogin] =
        RCSSetup::GetCvsServerDefManager().GetViewCvsUrl(connection.GetHost(), connection.GetRepRoot());
    if (needsLogin && !address.empty()) {
        if (!LogIn(connection)) return Failure;
        address = WithLogin(address, connection);
    }
    loginPrompt_ = false;
    const std::optional<std::string> failure = LoadModulesFromViewCvs(address);
    if (failure && interactive) ShowError(Text::ModuleListingFailed, *failure);
    return SuccessIf(!failure);
}

std::optional<std::string> CvsProjectOptions::LoadModulesFromViewCvs(const std::string& address) {
    const Scratch file = Scratch::NewFile("viewcvs", ".html");
    net::InternetDownload download;
    if (!download.GetFile(address, file.Path())) {
        return download.GetErrorStr().empty() ? Format(Text::UnknownDownloadError) : download.GetErrorStr();
    }
    // The added line break lets a row on the very first line match too.
    const std::string page = "\n" + files::Read(file.Path()).value_or("");
    const std::string row = Concat("\n", FolderRow);
    if (!Contains(page, row)) return Format(Text::UrlNotResolved);
    for (std::size_t at = page.find(row); at != std::string::npos; at = page.find(row, at + 1)) {
        const std::string_view rest = std::string_view(page).substr(at + row.size());
        // The name runs from the image to the next slash: a row followed by " tools/" adds
        // "tools". The administrative folder CVSROOT is passed over.
        const std::string_view name = Trim(rest.substr(0, rest.find('/')));
        if (!EqualsNoCase(name, "CVSROOT") && !AddModule(name)) break;
    }
    return std::nullopt;
}

void CvsProjectOptions::LoadModulesFromLs(std::string_view listing) {
    const Scratch filtered = Scratch::NewFile("output", ".txt");
    const std::string names =
        GetFilteredLsFromFile(listing, filtered.Path()) ? files::Read(filtered.Path()).value_or("") : "";
    for (const std::string_view name : Lines(names)) {
        if (!AddModule(name)) break;
    }
}

// The name is stored before the count is checked, so the list ends at exactly `MaxModules` entries
// and the warning comes with the 5000th.
bool CvsProjectOptions::AddModule(std::string_view name) {
    modules.emplace_back(name);
    if (modules.size() < MaxModules) return true;
    ShowWarning(Text::TooManyModules, MaxModules);
    return false;
}

OperationReturnState CvsProjectOptions::ModuleExists() {
    if (!Succeeded(LoadModuleList(draft_, false))) return AlreadyDone;
    return SuccessIf(std::ranges::count(modules, draft_.GetModule()) > 0);
}

// Only a definite "not there" can stop the save: when no list could be loaded, `ModuleExists`
// gives `AlreadyDone` and the module passes. A missing one is accepted if the user agrees to
// create it, which is offered only when admin data may be saved.
bool CvsProjectOptions::CheckModule() {
    if (ModuleExists() != Failure) return true;
    if (draft_.GetSaveAdminData()) return Ask(Text::CreateCvsModule, draft_.GetModule());
    ShowError(Text::NoSuchCvsModule);
    return false;
}

}  // namespace orvane
