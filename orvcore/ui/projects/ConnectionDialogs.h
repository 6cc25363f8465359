#pragma once

#include <string>

// The "Options ..." dialogs of the remote kinds of repository, as the project pages and the repository dialog see them.
namespace orvane {

class CvsUtils;

struct CvsOptionFields {
    std::string displayText;  ///< Becomes `CvsUtils::GetDisplayRep` when the dialog is confirmed.
    bool serverDefinitionsEnabled = true;
    bool moduleRequired = true;
    bool serverFieldsFixed = false;  ///< Host and root are only shown.
};

struct FtpOptionFields {
    std::string host;
    std::string user;
    std::string password;
    std::string remoteFolder;
    bool rememberPassword = false;
    bool allowRemember = true;
    bool testFolder = true;  ///< The remote folder is asked for and tried out.
    bool readOnly = false;   ///< Host, user and password are only shown.
};

struct InternetOptionFields {
    std::string serverUrl;
    std::string project;
    std::string user;
    std::string password;
    bool projectRequired = true;
    bool urlFixed = false;
};

struct SourceSafeOptionFields {
    std::string databasePath;
    std::string user;
    std::string password;
    std::string project;
    bool projectMode = true;  ///< A project is asked for; otherwise the dialog defines a repository record.
    bool databaseFieldsLocked = false;
};

/// Each runs its modal dialog over the fields, and is true when the user confirmed it (see Seam.h).
class ConnectionDialogs {
public:
    virtual ~ConnectionDialogs() = default;

    virtual bool EditCvs(CvsUtils& /*connection*/, CvsOptionFields& /*fields*/) { return false; }
    virtual bool EditFtp(FtpOptionFields& /*fields*/) { return false; }
    virtual bool EditInternet(InternetOptionFields& /*fields*/) { return false; }
    virtual bool EditSourceSafe(SourceSafeOptionFields& /*fields*/) { return false; }
};

}  // namespace orvane
