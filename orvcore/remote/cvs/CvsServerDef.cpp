/*
 * Keeps a table of known CVS servers and answers questions about a host from it. The table is
 * built once, in the manager's constructor, and only read after that. Questions about a host go
 * through `FindByHost`, whose first match decides the page address, the external login and the
 * open-source test. A definition can also be read from an XML file, and `ApplyTo` hands either
 * sort to a connection. A page address may carry login placeholders, which the caller has to
 * replace before use.
 */
#include "orvcore/remote/cvs/CvsServerDef.h"

#include <algorithm>
#include <array>
#include <utility>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/CvsTexts.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/Xml.h"

namespace orvane {
namespace {

using Kind = CvsServerDef::Kind;
using Mode = CvsUtils::ServerMode;

constexpr std::string_view DefinitionElement = "VHCVSSRV";

// The definitions whose repository browser is understood.
constexpr int ForgeAnonymous = 0;
constexpr int ForgeDeveloper = 1;
constexpr int OwnHost = 10;

// The size must follow the rows: a slot left over would hold an empty name and a null member
// pointer.
constexpr std::array<std::pair<std::string_view, std::string CvsServerDef::*>, 10> TextElements{{
    {DefinitionElement, &CvsServerDef::name},
    {"cvsroot", &CvsServerDef::cvsRoot},
    {"host", &CvsServerDef::host},
    {"module", &CvsServerDef::module},
    {"password", &CvsServerDef::password},
    {"user", &CvsServerDef::user},
    {"option", &CvsServerDef::option},
    {"url", &CvsServerDef::url},
    {"viewcvsurl", &CvsServerDef::viewCvsUrl},
    {"external", &CvsServerDef::externalProgram},
}};

// Children are read before the element itself, so where an element is nested in one of the same
// name, the outer value stays. An unknown element is ignored, but its children are still read.
void ReadField(const XmlElement& element, CvsServerDef& definition) {
    for (const XmlElement& child : element.Children()) ReadField(child, definition);
    for (const auto& [name, field] : TextElements) {
        if (element.Name() == name) definition.*field = element.GetData();
    }
    if (element.Name() == "servermode") definition.mode = static_cast<Mode>(element.GetNumber());
    if (element.Name() == "readonly") definition.readOnly = element.GetNumber() != 0;
    if (element.Name() == "lssupport") definition.lsSupport = element.GetNumber() != 0;
    // A program given by the file comes without a message, whatever the definition held before.
    if (element.Name() == "external") definition.externalMessage = 0;
}

// Searches at any depth, but not for further definitions inside one it has found. When a file
// holds several, they write to the same object, so later values replace earlier ones.
void ReadDefinitions(const XmlElement& element, CvsServerDef& definition) {
    if (element.Name() != DefinitionElement) {
        for (const XmlElement& child : element.Children()) ReadDefinitions(child, definition);
        return;
    }
    for (const XmlElement& child : element.Children()) ReadField(child, definition);
    // Set after the children, so the attribute wins over a name that `ReadField` stored.
    definition.name = element.AttributeAt(0);
    definition.valid = true;
}

/// The hosts are examples under the reserved domain ".invalid".
std::vector<CvsServerDef> BuiltInDefinitions() {
    // What an entry leaves out comes from the defaults of `CvsServerDef`: `Pserver`, writable,
    // "ls" supported.
    const CvsServerDef anonymous{.name = "Project Forge (anonymous)",
                                 .kind = Kind::OpenSource,
                                 .id = ForgeAnonymous,
                                 .host = "cvs.forge.invalid",
                                 .user = "anonymous",
                                 .cvsRoot = "/cvsroot/<Project>",
                                 .url = "https://forge.invalid/",
                                 .viewCvsUrl = "http://cvs.forge.invalid/viewcvs",
                                 .readOnly = true,
                                 .lsSupport = false};
    // The order counts: both Project Forge entries have the same host, so `FindByHost` gives the
    // anonymous one. No entry may have an empty host, since every host begins with that and the
    // search would end there.
    return {
        anonymous,
        {.name = "Project Forge (developer)",
         .kind = Kind::OpenSource,
         .id = ForgeDeveloper,
         .mode = Mode::Ssh,
         .host = anonymous.host,
         .cvsRoot = anonymous.cvsRoot,
         .url = anonymous.url,
         .viewCvsUrl = anonymous.viewCvsUrl,
         .lsSupport = false},
        {.name = "Public Archive",
         .kind = Kind::OpenSource,
         .id = 2,
         .host = "cvs.archive.invalid",
         .password = "cvs",
         .user = "cvs",
         .cvsRoot = "/cvs/<Project>",
         .url = "https://archive.invalid/",
         .readOnly = true},
        {.name = "Hosted CVS",
         .kind = Kind::HostingProvider,
         .id = 7,
         .host = "cvs.hosting.invalid",
         .cvsRoot = "/<Project>",
         .url = "https://hosting.invalid/"},
        {.name = "Hosted CVS through a tunnel",
         .kind = Kind::HostingProvider,
         .id = 9,
         .host = "localhost",
         .cvsRoot = "/cvs/<Project>",
         .url = "https://tunnel.invalid/",
         .externalProgram = "C:\\Program Files\\Tunnel\\start-tunnel",
         .externalMessage = Text::FillInPasswordElsewhere.id,
         .lsSupport = false},
        {.name = "Team Space",
         .kind = Kind::HostingProvider,
         .id = OwnHost,
         .host = Concat(CvsServerDef::HostPlaceholder, ".teamspace.invalid"),
         .cvsRoot = "/cvs/<Project>",
         .url = "https://teamspace.invalid/",
         .viewCvsUrl = "/viewcvs",
         .lsSupport = false,
         .viewCvsLogin = true},
        {.name = "Code Depot",
         .kind = Kind::HostingProvider,
         .id = 11,
         .host = "cvs.depot.invalid",
         .cvsRoot = "/home/<Project>/cvs",
         .url = "https://depot.invalid/",
         .viewCvsUrl = "https://depot.invalid/viewcvs",
         .lsSupport = false},
        {.name = "Secure Depot",
         .kind = Kind::HostingProvider,
         .id = 12,
         .mode = Mode::Ssh,
         .host = "cvs.secure.invalid",
         .cvsRoot = "/cvs/<Project>",
         .url = "https://secure.invalid/",
         .lsSupport = false},
    };
}

/// `root` without the beginning that it is expected to have.
std::string_view RootBelow(std::string_view root, std::string_view beginning) {
    // Cuts by length even when the beginning differs: "/cvsroot/demo" with "/cvsroot" gives
    // "/demo". `min` keeps a shorter root from making `substr` throw; "/cvs" gives an empty
    // result.
    Verify(StartsWithNoCase(root, beginning));
    return root.substr(std::min(beginning.size(), root.size()));
}

}  // namespace

// `readOnly` becomes the admin-data setting, which `CheckModule` reads to decide whether a missing
// module may be created.
void CvsServerDef::ApplyTo(CvsUtils& connection) const {
    connection.Init(mode, host, cvsRoot, module);
    connection.SetOptions(option);
    connection.SetSaveAdminData(!readOnly);
    connection.SetLsSupported(lsSupport);
    connection.SetLogin(user, password);
    connection.SetDefaultUser(true);
}

// Fields that the file does not give keep their present values, so the defaults hold only for a
// fresh object.
bool CvsServerDef::LoadXml(std::string_view path) {
    const XmlResult document = ReadXmlFile(path);
    if (document.root) ReadDefinitions(*document.root, *this);
    return document.root.has_value();
}

std::string_view CvsServerDef::HostSuffix() const {
    return AfterPrefix(host, HostPlaceholder).value_or("");
}

CvsServerDefManager::CvsServerDefManager() : definitions_(BuiltInDefinitions()) {
    // `Save` looks at `valid` before it drops a login on a change of host, so an unmarked
    // definition would lose its preset one.
    for (CvsServerDef& definition : definitions_) definition.valid = true;
}

const CvsServerDef* CvsServerDefManager::FindByName(std::string_view name) const {
    const auto found = std::ranges::find(definitions_, name, &CvsServerDef::name);
    return found == definitions_.end() ? nullptr : &*found;
}

const CvsServerDef* CvsServerDefManager::FindByHost(std::string_view host) const {
    for (const CvsServerDef& definition : definitions_) {
        if (host.starts_with(definition.host)) return &definition;
    }
    for (const CvsServerDef& definition : definitions_) {
        const std::string_view suffix = definition.HostSuffix();
        // The search starts at 1, so at least one character must stand before the suffix: "acme"
        // followed by the suffix is found, the bare suffix is not.
        if (!suffix.empty() && host.find(suffix, 1) != std::string_view::npos) return &definition;
    }
    return nullptr;
}

bool CvsServerDefManager::IsOpenSource(std::string_view host) const {
    const CvsServerDef* const definition = FindByHost(host);
    return definition != nullptr && definition->kind == Kind::OpenSource;
}

bool CvsServerDefManager::HasViewCvsUrl(std::string_view host) const {
    const CvsServerDef* const definition = FindByHost(host);
    return definition != nullptr && !definition->viewCvsUrl.empty();
}

CvsServerDefManager::ViewCvsPage CvsServerDefManager::GetViewCvsUrl(std::string_view host,
                                                                    std::string_view root) const {
    // Past this check `FindByHost` cannot give null, which the next line depends on.
    if (!HasViewCvsUrl(host)) return {};
    const CvsServerDef& definition = *FindByHost(host);
    if (definition.id == ForgeAnonymous || definition.id == ForgeDeveloper) {
        if (root.empty()) return {};
        return {Concat(definition.viewCvsUrl, RootBelow(root, "/cvsroot")), definition.viewCvsLogin};
    }
    if (!Verify(definition.id == OwnHost)) return {};
    // The customer's part of the host is also the project in the root: a host that begins with
    // "acme." and the root "/cvs/acme/x" give the path "/viewcvs/x".
    const std::string_view project = host.substr(0, host.find('.'));
    return {Concat("http://", UserPlaceholder, ":", PasswordPlaceholder, "@", host, definition.viewCvsUrl,
                   RootBelow(root, Concat("/cvs/", project))),
            definition.viewCvsLogin};
}

// An unknown host gives an empty program and message 0, the same as a definition that has neither.
CvsServerDefManager::ExternalLogin CvsServerDefManager::GetExternalLogin(std::string_view host) const {
    const CvsServerDef* const definition = FindByHost(host);
    return definition != nullptr ? ExternalLogin{definition->externalProgram, definition->externalMessage}
                                 : ExternalLogin{};
}

// Made on the first call and shared by all callers, so a pointer from `FindByHost` stays usable
// after the caller has returned.
CvsServerDefManager& RCSSetup::GetCvsServerDefManager() {
    static CvsServerDefManager cvsServers;
    return cvsServers;
}

}  // namespace orvane
