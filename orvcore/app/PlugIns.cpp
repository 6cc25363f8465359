#include "orvcore/app/PlugIns.h"

#include <memory>

#include "orvcore/core/backend/BackEndFactory.h"
#include "orvcore/projects/RepositoryFactory.h"
#include "orvcore/remote/cvs/CvsDataFiles.h"
#include "orvcore/remote/cvs/CvsFileActions.h"
#include "orvcore/remote/cvs/CvsLsFileCache.h"
#include "platform/Seam.h"
#include "runners/cvs/AddOn.h"
#include "runners/rcs/Runner.h"

namespace orvane {
namespace {

class RemoteBackEnds : public BackEndFactory {
public:
    std::unique_ptr<GnuRcsFileActions> MakeCvsActions(RCSFile& owner) override {
        return std::make_unique<CvsFileActions>(owner);
    }
};

class RemoteRepositories : public RepositoryFactory {
public:
    std::unique_ptr<LsFileCache> MakeCvsCache(ProjectPrm& prm) override {
        return std::make_unique<CvsLsFileCache>(prm);
    }
};

struct AllPlugIns {
    Supplied<BackEndFactory, RemoteBackEnds> backEnds;
    Supplied<RepositoryFactory, RemoteRepositories> repositories;
    Supplied<CvsStore, CvsDataFiles> cvsDataFiles;
};

}  // namespace

void InstallPlugIns() {
    rcs::RegisterRunner();
    cvs::RegisterAddOn();
    static AllPlugIns plugIns;
}

}  // namespace orvane
