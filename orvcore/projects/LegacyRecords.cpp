// Parameters, groups and milestones as the binary setup and project files of early builds hold them. Read only.

#include <optional>

#include "orvcore/projects/MilestoneData.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

using Fields = ProjectPrm::Fields;

/// The first build whose records have each of these.
enum Build {
    // Each name stands for one change of the format, so two may share a number, as MaskedOptions
    // and Groups do. The last two names, RepositoryKindInDefinition and GroupsInOwnFile, mark
    // where something leaves the record, and are tested as upper limits.
    Branches = 150,
    MergeTimes = 153,
    MaskedOptions = 165,
    Groups = 165,
    RepositoryKind = 166,
    UniversalTimes = 170,
    ShadowFolder = 171,
    ShadowFolderModes = 173,
    GroupNotifications = 200,
    RepositoryKindInDefinition = 201,
    GroupsInOwnFile = 203,
};

bool Since(std::uint32_t arcVersion, Build build) {
    return RCSSetup::ArcVerGeBuild(arcVersion, build);
}

/// The option that each bit of the record's mask stands for. One of them has no meaning any more.
constexpr std::optional<Fields> OptionOfBit[] = {
    Fields::AskCreateParams,       Fields::CacheHeadRevision, Fields::UnixWorkFiles,     Fields::KeyExpandLT,
    Fields::DisplayFnameFromTitle, Fields::CoTimeMode,        Fields::CiTimeMode,        std::nullopt,
    Fields::DoQuickLock,           Fields::WorkingMode,       Fields::IncludeSubFolders,
};

// A mask of 0 means that no values follow. Otherwise records from build 165 on hold a value for
// each set bit only, while older ones hold all 11. Mask 5 is thus followed by 2 values in a new
// record, for AskCreateParams and UnixWorkFiles, and by 11 in an old one.
void ReadOptions(ProjectPrm& prm, CArchive& archive, std::uint32_t arcVersion) {
    const std::uint32_t mask = archive.ReadDword();
    if (mask == 0) return;

    FlagField<Fields> listed;
    for (std::size_t bit = 0; bit < std::size(OptionOfBit); ++bit) {
        const bool isSet = (mask >> bit & 1) != 0;
        if (!isSet && Since(arcVersion, MaskedOptions)) continue;
        // Read before the option is looked up, because the bit without a meaning has a value too,
        // and leaving it unread would shift everything after it.
        const int value = archive.ReadInt();
        if (const std::optional<Fields> field = OptionOfBit[bit]) {
            // An old record's value is applied even when its bit is clear; the bit then only
            // decides whether the option counts as listed. The result is used directly, so every
            // option in OptionOfBit must be known to FindProjectOption.
            FindProjectOption(*field)->set(prm, value);
            listed.Set(*field, isSet);
        }
    }

    // Only these two stay the project's own.
    prm.SetLocalPrmMask((listed & FlagField{Fields::WorkingMode, Fields::IncludeSubFolders}).Bits());
    // Follows the setting of the mask, so that KeyExpand is marked on top of it. A record with
    // mask 0 has returned by now and does not get here.
    prm.keyExpand = true;
    prm.SetPrmLocallyChanged(Fields::KeyExpand);
}

void ReadShadowFolder(ProjectPrm& prm, CArchive& archive, std::uint32_t arcVersion) {
    archive.Exchange(prm.refFolder.RefFolder);
    archive.Exchange(prm.WorkFileMethod);
    if (!Since(arcVersion, ShadowFolderModes)) return;

    // Stays in the record after build 203, so it is read in any case to keep the position, but
    // applied only to older records.
    const bool inheritPermissions = archive.ReadBool();
    if (!Since(arcVersion, GroupsInOwnFile)) prm.inheritPermissions = inheritPermissions;
    archive.Exchange(prm.refFolder.RefFolderUnixMode);
    archive.Exchange(prm.refFolder.RefFolderMode);
}

void ReadComponents(ProjectPrm& prm, CArchive& archive) {
    for (std::uint32_t left = archive.ReadDword(); left > 0; --left) {
        const std::string name = archive.ReadString();
        // A name that occurs twice keeps the last type.
        prm.components[name] = static_cast<ComponentType>(archive.ReadInt());
    }
}

void ReadGroups(ProjectPrm& prm, CArchive& archive, std::uint32_t arcVersion) {
    for (std::uint32_t left = archive.ReadDword(); left > 0; --left) {
        const std::string name = archive.ReadString();
        UserGroup group;
        group.Serialize(archive, arcVersion);
        prm.groups[name] = std::move(group);
    }
    // The groups are dropped only after all were read, since the archive must stand behind them
    // for the fields that follow. Master parameters keep theirs, and so does a project read while
    // no setup is loaded.
    if (!prm.IsMasterPrm() && RCSSetup::SetupLoaded() && !RCSSetup::TheSetup().IsMultiUser()) prm.RemoveAllGroups();
}

/// `stored` comes from the file, so it is believed only as far as it stays inside the repository.
void MoveListFile(std::string_view stored, std::string_view target) {
    const std::string_view relative = TrimLeft(stored, "\\/");
    if (relative.empty() || target.empty() || !StaysInsideFolder(relative)) return;
    const std::string source = JoinPath(RCSSetup::TheSetup().repositoryRoot, relative);
    // Once moved, the source is gone, so reading the same record again leaves the target alone.
    if (files::IsFile(source) && !IsSamePath(source, target)) MoveFileOver(source, target);
}

}  // namespace

void ProjectPrm::SerializeRepository(CArchive& archive) {
    // Must come first: the tests below ask for the kind that is set here. A raw RCS repository has
    // no further fields.
    SetRepositoryImplementation(static_cast<RepositoryImplementation>(archive.ReadInt()));
    if (IsRawRcsRepository()) return;

    remote.Host = archive.ReadString();
    remote.Module = archive.ReadString();
    cvs.SetHost(remote.Host);
    cvs.SetModule(remote.Module);
    cvs.SetMode(static_cast<CvsUtils::ServerMode>(archive.ReadInt()));
    if (IsVssRepository() || IsFtpRepository()) {
        remote.User = archive.ReadString();
        remote.Password = archive.ReadString();
    }
    ConnectionChanged();
}

// The archive has no field names, so the order and the conditions of the reads are the format
// itself. A record of build 168 holds options, repository, description, components, groups and 8
// reserved bytes; one of build 203 has the shadow folder before the components, and neither
// repository nor groups.
void ProjectPrm::Serialize(CArchive& archive, std::uint32_t arcVersion) {
    ReadOptions(*this, archive, arcVersion);
    if (Since(arcVersion, RepositoryKind) && !Since(arcVersion, RepositoryKindInDefinition)) {
        SerializeRepository(archive);
    }
    description = archive.ReadString();
    if (Since(arcVersion, ShadowFolder)) ReadShadowFolder(*this, archive, arcVersion);
    ReadComponents(*this, archive);
    if (Since(arcVersion, Groups)) {
        if (!Since(arcVersion, GroupsInOwnFile)) ReadGroups(*this, archive, arcVersion);
        archive.ReadBytes(2 * sizeof(std::uint32_t));  // Reserved.
    }
}

void UserGroup::Serialize(CArchive& archive, std::uint32_t arcVersion) {
    permissions_ = Permissions::FromBits(archive.ReadDword());
    // Records before build 200 have no such field, and the notifications stay as they were.
    if (Since(arcVersion, GroupNotifications)) notifications_ = Notifications::FromBits(archive.ReadDword());
    users_.clear();
    for (const std::string& user : archive.ReadStringArray()) AddUser(user);
}

void MilestoneData::Serialize(CArchive& archive, ProjectData& project) {
    constexpr std::time_t EarliestRealTime = 10000;
    const std::uint32_t arcVersion = project.ArcVersion();

    name = archive.ReadString();
    createdBy = archive.ReadString();
    createTime = archive.ReadTime();
    milestoneTime = archive.ReadTime();
    if (!Since(arcVersion, UniversalTimes)) {
        createTime -= GetZoneBias();
        if (IsTimeCriteria()) milestoneTime -= GetZoneBias();
    }
    // Done after the shift by the zone bias, so that a small or negative result of it also becomes
    // 0, which stands for no time.
    if (milestoneTime < EarliestRealTime) milestoneTime = 0;

    symbolicName = archive.ReadString();
    description = archive.ReadString();
    archive.Exchange(type);
    if (Since(arcVersion, Branches)) {
        branchSymName = archive.ReadString();
        // The path is read even if MoveListFile then refuses it. The target name is asked for only
        // now, when the milestone's name, times and type have been read.
        MoveListFile(archive.ReadString(), GetListFileName(project));
    } else {
        // Before build 150 a record has no branch fields, so a branch from there is taken over as
        // a plain milestone.
        if (IsBranch()) type = Type::Milestone;
        if (IsTimeCriteria()) symbolicName = GetTrunkName();
    }
    if (IsTimeCriteria() && symbolicName.empty()) symbolicName = GetTrunkName();

    if (Since(arcVersion, MergeTimes)) SetLastMergeTime(archive.ReadTime());
}

}  // namespace orvane
