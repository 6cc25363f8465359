#pragma once

#include <memory>

namespace orvane {

class FtpConnection;
class LsFileCache;
class ProjectPrm;

/// Makes the objects through which a project's parameters reach a server. `app/` installs the real one; until then
/// every server is out of reach.
class RepositoryFactory {
public:
    virtual ~RepositoryFactory() = default;

    virtual std::unique_ptr<LsFileCache> MakeCvsCache(ProjectPrm& prm);
    virtual std::unique_ptr<LsFileCache> MakeInternetCache(ProjectPrm& prm);

    /// An FTP client and the listing cache that it fills, bound to each other.
    struct FtpAccess {
        std::unique_ptr<FtpConnection> client;
        std::unique_ptr<LsFileCache> cache;
    };
    /// The client takes host, module and login from `prm.remote` as they stand now. It does not connect yet.
    virtual FtpAccess MakeFtpAccess(ProjectPrm& prm);
};

}  // namespace orvane
