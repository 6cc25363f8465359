/*
 * Works out the parameters that a project really uses and keeps the file cache that fits its kind
 * of repository. An option comes from the master project unless its mask bit marks it as the
 * project's own; network projects mark their defaults that way, so a later CopyInheritedFields
 * leaves them alone. That method also hands the timeout to the cache, so it has to run after
 * InitNetworkProject for a network timeout to take effect. Cache and FTP client are tied to one
 * object and are made anew when it is copied or its kind or connection changes.
 */
#include "orvcore/projects/ProjectPrm.h"

#include <utility>

#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/RepositoryFactory.h"
#include "orvcore/setup/RcsSetup.h"
#include "platform/Seam.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

using Fields = ProjectPrm::Fields;

struct OptionValue {
    Fields field;
    int value;
};

constexpr OptionValue NetworkDefaults[] = {
    {Fields::InfoCacheTimeout, 25},    {Fields::WinExpIntegration, false}, {Fields::RecalcStatusOnScan, false},
    {Fields::UseGlobalPrjList, false}, {Fields::CacheHeadRevision, true},
};

// Shares no field with NetworkDefaults, so neither table hides a value of the other.
constexpr OptionValue CvsDefaults[] = {
    {Fields::KeyExpand, true},
    {Fields::KeyExpandLT, false},
    {Fields::SharedWorkFolderMode, static_cast<int>(SharedWorkFolderMode::None)},
    {Fields::DoQuickLock, false},
    {Fields::SymbNameOnCI, false},
};

constexpr int ReadOnlyCvsTimeout = 100;

// Marking an adopted value as the project's own keeps the master's value from replacing it. Each
// field listed must have a row in the options table, because the result of FindProjectOption is
// used without a test for null.
void AdoptUnlessOwn(ProjectPrm& prm, std::span<const OptionValue> defaults) {
    for (const auto& [field, value] : defaults) {
        if (prm.IsPrmLocallyChanged(field)) continue;
        FindProjectOption(field)->set(prm, value);
        prm.SetPrmLocallyChanged(field);
    }
}

}  // namespace

ProjectPrm::ProjectPrm() {
    MakeFileCache();
}

ProjectPrm::ProjectPrm(const ProjectPrm& other) : ProjectSettings(other) {
    *this = other;
}

ProjectPrm& ProjectPrm::operator=(const ProjectPrm& other) {
    if (this == &other) return *this;
    ProjectSettings::operator=(other);
    // The components of the master project are not handed on to a copy.
    if (other.IsMasterPrm()) components.clear();
    locallyChanged_ = other.locallyChanged_;
    kind_ = other.kind_;
    // The other object's cache refers to that object, so this one needs its own.
    MakeFileCache();
    return *this;
}

ProjectPrm::~ProjectPrm() = default;

bool ProjectPrm::IsValid(bool skipGroupCheck) const {
    if (!Verify(validity_.Holds())) return false;
    // A mismatch here is only reported through Verify and does not change the result.
    if (!skipGroupCheck && !groups.empty()) Verify(GetPermissions(UserGroup::Admin) == UserGroup::AdminPermissions);
    // The cache must point back to this very object.
    return &fileCache_->Prm() == this;
}

// Goes by address: a copy of the master's parameters is not the master's.
bool ProjectPrm::IsMasterPrm() const {
    return this == &ProjectData::MasterPrj().prm;
}

std::string ProjectPrm::CurrentUserName() const {
    if (IsCvsRepository()) return cvs.CvsUserName();
    if (IsIisRepository()) return remote.User;
    return RCSSetup::TheSetup().currentUser;
}

// Only binary files under concurrent changes with exBinaryLock set are treated differently;
// otherwise the project's mode holds.
WorkingMode ProjectPrm::GetWorkingMode(bool isBinary) const {
    const bool needsLock = workingMode == WorkingMode::ConcurrentChanges && isBinary && exBinaryLock;
    return needsLock ? WorkingMode::ExclusiveLocks : workingMode;
}

void ProjectPrm::CopyInheritedFields(const ProjectPrm& master) {
    for (const ProjectOption& option : AllProjectOptions()) {
        if (!IsPrmLocallyChanged(option.field)) option.set(*this, option.get(master));
    }
    // Setting the option changes only the number in this object, so the cache has to be told
    // separately.
    fileCache_->SetTimeout(infoCacheTimeout);

    if (workflow.Inherit) {
        workflow.StartPoint = master.workflow.StartPoint;
        workflow.EndPoint = master.workflow.EndPoint;
    }
    // One bit covers all workflow states, which are taken over together or not at all.
    if (!IsPrmLocallyChanged(Fields::StateIsLocal)) CopyStateInfo(master);
}

bool ProjectPrm::InitNetworkProject() {
    if (!IsNetworkProject()) return false;
    AdoptUnlessOwn(*this, NetworkDefaults);
    if (IsCvsRepository()) {
        AdoptUnlessOwn(*this, CvsDefaults);
        // Comes after the defaults and replaces both the 25 set there and a timeout of the
        // project's own.
        if (cvs.IsReadOnly()) infoCacheTimeout = ReadOnlyCvsTimeout;
    }
    return true;
}

void ProjectPrm::SetRepositoryImplementation(RepositoryImplementation kind) {
    // The exchange returns the former kind, so the same kind again keeps the cache and what it
    // holds. The new kind is in place before MakeFileCache chooses by it.
    if (std::exchange(kind_, kind) != kind) MakeFileCache();
}

void ProjectPrm::ConnectionChanged() {
    if (IsFtpRepository()) MakeFileCache();
}

// Without a client the caller still gets a valid reference, to one placeholder connection that all
// projects share.
FtpConnection& ProjectPrm::GetFtpClient() const {
    static FtpConnection unreachable;
    return Verify(ftpClient_ != nullptr) ? *ftpClient_ : unreachable;
}

void ProjectPrm::MakeFileCache() {
    // A client and its cache refer to each other, so neither may outlive the other.
    fileCache_.reset();
    ftpClient_.reset();

    auto& factory = Installed<RepositoryFactory>();
    if (IsRawRcsRepository()) {
        fileCache_ = std::make_unique<WinFsLsFileCache>(*this);
    } else if (IsCvsRepository()) {
        fileCache_ = factory.MakeCvsCache(*this);
    } else if (IsIisRepository()) {
        fileCache_ = factory.MakeInternetCache(*this);
    } else if (IsFtpRepository()) {
        auto [client, cache] = factory.MakeFtpAccess(*this);
        ftpClient_ = std::move(client);
        fileCache_ = std::move(cache);
    } else {
        // Even an unknown kind gets a cache, because other methods use fileCache_ without a test
        // for null.
        fileCache_ = std::make_unique<NullLsFileCache>(*this);
    }
}

}  // namespace orvane
