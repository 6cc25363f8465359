// The binary master setup file of old builds. It is only read: an administrator's first save replaces it with XML.

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/setup/SetupErrors.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Files.h"

namespace orvane {
namespace {

/// The builds that changed the layout.
namespace since {
constexpr int CacheHeadRevision = 77;
constexpr int LowerCaseNames = 80;
constexpr int Projects = 82;
constexpr int FirstSpareWord = 124;
constexpr int ThirdSpareWord = 130;
constexpr int SecondSpareWord = 150;
constexpr int NoThirdSpareWord = 158;
constexpr int RootProject = 165;
constexpr int MergeTools = 170;
constexpr int KeywordsOptional = 200;
constexpr int SiteNumbers = 204;
constexpr int DataFiles = 240;
}  // namespace since

bool ReadStartMarker(CArchive& archive) {
    try {
        return archive.ReadString() == "StartArc";
    } catch (const CArchiveException&) {
        return false;
    }
}

void SkipPlatformBlock(CArchive& archive, std::uint32_t version) {
    archive.ReadString();  // The product's name.
    if (RCSSetup::ArcVerGeBuild(version, since::DataFiles)) archive.ReadString();
}

}  // namespace

void RCSSetup::LoadArchive() {
    auto bytes = files::Read(setupFileName);
    if (!bytes) throw SetupFileError(setupFileName);
    CArchive archive = CArchive::Loading(std::move(*bytes));

    if (!ReadStartMarker(archive)) {
        // Neither XML nor an older build's: a damaged file, which comes back from its backup, or stays and is named,
        // as a damaged XML one does. Moved away without a backup, it would leave every later load a missing file.
        if (SetupXml::ReadXml(setupFileName).root && DoLoadSetupXml()) return;
        FailLoad(LoadFailure::NoStartMarker);
    }
    const std::uint32_t version = archive.ReadDword();
    if (ArcVerToBuild(version) > static_cast<int>(CurrentBuild())) FailLoad(LoadFailure::NewerBuild);

    const std::string setupDate = archive.ReadString();
    ReadLegacyHead(archive, version);
    SerializeExtensions(archive, version);
    ReadLegacyRootProject(archive, version);
    if (ArcVerGeBuild(version, since::Projects)) ProjectData::SerializeProjects(archive);

    const bool usersComeFirst = !ArcVerGeBuild(version, since::RootProject);
    if (usersComeFirst) {
        SerializeUsers(archive, version);
        archive.ReadDword();
    }
    SkipPlatformBlock(archive, version);
    if (!usersComeFirst) SerializeUsers(archive, version);

    if (archive.ReadDword() != SetupXml::CheckOfText(setupDate)) FailLoad(LoadFailure::LegacySetupDate);
    if (archive.ReadDword() != SetupXml::CheckOfTime(createTime)) FailLoad(LoadFailure::LegacyCreateTime);
    ReadLegacyTail(archive, version);
    if (archive.ReadString() != "EndArc") FailLoad(LoadFailure::NoEndMarker);

    masterIsLegacy_ = true;
    MarkSetupFileTime();
    ApplyEnvironment();
    SetFailCode(static_cast<int>(LoadFailure::LegacyRootProject));  // Callers know a complete read by this code.
}

void RCSSetup::ReadLegacyHead(CArchive& archive, std::uint32_t version) {
    archive.Exchange(environment);
    archive.ReadDword();
    archive.Exchange(repLocation);
    if (!ArcVerGeBuild(version, since::Projects)) archive.ReadString();
    archive.ReadString();  // The root, as the writer's workstation named it.
    repositoryRoot = GetFolderOfPath(setupFileName);
    std::string storedProgramBase = archive.ReadString();
    if (programBase.empty()) programBase = std::move(storedProgramBase);
    createTime = archive.ReadDword();
}

void RCSSetup::ReadLegacyRootProject(CArchive& archive, std::uint32_t version) {
    ProjectData::SetRepositoryBase(repositoryRoot);
    ProjectData& root = ProjectData::MasterPrj();
    if (ArcVerGeBuild(version, since::RootProject)) {
        const std::uint32_t projectVersion = archive.ReadDword();
        root.prm.Serialize(archive, projectVersion);
    }
    if (!ArcVerGeBuild(version, since::KeywordsOptional)) root.prm.keyExpand = true;

    if (!root.ReadPrmData() && ArcVerGeBuild(version, since::DataFiles)) FailLoad(LoadFailure::LegacyRootProject);
    if (root.prm.groups.empty()) root.prm.CreateDefaultGroups();
    SetupContext::Get().SetRootProject(repositoryRoot);
    ProjectData::InitMasterProject();
}

void RCSSetup::ReadLegacyTail(CArchive& archive, std::uint32_t version) {
    const int build = ArcVerToBuild(version);
    legacySetupText = archive.ReadString();
    if (build < since::RootProject) {
        ProjectPrm& master = ProjectData::MasterPrj().prm;
        master.askCreateParams = archive.ReadBool();
        if (build >= since::CacheHeadRevision) master.cacheHeadRevision = archive.ReadBool();
        if (build >= since::FirstSpareWord) archive.ReadDword();
    }
    if (build >= since::SecondSpareWord) archive.ReadDword();
    lowerCaseNames = build >= since::LowerCaseNames && archive.ReadBool();
    archive.ReadDword();
    if (build >= since::ThirdSpareWord && build < since::NoThirdSpareWord) archive.ReadDword();
}

void RCSSetup::SerializeExtensions(CArchive& archive, std::uint32_t version) {
    defaultExtension_.Serialize(archive, version, {});
    sharedDefaultExtension_ = defaultExtension_;
    for (std::uint32_t left = archive.ReadDword(); left > 0; --left) {
        const std::string key = archive.ReadString();
        ExtensionData record;
        record.Serialize(archive, version, key);
        UpdateExt(key, record);
        if (record.LoadLocalSettings(key)) {
            record.DoFixup(key, false);
            UpdateLocalExt(key, record);
        }
    }
}

void RCSSetup::SerializeUsers(CArchive& archive, std::uint32_t version) {
    constexpr std::uint32_t nameLimit = 1024;
    for (std::size_t left = archive.ReadCount(); left > 0; --left) {
        const std::uint32_t length = archive.ReadDword();
        if (length >= nameLimit) throw CArchiveException("a user name is too long");
        const std::string name = archive.ReadBytes(length);
        UserData user;
        user.Serialize(archive, version, name);
        users.insert_or_assign(name, std::move(user));
    }
}

void ExtensionData::Serialize(CArchive& archive, std::uint32_t version, std::string_view extension) {
    archive.Exchange(role);
    archive.Exchange(supportKeyword);
    archive.Exchange(viewerTool);
    archive.Exchange(userViewer);
    archive.Exchange(diffTool);
    archive.Exchange(userDiff);
    archive.Exchange(viewerLongNamesTag);
    archive.Exchange(diffLongNames);
    if (RCSSetup::ArcVerGeBuild(version, since::MergeTools)) {
        archive.Exchange(mergeTool);
        archive.Exchange(mergeLongNames);
        archive.Exchange(userMerge);
    }
    DoFixup(extension, false);
}

void UserData::Serialize(CArchive& archive, std::uint32_t version, std::string_view name) {
    if (!RCSSetup::ArcVerGeBuild(version, since::RootProject)) {
        archive.ReadDword();
        *this = UserData(name, archive.ReadBool());
        return;
    }
    userName_ = name;
    siteNumber_ = RCSSetup::ArcVerGeBuild(version, since::SiteNumbers) ? archive.ReadInt() : 0;
    for (std::string* field : {&fullName_, &description_, &phone_, &email_}) *field = archive.ReadString();
}

}  // namespace orvane
