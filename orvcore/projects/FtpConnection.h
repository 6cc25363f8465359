#pragma once

#include <ctime>
#include <string_view>

#include "orvcore/projects/LsFileCache.h"

namespace orvane {

/// What the project model needs of an FTP project's client. Remote paths are relative to the project's module.
/// Every call connects when it has to, and reports failure by its result alone. This base reaches no server.
class FtpConnection {
public:
    virtual ~FtpConnection() = default;

    /// With `force` a connection that is still open is not reused.
    virtual bool DoConnect(bool /*force*/) { return false; }
    /// The file's time as a listing cache answers it: above 0 only when the file exists, 0 when it is known not to.
    virtual std::time_t GetFileTime(std::string_view /*remote*/, bool /*refresh*/) { return LsFileCache::CannotTell; }
    virtual bool ReceiveFile(std::string_view /*remote*/, std::string_view /*local*/) { return false; }
    virtual bool SendFile(std::string_view /*local*/, std::string_view /*remote*/) { return false; }
    virtual bool RenameFile(std::string_view /*from*/, std::string_view /*to*/) { return false; }
    virtual bool DeleteFileA(std::string_view /*remote*/) { return false; }
};

}  // namespace orvane
