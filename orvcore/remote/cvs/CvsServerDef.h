#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/CvsUtils.h"

namespace orvane {

/// How to reach one kind of CVS server. The Internet repository's options are read from the same file format.
struct CvsServerDef {
    enum class Kind { None = 0, OpenSource = 1, HostingProvider = 2 };

    /// Stands at the beginning of a host for the part that each customer chooses.
    static constexpr std::string_view HostPlaceholder = "<Desired Host>";

    /// Fills the connection, and stores the preset login for it if there is one.
    void ApplyTo(CvsUtils& connection) const;

    /// Reads the fields that a definition file gives (see docs/formats.md). False when it is no XML file; one that
    /// holds no definition leaves `valid` as it is.
    bool LoadXml(std::string_view path);

    /// What follows the placeholder in the host; empty for a host without one.
    std::string_view HostSuffix() const;

    std::string name = "User define";
    Kind kind = Kind::None;
    int id = 0;  ///< Of a built-in definition.
    CvsUtils::ServerMode mode = CvsUtils::ServerMode::Pserver;
    std::string host;
    std::string password;
    std::string user;
    std::string option;
    std::string cvsRoot;
    std::string module;
    std::string url;
    std::string viewCvsUrl;
    std::string externalProgram;  ///< Started before a login.
    int externalMessage = 0;      ///< The text shown after that; 0 for none.
    bool readOnly = false;
    bool lsSupport = true;
    bool viewCvsLogin = false;
    bool valid = false;  ///< Built in, or read from a file.
};

/// The built-in definitions. `RCSSetup::GetCvsServerDefManager` has the process's.
class CvsServerDefManager {
public:
    /// Stand in the address of a repository browser that needs a login.
    static constexpr std::string_view UserPlaceholder = "XuserX";
    static constexpr std::string_view PasswordPlaceholder = "XpasswordW";

    CvsServerDefManager();

    std::span<const CvsServerDef> Definitions() const { return definitions_; }

    /// Both give null when there is none. A host finds the definition whose host it begins with, or else the one whose
    /// suffix it holds.
    const CvsServerDef* FindByName(std::string_view name) const;
    const CvsServerDef* FindByHost(std::string_view host) const;

    bool IsOpenSource(std::string_view host) const;
    bool HasViewCvsUrl(std::string_view host) const;

    struct ViewCvsPage {
        std::string address;  ///< Empty when it cannot be told.
        bool needsLogin = false;
    };
    /// The page that lists the modules of a repository.
    ViewCvsPage GetViewCvsUrl(std::string_view host, std::string_view root) const;

    struct ExternalLogin {
        std::string program;
        int messageId = 0;
    };
    ExternalLogin GetExternalLogin(std::string_view host) const;

private:
    std::vector<CvsServerDef> definitions_;
};

}  // namespace orvane
