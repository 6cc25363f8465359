#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orvcore/core/backend/GnuRcsFileActions.h"

namespace orvane {

/// Makes the back-ends of remote repositories, one function for each kind. `app/` installs it (see platform/Seam.h).
/// A file whose back-end is null has the status Unknown, and its operations fail.
class BackEndFactory {
public:
    virtual ~BackEndFactory() = default;

    virtual std::unique_ptr<GnuRcsFileActions> MakeCvsActions(RCSFile& /*owner*/) { return nullptr; }
    virtual std::unique_ptr<GnuRcsFileActions> MakeSourceSafeActions(RCSFile& /*owner*/) { return nullptr; }
    virtual std::unique_ptr<GnuRcsFileActions> MakeFtpActions(RCSFile& /*owner*/) { return nullptr; }
    virtual std::unique_ptr<GnuRcsFileActions> MakeInternetActions(RCSFile& /*owner*/) { return nullptr; }

    /// The archive name that goes with the name of a compressed archive on an FTP server; empty for any other name.
    virtual std::string FtpNameToArchiveName(std::string_view /*name*/) { return {}; }
};

}  // namespace orvane
