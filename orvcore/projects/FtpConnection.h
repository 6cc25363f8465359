#pragma once

#include <ctime>
#include <string_view>

namespace orvane {

/// What the project model needs of an FTP project's client. Remote paths are relative to the project's module.
/// Every call connects when it has to, and reports failure by its result alone.
class FtpConnection {
public:
    virtual ~FtpConnection() = default;

    /// With `force` a connection that is still open is not reused.
    virtual bool DoConnect(bool force) = 0;
    /// The file's time as a listing cache answers it: above 0 only when the file exists, 0 when it is known not to.
    virtual std::time_t GetFileTime(std::string_view remote, bool refresh) = 0;
    virtual bool ReceiveFile(std::string_view remote, std::string_view local) = 0;
    virtual bool SendFile(std::string_view local, std::string_view remote) = 0;
    virtual bool RenameFile(std::string_view from, std::string_view to) = 0;
    virtual bool DeleteFileA(std::string_view remote) = 0;
};

}  // namespace orvane
