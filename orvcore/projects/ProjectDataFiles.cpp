// Where a project's data files lie for each kind of repository, and how they get there.

#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/projects/StateData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SafeFile.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/SafeFileName.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Seam.h"
#include "platform/Xml.h"

namespace orvane {
namespace {

constexpr std::string_view DocumentListName = "prjfs.stp";

bool ReplaceDataFile(const XmlElement& document, std::string_view path) {
    const Replacement result = ReplaceKeepingBackup(path, FormatXml(document));
    if (result == Replacement::Replaced || result == Replacement::Unchanged) return true;
    ShowError(result == Replacement::NotWritten ? Text::ProjectFileNotWritten : Text::ProjectFileNotReplaced);
    return false;
}

bool ReplaceOnFtpServer(FtpConnection& server, std::string_view path, std::string_view name, bool keepBackup) {
    const std::string backup = BackupName(name);
    const bool movedAside = keepBackup && server.RenameFile(name, backup);
    if (server.SendFile(path, name)) return true;
    // Not every server renames onto what the broken upload left behind.
    if (movedAside && !server.RenameFile(backup, name) && server.DeleteFileA(name)) server.RenameFile(backup, name);
    return false;
}

}  // namespace

std::string ProjectData::GetLocalPath() const {
    return GetLocalPath(projectName_);
}

std::string ProjectData::GetLocalPath(std::string_view name) {
    return RCSSetup::GetDataPath() + SafeFileName(name);
}

std::string ProjectData::GetLocalPrmFile() const {
    return JoinPath(GetLocalPath(), ParametersFileName);
}

std::string ProjectData::GetGlobalPrmFile() const {
    return JoinPath(RepositoryRoot(), ParametersFileName);
}

std::string ProjectData::GetXmlDataPath(std::string_view name) const {
    switch (prm.GetRepositoryImplementation()) {
    case RepositoryImplementation::LocalRcs: return JoinPath(RepositoryRoot(), name);
    case RepositoryImplementation::Cvs: return JoinPath(prm.cvs.StpLocalPath(), name);
    case RepositoryImplementation::Internet:
    case RepositoryImplementation::TeamFoundation: return JoinPath(prm.remote.StpLocalPath(), name);
    default: return JoinPath(GetLocalPath(), name);
    }
}

std::optional<std::string> ProjectData::GetXmlDataFile(std::string_view name) {
    std::string path = GetXmlDataPath(name);
    if (prm.IsFtpRepository()) {
        const SysWaitCursor wait;
        if (!GetFtpFile(*this, name, path)) return std::nullopt;
    }
    return path;
}

bool ProjectData::GetFtpFile(ProjectData& project, std::string_view name, std::string_view localPath) {
    return CreateFolderOfFile(localPath) && project.prm.GetFtpClient().ReceiveFile(name, localPath);
}

bool ProjectData::SetFtpFile(ProjectData& project, std::string_view name, std::string_view localPath) {
    return project.prm.GetFtpClient().SendFile(localPath, name);
}

bool ProjectData::PutXmlDataFile(XmlElement document, std::string_view name) {
    const SysWaitCursor wait;
    const std::string path = GetXmlDataPath(name);
    if (document.Name() == "XML") {
        document.Add("ProjectName").SetAttribute("value", projectName_);
        document.Add("ProjectFilePath").SetAttribute("value", path);
    }
    const bool existed = files::Exists(path);
    if (!ReplaceDataFile(document, path)) return false;

    switch (prm.GetRepositoryImplementation()) {
    case RepositoryImplementation::Internet: return Installed<InternetStore>().UploadStpFile(prm.remote, path);
    case RepositoryImplementation::Ftp: return ReplaceOnFtpServer(prm.GetFtpClient(), path, name, existed);
    case RepositoryImplementation::Cvs: return Installed<CvsStore>().UploadStpFile(prm.cvs, name);
    default: return true;
    }
}

bool ProjectData::HasDataFiles(SaveOptionsMask options) {
    options.Clear(SaveOptions::Definition);
    return options.Any();
}

bool ProjectData::WritePrmData(SaveOptionsMask options) {
    if (!HasDataFiles(options)) return true;
    const auto wanted = [&](SaveOptions part) { return options.Has(part); };
    bool written = (!wanted(SaveOptions::Milestones) || MilestoneData::WriteMilestones(milestones_, *this)) &&
                   (!wanted(SaveOptions::Parameters) || prm.WritePrmParams(false, *this)) &&
                   (!wanted(SaveOptions::Groups) || prm.groups.empty() || prm.SaveGroupMap(*this)) &&
                   (!wanted(SaveOptions::States) || prm.states.order.empty() || StateData::WriteStateList(*this));
    if (IsMasterPrj()) return written;

    if (written && prm.IsCvsRepository()) written = Installed<CvsStore>().CommitStpFile(prm.cvs);
    // Even a failed save may have replaced some of the files.
    TouchDefinition();
    for (const ProjectData* heir : AllProjects()) {
        if (IsSubProject(*heir, true, true)) heir->TouchDefinition();
    }
    return written;
}

void ProjectData::TouchDefinition() const {
    if (!projectFile_.empty()) TouchLater(projectFile_, LatestFileTime());
}

std::string ProjectData::GetStpFilesInOneFile(std::string_view rootFolder) {
    return Installed<InternetStore>().GetStpFilesInOneFile(RepositoryRoot(), GetPermissions(), rootFolder);
}

std::string ProjectData::GetProjectFileName() const {
    if (IsNull()) return {};
    const bool shared = prm.useGlobalPrjList && prm.IsRawRcsRepository();
    return JoinPath(shared ? RepositoryRoot() : GetLocalPath(), DocumentListName);
}

std::string ProjectData::GetProjectFileName(std::string_view name) {
    return GetProject(name).GetProjectFileName();
}

bool ProjectData::SaveProjectFile(std::string_view source) {
    if (IsNull()) return false;
    const std::string target = GetProjectFileName();
    if (files::SameContent(source, target)) {
        if (ToHostPath(source) != ToHostPath(target)) ForceDeleteFile(source);
        return true;
    }
    if (!MoveFileOver(source, target)) {
        const std::string reason = DescribeFileError();
        ShowError(Text::ProjectListNotSaved, projectName_, FillInserts("Path: %s\nError: %s", {target, reason}));
        return false;
    }
    std::vector<ProjectData*> masters = MasterChain();
    if (!IsMasterPrj()) masters.push_back(&MasterPrj());
    for (const ProjectData* master : masters) {
        const std::string list = master->GetProjectFileName();
        if (files::SetReadOnly(list, false)) files::Touch(list);
    }
    return true;
}

bool ProjectData::SaveProjectFile(std::string_view name, std::string_view source) {
    return GetProject(name).SaveProjectFile(source);
}

std::time_t ProjectData::GetProjectFileTime(std::string_view name) {
    return files::ModifiedTime(GetProjectFileName(name));
}

void ProjectData::RemoveProjectFile(std::string_view name) {
    if (const std::string list = GetProjectFileName(name); !list.empty()) ForceDeleteFile(list);
}

}  // namespace orvane
