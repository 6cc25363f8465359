#pragma once

#include <string>

namespace orvane {

/// Where a SourceSafe, FTP, Internet or Team Foundation project lives, and the login to it.
struct RemoteFolderParams {
    std::string Host;  ///< Server, web address or database.
    std::string User;
    std::string Password;  ///< As entered. Files hold it only scrambled.
    std::string Module;    ///< The project's folder or name on the remote side.
    bool ReadOnly = false;

    /// The folder on this workstation that holds copies of the project's data files. It is named after `Module` alone.
    std::string StpLocalPath() const;
};

}  // namespace orvane
