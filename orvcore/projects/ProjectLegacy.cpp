// Projects in the binary forms of older builds, which are read and never written.

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// The builds that changed the binary definition.
constexpr int BuildWithMilestones = 119;
// Builds 119 to 201 keep the milestones inside the project file. A file of build 150 therefore has
// milestones and user branches but no parameters, and one of build 202 has user branches and
// parameters but no milestones.
constexpr int BuildWithUserBranches = 150;
constexpr int BuildWithParameters = 164;
constexpr int BuildWithRepositoryKind = 201;
constexpr int BuildWithMilestoneFile = 202;

/// A project is worth having even without its parameters.
void ReadLegacyParameters(CArchive& archive, std::uint32_t arcVersion, ProjectPrm& prm) {
    // The exception ends here and not in LoadProject, where it would fail the whole load. What was
    // read into prm before it stays there. This works because the parameters are the last thing in
    // the file, so no later read depends on the position.
    try {
        prm.Serialize(archive, arcVersion);
    } catch (const CArchiveException& error) {
        TraceAssertion(error.what());
    }
}

}  // namespace

// False comes from an unreadable file, an archive that throws, a version outside the known builds
// or an empty repository root. The object may be partly filled by then, so a caller should drop it
// after a false.
bool ProjectData::LoadProject(std::string_view path) {
    auto bytes = files::Read(path);
    if (!bytes) return false;
    try {
        CArchive archive = CArchive::Loading(std::move(*bytes));
        ReadLegacyDefinition(archive, path);
        // A version of no build that ever was tells damage, however well the rest happens to read.
        const int build = RCSSetup::ArcVerToBuild(arcVersion_);
        return build >= 0 && build <= static_cast<int>(RCSSetup::CurrentBuild()) && !repRoot_.empty();
    } catch (const CArchiveException& error) {
        TraceAssertion(error.what());
    }
    return false;
}

void ProjectData::ReadLegacyDefinition(CArchive& archive, std::string_view path) {
    // The version has to be read first, because each `since` test below decides by it which parts
    // the file holds.
    arcVersion_ = archive.ReadDword();
    const auto since = [this](int build) { return RCSSetup::ArcVerGeBuild(arcVersion_, build); };

    SetStoredName(archive.ReadString(), path);
    repRoot_ = archive.ReadString();
    workRoot_ = archive.ReadString();
    if (since(BuildWithRepositoryKind)) prm.SerializeRepository(archive);
    // Held back until the end, since the parameters read further down may bring groups of their
    // own.
    const std::string admin = archive.ReadString();
    createTime_ = archive.ReadTime();

    if (since(BuildWithMilestones) && !since(BuildWithMilestoneFile)) {
        for (std::uint32_t left = archive.ReadDword(); left > 0; --left) {
            MilestoneData record;
            record.Serialize(archive, *this);
            record.ownerProject = projectName_;
            // Of two records with the same name the later one stays.
            milestones_[record.name] = record;
        }
    }
    if (since(BuildWithUserBranches)) {
        for (std::size_t left = archive.ReadCount(); left > 0; --left) {
            const std::string user = archive.ReadString();
            userBranches_[user] = archive.ReadString();
        }
    }
    if (since(BuildWithParameters)) ReadLegacyParameters(archive, arcVersion_, prm);

    // Groups can be missing because the build is older than 164 or because reading the parameters
    // broke off. The project then still gets an administrator: the one named in the file, or the
    // current user if that name is empty.
    if (prm.groups.empty()) {
        prm.CreateDefaultGroups();
        prm.AddUser(UserGroup::Admin, admin.empty() ? RCSSetup::TheSetup().currentUser : admin);
    }
}

void ProjectData::SerializeProjects(CArchive& archive) {
    if (!archive.IsLoading()) return;
    InitMasterProject();
    UpgradeOldProjects(archive);
}

void ProjectData::UpgradeOldProjects(CArchive& archive) {
    const std::string base = RepositoryBase();
    // Asked once before the loop, as the saves inside it may write definition files and would
    // otherwise change the answer for the remaining projects.
    const bool upgraded = !DefinitionFilesIn(base).empty();
    for (std::uint32_t left = archive.ReadDword(); left > 0; --left) {
        ProjectData project;
        project.projectName_ = archive.ReadString();
        project.repRoot_ = archive.ReadString();
        project.workRoot_ = archive.ReadString();
        // The three strings are read even when nothing is to be saved, so that the archive ends up
        // behind the list for whatever is read next.
        if (upgraded) continue;

        project.createTime_ = Now();
        // A root below the base is stored relative to it. With base "D:/rep" the root "D:/rep/app"
        // becomes "/app", and the work root is emptied.
        if (PathStartsWith(project.repRoot_, base)) {
            project.repRoot_.erase(0, base.size());
            project.workRoot_.clear();
        }
        Verify(project.Save(SaveAllOptions, true));
    }
}

}  // namespace orvane
