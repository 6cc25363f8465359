/*
 * Binds the interfaces that lower layers declare to the classes that serve CVS, SourceSafe, FTP
 * and internet repositories. The two factories make a new object on each call, tied to the
 * `RCSFile` or `ProjectPrm` they are given. The bindings are members of one static object, which
 * is built on the first call, after the runner and the add-on have been registered.
 */
#include "orvcore/app/PlugIns.h"

#include <memory>

#include "orvcore/core/backend/BackEndFactory.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/projects/RepositoryFactory.h"
#include "orvcore/remote/cvs/CvsDataFiles.h"
#include "orvcore/remote/cvs/CvsFileActions.h"
#include "orvcore/remote/cvs/CvsLsFileCache.h"
#include "orvcore/remote/ftp/FtpFileCache.h"
#include "orvcore/remote/ftp/FtpShadowFolder.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/remote/ftp/OrvaneFileActions.h"
#include "orvcore/remote/internet/IisFileActions.h"
#include "orvcore/remote/internet/IisLsFileCache.h"
#include "orvcore/remote/internet/IisStore.h"
#include "orvcore/remote/sourcesafe/FolderDatabase.h"
#include "orvcore/remote/sourcesafe/SsProjects.h"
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
    std::unique_ptr<GnuRcsFileActions> MakeSourceSafeActions(RCSFile& owner) override {
        return std::make_unique<SSFileActions>(owner);
    }
    std::unique_ptr<GnuRcsFileActions> MakeFtpActions(RCSFile& owner) override {
        return std::make_unique<OrvaneFileActions>(owner);
    }
    std::unique_ptr<GnuRcsFileActions> MakeInternetActions(RCSFile& owner) override {
        return std::make_unique<IisFileActions>(owner);
    }
    std::string FtpNameToArchiveName(std::string_view name) override {
        return OrvaneFileActions::ArchiveNameToRcsName(name);
    }
};

class RemoteRepositories : public RepositoryFactory {
public:
    std::unique_ptr<LsFileCache> MakeCvsCache(ProjectPrm& prm) override {
        return std::make_unique<CvsLsFileCache>(prm);
    }
    std::unique_ptr<LsFileCache> MakeInternetCache(ProjectPrm& prm) override {
        return std::make_unique<IisLsFileCache>(prm);
    }
    // The two need each other: the cache is made with the client, which is then given the cache.
    // Moving the unique pointers into the result leaves both objects at their addresses, so a
    // reference taken here stays valid for as long as both live.
    FtpAccess MakeFtpAccess(ProjectPrm& prm) override {
        auto client = std::make_unique<MyFTPClient>(prm.remote);
        auto cache = std::make_unique<FtpFileCache>(prm, *client);
        client->SetFileCache(*cache);
        return {std::move(client), std::move(cache)};
    }
};

struct AllPlugIns {
    Supplied<BackEndFactory, RemoteBackEnds> backEnds;
    Supplied<RepositoryFactory, RemoteRepositories> repositories;
    Supplied<CvsStore, CvsDataFiles> cvsDataFiles;
    Supplied<InternetStore, IisStore> internetProjects;
    Supplied<SourceSafeStore, SSProjects> sourceSafeProjects;
    // Each call of the lambda makes a new `FolderDatabase`; none is shared between callers.
    AutomationServer sourceSafe{SourceSafeProgramId, [] { return std::make_shared<FolderDatabase>(); }};
    Supplied<FtpReference, FtpShadowFolder> ftpShadowFolder;
};

}  // namespace

// The local static is built once, even when threads arrive together, and lasts until the process
// exits. The two registrations stand outside it and run on every call, so they must bear
// repetition.
void InstallPlugIns() {
    rcs::RegisterRunner();
    cvs::RegisterAddOn();
    static AllPlugIns plugIns;
}

}  // namespace orvane
