// The two copies of "prjprm.stp".

#include "orvcore/projects/DataFileUnreadable.h"
#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/XmlParam.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

using Fields = ProjectPrm::Fields;

// One name serves in four places: under the XML data path, on an FTP server, in the CVS upload and
// in the scratch folder that stands between the program and FTP.
constexpr std::string_view FileName = ProjectData::ParametersFileName;

/// The keys that are not in the table of options.
namespace Key {
constexpr std::string_view DiffMode = "diffMode";
constexpr std::string_view DiffWrap = "diffWrap";
constexpr std::string_view ProjLog = "projLog";
constexpr std::string_view NetUsername = "netUsername";
constexpr std::string_view StartPoint = "StartPoint";
constexpr std::string_view EndPoint = "EndPoint";
constexpr std::string_view WorkflowInherit = "WorkflowInherit";
constexpr std::string_view StateIsLocal = "stateIsLocal";
constexpr std::string_view OldSharedWorkFolder = "sharedWorkFolder";
}  // namespace Key

// Gives nothing when the field cannot be read, so a caller can tell an absent key from a stored
// zero.
template <class Value>
std::optional<Value> Find(const XMLParam& file, std::string_view key) {
    Value value{};
    return file.GetField(key, value) ? std::optional(value) : std::nullopt;
}

// An option that the file lacks keeps both its value and its flag. Reading the shared copy first
// and the local one second therefore layers them: with 5 in the shared copy and 7 in the local
// one, a PerUser option ends as 7, and any other as 5.
void ReadOptions(ProjectPrm& prm, const XMLParam& file, bool local) {
    for (const ProjectOption& option : AllProjectOptions()) {
        if (local && option.scope != ProjectOption::Scope::PerUser) continue;
        if (const auto value = Find<int>(file, option.key)) {
            option.set(prm, *value);
            prm.SetPrmLocallyChanged(option.field);
        }
    }
    if (const auto name = Find<std::string>(file, Key::NetUsername)) {
        prm.netUsername = *name;
        prm.SetPrmLocallyChanged(Fields::NetUsername);
    }
}

/// What no user can override.
void ReadSharedSettings(ProjectPrm& prm, const XMLParam& file, const ProjectData& project) {
    if (const auto mode = Find<int>(file, Key::DiffMode)) prm.diffMode = static_cast<ComparisonMode>(*mode);
    if (const auto wrap = Find<int>(file, Key::DiffWrap)) prm.diffWrap = *wrap;
    if (const auto log = Find<int>(file, Key::ProjLog)) prm.projLog = ProjectPrm::Notifications::FromBits(*log);

    // The old key counts only if ReadOptions, which must run first, has not already flagged the
    // newer option. An old value of 0 changes nothing.
    if (!prm.IsPrmLocallyChanged(Fields::SharedWorkFolderMode) &&
        Find<int>(file, Key::OldSharedWorkFolder).value_or(0)) {
        prm.sharedWorkFolderMode = SharedWorkFolderMode::NtfsPermissions;
        prm.SetPrmLocallyChanged(Fields::SharedWorkFolderMode);
    }

    // Unlike the options, a missing end of the range is reset to empty instead of keeping its
    // former value.
    prm.workflow.StartPoint = Find<std::string>(file, Key::StartPoint).value_or("");
    prm.workflow.EndPoint = Find<std::string>(file, Key::EndPoint).value_or("");
    const auto inherit = Find<int>(file, Key::WorkflowInherit);
    // Without the key, a project directly below the root has its own range, and one deeper down
    // inherits.
    prm.workflow.Inherit = inherit ? *inherit != 0 : !project.GetMasterProject().IsMasterPrj();

    // The presence of the key is what counts, not its value; WriteWorkflow leaves it out when the
    // states are inherited.
    if (Find<std::string>(file, Key::StateIsLocal)) prm.SetPrmLocallyChanged(Fields::StateIsLocal);
}

void WriteOptions(const ProjectPrm& prm, XMLParam& file) {
    for (const ProjectOption& option : AllProjectOptions()) {
        // Inherited options are left out. Were they written, the next reading would flag them as
        // the project's own, and CopyInheritedFields would no longer replace them.
        if (prm.IsPrmLocallyChanged(option.field)) file.SetField(option.key, option.get(prm));
        // In the file these three stand in the midst of the options.
        if (option.field == Fields::IncludeSubFolders) {
            // Written whatever the flags say, but only when the loop comes to IncludeSubFolders:
            // taking that option out of the table would drop these three as well.
            file.SetField(Key::DiffMode, static_cast<int>(prm.diffMode));
            file.SetField(Key::DiffWrap, prm.diffWrap);
            file.SetField(Key::ProjLog, static_cast<int>(prm.projLog.Bits()));
        }
    }
    if (prm.IsPrmLocallyChanged(Fields::NetUsername)) file.SetField(Key::NetUsername, prm.netUsername);
}

void WriteWorkflow(const ProjectPrm& prm, XMLParam& file) {
    const WorkflowData& range = prm.workflow;
    if (!range.Inherit && !range.StartPoint.empty()) file.SetField(Key::StartPoint, range.StartPoint);
    if (!range.Inherit && !range.EndPoint.empty()) file.SetField(Key::EndPoint, range.EndPoint);
    // Written in both cases, so that the reader need not fall back on its guess from the project's
    // depth.
    file.SetField(Key::WorkflowInherit, range.Inherit ? 1 : 0);
    if (prm.IsPrmLocallyChanged(Fields::StateIsLocal)) file.SetField(Key::StateIsLocal, 1);
}

bool WriteSharedCopy(ProjectPrm& prm, ProjectData& project) {
    const auto saveAs = [&](std::string_view path) { return prm.SaveXmlPrm(path, project.ProjectName()); };
    switch (prm.GetRepositoryImplementation()) {
    case RepositoryImplementation::Cvs:
        // The upload sends what has just been saved, so a failed save must stop it.
        return saveAs(project.GetXmlDataPath(FileName)) && Installed<CvsStore>().UploadStpFile(prm.cvs, FileName);
    case RepositoryImplementation::Ftp: {
        const Scratch folder = Scratch::NewFolder("ftp");
        const std::string path = folder / FileName;
        return folder && saveAs(path) && ProjectData::SetFtpFile(project, FileName, path);
    }
    case RepositoryImplementation::Internet:
    case RepositoryImplementation::TeamFoundation: return true;
    // LocalRcs and SourceSafe end up here and write straight to the data path.
    default: return saveAs(project.GetXmlDataPath(FileName));
    }
}

// A drive letter is first turned into the share behind it. On a computer named SRV, "\\SRV\Rep" is
// local, and so is "D:\Rep" when D: has no connection; if D: is connected to a share of another
// computer, the result is false.
bool LiesOnThisComputer(std::string_view path) {
    constexpr std::string_view Unc = "\\\\";
    const std::string share = path.starts_with(Unc) ? std::string(path) : GetDriveConnection(path.substr(0, 2));
    return share.empty() || PathStartsWith(share, Concat(Unc, host::ComputerName()));
}

}  // namespace

// A file that cannot be opened gives false before anything has changed. Nothing is reset
// beforehand either, so a caller who wants the file alone to decide which options are the
// project's own must clear the flags first, as DropUserOptions does.
bool ProjectPrm::LoadXmlPrm(ProjectData& project, std::string_view path, bool local) {
    XMLParam file;
    if (!file.Open(path, XMLParam::Mode::Read)) return false;
    ReadOptions(*this, file, local);
    if (!local) ReadSharedSettings(*this, file, project);

    // Every mounted share is reached under the log-on name, so there is nothing worth remembering in a file.
    if (local && sharedWorkFolderMode != SharedWorkFolderMode::None && netUsername.empty()) {
        // No flag is set for this name, so filling it in does not by itself make SaveXmlPrm store
        // it.
        netUsername = host::LogonName();
    }
    return true;
}

bool ProjectPrm::SaveXmlPrm(std::string_view path, std::string_view projectName) const {
    XMLParam file;
    if (!file.Open(path, XMLParam::Mode::Write)) return false;
    WriteOptions(*this, file);
    file.SetField("Ver", RCSSetup::GetVerTag());
    file.SetField("ProjectName", projectName);
    file.SetField("ProjectFilePath", path);
    WriteWorkflow(*this, file);
    // Success is decided by Close; the single SetField calls are not checked.
    return file.Close();
}

bool ProjectPrm::ReadSharedCopy(ProjectData& project) {
    if (!project.prm.IsFtpRepository()) {
        const std::string path = project.GetXmlDataPath(FileName);
        // A project that has no file yet is no failure: it keeps its options and gives true. False
        // is left for a file that exists but does not load.
        return LoadXmlPrm(project, path, false) || !files::Exists(path);
    }
    const Scratch folder = Scratch::NewFolder("ftp");
    const std::string path = folder / FileName;
    // Here a failed transfer gives false without telling whether the file is missing, which is why
    // ReadPrmParams does not throw for FTP projects.
    return folder && ProjectData::GetFtpFile(project, FileName, path) && LoadXmlPrm(project, path, false);
}

void ProjectPrm::DropUserOptions(ProjectData& project) {
    ProjectPrm shared = *this;
    // With the flags cleared, the shared copy alone decides which options are the project's own.
    shared.SetNoneLocallyChanged();
    if (!files::Exists(project.GetLocalPrmFile()) || !shared.ReadSharedCopy(project)) return;
    // An option that the shared copy lacks still holds this user's value at this point. Its flag
    // is clear, so the master's value replaces it; doing this before the reading would work with
    // the wrong flags.
    shared.CopyInheritedFields(project.GetMasterProject().prm);
    shared.ApplyEnvironment(project);
    // Only the ProjectOptions part goes back; groups, states, workflow and comparison settings
    // stay as they are. The flags must follow, or the user's overrides would still count as the
    // project's own and be written.
    ProjectOptions::operator=(shared);
    locallyChanged_ = shared.locallyChanged_;
}

void ProjectPrm::ReadPrmParams(ProjectData& project) {
    // Options read as inherited would be saved as the project's own.
    if (!ReadSharedCopy(project) && !IsFtpRepository()) {
        throw DataFileUnreadable(project.GetXmlDataPath(FileName));
    }
    // The root project takes neither a user's overrides nor the environment's demands.
    if (IsMasterPrm()) return;
    LoadXmlPrm(project, project.GetLocalPrmFile(), true);

    // The cache is given its time-out separately, so this waits until both copies have been read.
    fileCache_->SetTimeout(infoCacheTimeout);
    if (IsIisRepository()) fileCache_->SetWorkRoot(project.WorkstationWorkRoot());
    // Comes last, so that no value from either file can undo what is imposed.
    ApplyEnvironment(project);
}

void ProjectPrm::ApplyEnvironment(ProjectData& project) {
    // The flag keeps CopyInheritedFields from replacing the imposed value later. The result of
    // FindProjectOption is used unchecked, so each field imposed here must be in the table of
    // options.
    const auto impose = [this](Fields field, auto value) {
        FindProjectOption(field)->set(*this, static_cast<int>(value));
        SetPrmLocallyChanged(field);
    };

    if (RCSSetup::SetupLoaded() && !RCSSetup::TheSetup().IsMultiUser()) {
        impose(Fields::WorkingMode, WorkingMode::SingleOwner);
    }
    // The order of these cases decides between them, as later ones overwrite earlier ones. In a
    // single-user setup, a web user gets ExclusiveLocks instead of SingleOwner, and a read-only
    // CVS server turns either into ConcurrentChanges.
    if (RCSSetup::IsExternalUser()) {
        impose(Fields::WorkingMode, WorkingMode::ExclusiveLocks);
        impose(Fields::CacheHeadRevision, !LiesOnThisComputer(project.RepositoryRoot()));
        // Not an option of the table, so it is set directly and has no flag.
        WorkFileMethod = WorkFileHandling::Removed;
    }
    // Must follow the case of the web user, whose Removed it overrules for an Internet project.
    if (IsIisRepository()) WorkFileMethod = WorkFileHandling::ReadOnlyCopy;
    if (IsCvsRepository() && cvs.IsReadOnly()) {
        impose(Fields::WorkingMode, WorkingMode::ConcurrentChanges);
        impose(Fields::ExBinaryLock, false);
    }
}

bool ProjectPrm::WritePrmParams(bool local, ProjectData& project) {
    return local ? SaveXmlPrm(project.GetLocalPrmFile(), project.ProjectName()) : WriteSharedCopy(*this, project);
}

void ProjectPrm::DeletePrmParams(bool local, ProjectData& project) {
    // An FTP project loses the copy on the server and, below, the one at the global path too.
    if (!local && IsFtpRepository()) GetFtpClient().DeleteFileA(FileName);

    const std::string path = local ? project.GetLocalPrmFile() : project.GetGlobalPrmFile();
    // The backup first: a reader that misses the file restores it from there.
    ForceDeleteFile(ReplaceExtension(path, RCSSetup::FileBackupExt));
    ForceDeleteFile(path);
}

}  // namespace orvane
