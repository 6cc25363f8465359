// The order in which the setup's files are read and written, and what makes a load fail.

#include <atomic>

#include <fmt/format.h>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/setup/SetupErrors.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// Loads the setup from its master file and the data that belongs to it, and writes it back.
// LoadSetupXml tries the XML form first and turns to LoadArchive only if the master is not XML. A
// load that cannot go on leaves by an exception, with a fail code set beforehand. Saving runs
// through SaveArchive, which either writes at once or leaves a mark for SaveSetupIfChanged.
constexpr int FirstXmlBuild = 200;

std::atomic<bool> lastLoadFailed = false;

void StartSetupTrace(std::string_view file) {
    SetupXml::SetTraceFile(file);
    SetupXml::Trace(Text::ProductName.text, RCSSetup::GetVersion(true));
}

/// Tries once more with a trace, which is kept for support only if that fails too.
std::optional<XmlError> ReadMasterTraced(SetupXml& xml, std::string_view master, XmlError firstError) {
    constexpr std::string_view traceFile = "c:/temp/vhtrace.log";
    CreateFolderOfFile(traceFile);
    StartSetupTrace(traceFile);
    SetupXml::Trace("File", master);

    const auto error = xml.ReadMaster();
    if (error) {
        // Both codes are traced, because the second attempt may fail for another reason than the
        // first.
        SetupXml::Trace("Parse Error",
                        fmt::format("Codes = {} ; {}", static_cast<int>(firstError), static_cast<int>(*error)));
        ShowError(Text::SetupLoadTraced, ToBackslashes(traceFile));
    } else {
        ForceDeleteFile(traceFile);
    }
    SetupXml::SetTraceFile({});
    return error;
}

}  // namespace

// Does not return, and callers rely on that: no code follows their calls to handle the failure.
// The offset is added to the failure's number, so an offset of 7 gives a code 7 higher.
void RCSSetup::FailLoad(LoadFailure failure, int offset) {
    SetFailCode(static_cast<int>(failure) + offset);
    throw CSetupLoadError();
}

void RCSSetup::LoadSetupXml() {
    // A load that failed has named the damaged files it met; trying again meets the same ones, and names them no more.
    if (!lastLoadFailed.exchange(true)) SetupXml::ForgetReports();
    programBase = GetProgramBase();
    StartSetupTrace(GetUserKey("SetupTraceFileName"));
    if (!DoLoadSetupXml()) LoadArchive();
    // LoadUsers falls back on adminArray, so it may be cleared only after the load.
    adminArray.clear();
    // Reached only when nothing was thrown. After an exception the flag stays true, and the next
    // load keeps the reports.
    lastLoadFailed = false;
}

// Returns false only for a master that is not XML, and true once everything is loaded. Other
// failures throw.
bool RCSSetup::DoLoadSetupXml() {
    SetupXml xml(*this);
    if (const auto error = xml.ReadMaster()) {
        if (*error == XmlError::NotXml) return false;
        if (*error == XmlError::NotFound || !IsPermanentError(*error)) {
            SetFailCode(static_cast<int>(LoadFailure::MasterUnreadable));
            // The fail code is set before this throw. If the file can be opened after all, the
            // load goes on to the traced second attempt.
            if (!File::Open(setupFileName)) throw SetupFileError(setupFileName);
        }
        // The reader has named the file and said what became of it; a trace would tell support nothing more.
        if (*error == XmlError::Damaged) FailLoad(LoadFailure::ParseErrors, static_cast<int>(*error));
        if (const auto again = ReadMasterTraced(xml, setupFileName, *error)) {
            FailLoad(LoadFailure::ParseErrors, static_cast<int>(*again));
        }
    }
    CheckStamp(xml);

    MarkSetupFileTime();
    repositoryRoot = GetFolderOfPath(setupFileName);
    Verify(!repositoryRoot.empty());
    ProjectData::SetRepositoryBase(repositoryRoot);

    ProjectData& root = ProjectData::MasterPrj();
    if (!root.ReadPrmData()) FailLoad(LoadFailure::RootProjectUnreadable);
    // Default groups are created only when the root project has none, so existing groups are left
    // alone.
    if (root.prm.groups.empty()) root.prm.CreateDefaultGroups();
    ApplyEnvironment();
    SetupContext::Get().SetRootProject(repositoryRoot);
    ProjectData::InitMasterProject();

    LoadUsers(xml);
    // Unreadable extensions or repositories do not stop the load, as unreadable users do. They are
    // only noted in these flags.
    extensionsUnread_ = xml.ReadExtensions() == SetupXml::Reading::Unreadable;
    repositoriesUnread_ = xml.ReadReps() == SetupXml::Reading::Unreadable;
    return true;
}

void RCSSetup::CheckStamp(const SetupXml& xml) const {
    const SetupXml::MasterStamp& stamp = xml.Stamp();
    if (!ArcVerGeBuild(stamp.version, FirstXmlBuild)) {
        // The version itself is the code, where it can serve as one.
        const auto version = static_cast<int>(stamp.version);
        // A version of 57 is passed on as failure 57, while 0 or a negative number becomes
        // NoVersion.
        FailLoad(version > 0 ? static_cast<LoadFailure>(version) : LoadFailure::NoVersion);
    }
    if (stamp.dateCheck != SetupXml::CheckOfTime(createTime)) FailLoad(LoadFailure::CreateTimeEdited);
    if (stamp.setupDateCheck != SetupXml::CheckOfText(stamp.setupDate)) FailLoad(LoadFailure::SetupDateEdited);
}

void RCSSetup::ApplyEnvironment() const {
    ProjectPrm& master = ProjectData::MasterPrj().prm;
    master.doQuickLock = environment != SetupEnvironment::MultiUserNoQuickLock;
    master.workingMode = IsMultiUser() ? WorkingMode::ExclusiveLocks : WorkingMode::SingleOwner;
}

void RCSSetup::LoadUsers(SetupXml& xml) {
    const SetupXml::Reading reading = xml.ReadUsers();
    if (reading == SetupXml::Reading::Done) return;
    // Going on with the administrators alone would erase everybody else at the next save.
    if (reading == SetupXml::Reading::Unreadable) FailLoad(LoadFailure::UsersUnreadable);

    // Reached when there was no user data to read. With an empty adminArray the current user
    // becomes the only one added.
    for (const std::string& name : adminArray.empty() ? std::vector{GetUserNameA()} : adminArray) {
        users.insert_or_assign(name, UserData(name));
    }
}

// With now false nothing is written, and true only means that the change was noted. An immediate
// save fails for a user who is no administrator, and setupDirty_ then keeps its value, so a noted
// change is still due later.
bool RCSSetup::SaveArchive(bool now) {
    if (!now) {
        setupDirty_ = true;
        return true;
    }
    const bool saved = currentUserIsAdmin && SaveSetupXml();
    lastSaveFailed_ = !saved;
    if (saved) setupDirty_ = false;
    return saved;
}

bool RCSSetup::SaveSetupXml() {
    try {
        if (!Verify(SetupXml(*this).SaveSetup())) return false;
    } catch (const std::exception& failure) {
        ShowError(Text::SetupWriteError, failure.what());
        return false;
    }
    // The file has just been rewritten, so its time is noted again, as after a load.
    MarkSetupFileTime();
    return true;
}

// Returns false when nothing was due. If both parts were due, both must succeed: a failed setup
// save makes the result false even when the extensions were written.
bool RCSSetup::SaveSetupIfChanged() {
    const bool due = setupDirty_;
    const bool saved = due && SaveArchive(true);

    const std::scoped_lock lock(extensionsMutex_);
    if (!extensionsDirty_ || !currentUserIsAdmin) return saved;
    extensionsDirty_ = false;
    return SetupXml(*this).SaveExtensions() && saved == due;
}

// Returns the new path. The parts are joined without adding a separator, and every type other than
// Removed and Duplicate goes to the invalid sub folder.
std::string RCSSetup::MoveFileA(std::string_view file, BackupTypes type) {
    const std::string_view subFolder = type == BackupTypes::Removed     ? RemovedSubFolder
                                       : type == BackupTypes::Duplicate ? DuplicateSubFolder
                                                                        : InvalidSubFolder;
    const FolderAndName place = SplitPath(file);
    std::string target = Concat(place.folder, subFolder, place.name);
    MoveFileOver(file, target);
    return target;
}

}  // namespace orvane
