#include "orvcore/projects/RepositoryFactory.h"

#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/LsFileCache.h"

namespace orvane {

std::unique_ptr<LsFileCache> RepositoryFactory::MakeCvsCache(ProjectPrm& prm) {
    return std::make_unique<NullLsFileCache>(prm);
}

std::unique_ptr<LsFileCache> RepositoryFactory::MakeInternetCache(ProjectPrm& prm) {
    return std::make_unique<NullLsFileCache>(prm);
}

RepositoryFactory::FtpAccess RepositoryFactory::MakeFtpAccess(ProjectPrm& prm) {
    return {std::make_unique<FtpConnection>(), std::make_unique<NullLsFileCache>(prm)};
}

}  // namespace orvane
