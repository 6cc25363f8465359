#pragma once

#include <string_view>

namespace orvane {

class ProjectData;

/// A project's shadow folder on an FTP server, which mirrors its work folders. `app/` installs the real one (see
/// Seam.h). Problems with the server are reported to the user.
class FtpReference {
public:
    virtual ~FtpReference() = default;

    /// Sends `source` as the reference copy of a work file. True when it has arrived.
    virtual bool Copy2FtpReference(std::string_view /*source*/, std::string_view /*work*/, ProjectData& /*project*/) {
        return false;
    }
    virtual void RemoveFromFtpReference(std::string_view /*work*/, ProjectData& /*project*/) {}
};

}  // namespace orvane
