/*
 * Loads and saves the XML files of a setup, and brings a missing or damaged one back from its
 * backup. `ReadXml` tries the file, then the backup, and keeps a lost file apart from one that
 * just cannot be read now; writes go through `WriteSafe`. On top of these, `ReadMaster` fills the
 * setup and the stamp, and `SaveSetup` writes the files in an order where a failure stops the
 * rest. Threads share the set of files already reported, under a mutex, while each has its own
 * trace file.
 */
#include "orvcore/setup/SetupXml.h"

#include <mutex>
#include <set>
#include <string>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SafeFile.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Ascii.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

thread_local std::string traceFile;

std::mutex reportedMutex;
std::set<std::string> reportedFiles;

/// A file that stays damaged is named once for each load of the setup, however often it is read.
bool FirstReportOf(std::string_view file) {
    const std::scoped_lock lock(reportedMutex);
    // The name is lowered first, so spellings of one path that differ in case give one message.
    // `second` is true only for the insertion that added the name.
    return reportedFiles.insert(ToLower(file)).second;
}

constexpr std::string_view CreateTimeTag = "tc:01";
constexpr std::string_view SetupDateCheckTag = "ddct:01";
constexpr std::string_view AdministratorsTag = "y:04";
constexpr std::string_view AdministratorTag = "y:01";

std::uint32_t Unsigned(const XmlElement& element) {
    return static_cast<std::uint32_t>(element.GetNumber());
}

// Walks the whole tree below `Vars`, so a value is found at whatever depth it stands. Of two
// elements with the same name the later one wins. The check values are only collected here, not
// compared.
void GetMiscData(const XmlElement& element, RCSSetup& setup, SetupXml::MasterStamp& stamp) {
    const std::string& name = element.Name();
    if (name == "Version") stamp.version = Unsigned(element);
    if (name == "SetupDate") stamp.setupDate = element.GetData();
    if (name == "DateCheck") stamp.dateCheck = Unsigned(element);
    if (name == SetupDateCheckTag || name == "SetupCheckDate") stamp.setupDateCheck = Unsigned(element);
    if (name == CreateTimeTag || name == "CreateTime") setup.createTime = Unsigned(element);
    if (name == "Environment") setup.environment = static_cast<SetupEnvironment>(Unsigned(element));
    if (name == "RepLocation") setup.repLocation = static_cast<RepLocation>(Unsigned(element));
    // The exception: the first value that is not empty stays, and so does one the setup already
    // had.
    if (name == "ProgramBase" && setup.programBase.empty()) setup.programBase = element.GetData();
    if (name == "LowerCaseNames") setup.lowerCaseNames = Verify(Unsigned(element) != 0);
    for (const XmlElement& child : element.Children()) GetMiscData(child, setup, stamp);
}

// Makes a readable document of the wrong kind count as damaged, so that `ReadXml` judges the file,
// its backup and the restored file by one standard. `accepts` sees only a document whose root name
// has passed.
XmlResult ReadExpected(std::string_view file, const SetupXml::Expectation& expectation) {
    XmlResult result = SetupXml::DoReadXml(file, expectation.spelledAsMade);
    if (!result.root) return result;
    if ((!expectation.root.empty() && result.root->Name() != expectation.root) ||
        (expectation.accepts && !expectation.accepts(*result.root))) {
        return {std::nullopt, XmlError::Damaged};
    }
    return result;
}

}  // namespace

std::string SetupXml::FilePath(std::string_view name, bool shared) {
    if (!shared) return Concat(RCSSetup::GetDataPath(), name);
    // The registry may have moved on to another repository, whose files this setup must not write.
    const std::string& loaded = RCSSetup::TheSetup().setupFileName;
    const std::string folder = GetFolderOfPath(loaded.empty() ? RCSSetup::GetSetupFileName() : loaded);
    return Concat(folder, folder.ends_with('\\') ? "" : "\\", name);
}

XmlElement SetupXml::NewDocument() {
    XmlElement root("XML");
    root.SetAttribute("enc", "0").SetAttribute("Ver", RCSSetup::GetVerTag());
    return root;
}

bool SetupXml::WriteSafe(const XmlElement& document, std::string_view file, bool* changed) {
    const Replacement outcome = ReplaceKeepingBackup(file, FormatXml(document));
    // Set for a failed write as well, so a caller must look at the returned value first.
    if (changed) *changed = outcome != Replacement::Unchanged;
    // The file rides along with the text, which has no place for it, for a host that words the failure its own way.
    if (outcome == Replacement::NotWritten) ShowError(Text::SetupNotWritten, file);
    if (outcome == Replacement::NotReplaced) ShowError(Text::SetupNotReplaced, file);
    return outcome == Replacement::Unchanged || outcome == Replacement::Replaced;
}

XmlResult SetupXml::ReadXml(std::string_view file, const Expectation& expectation) {
    XmlResult result = ReadExpected(file, expectation);
    if (result.root) return result;
    Trace("Parse Error", std::to_string(static_cast<int>(result.error)));

    // Only a caller that allows for another format gets `NotXml` back, with the file untouched.
    // For the others it is damage, and the backup is tried.
    if (result.error == XmlError::NotXml) {
        Trace("ParseNonXml");
        if (Verify(expectation.mayBeLegacy)) return result;
        result.error = XmlError::Damaged;
    }
    // An error that may pass says nothing about the content, so neither the file nor its backup is
    // moved.
    if (!IsPermanentError(result.error)) {
        Trace("Not Permanent Error");
        return result;
    }
    const bool damaged = result.error != XmlError::NotFound;
    const std::string backup = BackupName(file);
    // A file that is missing together with its backup stays missing, which one look at the backup tells.
    if (!damaged && !(expectation.spelledAsMade ? files::ExistsAsSpelled(backup) : files::Exists(backup))) {
        return result;
    }

    // The backup is read before anything moves, so that a damaged one never takes the place of another.
    const XmlResult copy = ReadExpected(backup, expectation);
    if (!copy.root) {
        Trace("Backup Error", std::to_string(static_cast<int>(copy.error)));
        // The backup may be good although it cannot be read now, so the file is not reported as
        // lost and a later read can still restore it.
        if (!IsPermanentError(copy.error)) return {std::nullopt, XmlError::Unreadable};
        if (!FirstReportOf(file)) {
        } else if (copy.error == XmlError::NotFound) {
            ShowError(Text::DamagedWithoutBackup, file);
        } else {
            ShowError(Text::BackupDamagedToo, file, backup);
        }
        // A missing file whose backup is damaged ends here too, as `Damaged` rather than
        // `NotFound`. `ReadingOf` then gives `Unreadable`, so it does not pass for a file that was
        // never there.
        return {std::nullopt, XmlError::Damaged};
    }
    const std::string savedAt = FormatTime(files::ModifiedTime(backup), "%Y-%m-%d %H:%M:%S");
    // A missing file would count as absent, which its backup never grants more than.
    if (damaged && expectation.recovery == Recovery::ByHand) {
        if (FirstReportOf(file)) ShowError(Text::RightsFileDamaged, file, savedAt, backup);
        return {std::nullopt, XmlError::Damaged};
    }
    if (!RestoreFromBackup(file, damaged)) {
        Trace("RenameBackupToFile Error");
        // The backup is the only good copy: the file must not count as lost.
        return {std::nullopt, XmlError::Unreadable};
    }
    Trace("RenameBackupToFile OK");
    result = ReadExpected(file, expectation);
    if (result.root && damaged) ShowWarning(Text::FileCameBack, file, savedAt, DamagedCopyName(file));
    if (result.root && !damaged) ShowWarning(Text::MissingFileCameBack, file, savedAt);
    return result;
}

void SetupXml::ForgetReports() {
    const std::scoped_lock lock(reportedMutex);
    reportedFiles.clear();
}

std::string SetupXml::DamagedCopyName(std::string_view file) {
    const FolderAndName place = SplitPath(file);
    return Concat(place.folder, RCSSetup::InvalidSubFolder, place.name);
}

XmlResult SetupXml::DoReadXml(std::string_view file, bool spelledAsMade) {
    Trace("\nReading", file);
    // Where the exact spelling is asked for and not found, `ReadXmlFile` is not called at all, so
    // a file whose name differs only in case is not taken for this one.
    XmlResult result = spelledAsMade && !files::ExistsAsSpelled(file) ? XmlResult() : ReadXmlFile(file);
    if (result.root) Trace("Parse OK");
    return result;
}

SetupXml::Reading SetupXml::ReadingOf(const XmlResult& result) {
    if (result.root) return Reading::Done;
    // `Damaged` and `NotXml` count as unreadable too, since there is still something that must not
    // be written over.
    return result.error == XmlError::NotFound ? Reading::Absent : Reading::Unreadable;
}

void SetupXml::SetTraceFile(std::string_view file) {
    traceFile = file;
}

void SetupXml::Trace(std::string_view event, std::string_view detail) {
    if (!traceFile.empty()) files::Append(traceFile, Concat(event, detail.empty() ? "" : ": ", detail, "\n"));
}

std::uint32_t SetupXml::CheckOfTime(std::time_t createTime) {
    // The cast keeps the low 32 bits, the same width that `GetMiscData` reads back, so the result
    // does not depend on the size of `time_t`.
    return CheckOfText(std::to_string(static_cast<std::uint32_t>(createTime)));
}

std::uint32_t SetupXml::CheckOfText(std::string_view setupDate) {
    constexpr std::uint32_t fnvOffsetBasis = 2166136261;
    constexpr std::uint32_t fnvPrime = 16777619;
    std::uint32_t hash = fnvOffsetBasis;
    // This is 32-bit FNV-1a: "a" gives 0xE40C292C, and an empty text gives the offset basis. The
    // product is meant to wrap. Without the cast to `unsigned char`, a negative `char` would flip
    // the upper 24 bits as well. The results are stored in master files, so a change here would no
    // longer match those already written.
    for (const char c : setupDate) hash = (hash ^ static_cast<unsigned char>(c)) * fnvPrime;
    return hash;
}

bool SetupXml::SaveSetup() {
    // A legacy master file is the only copy of the extensions and the users until their own files are written.
    if (setup_.masterIsLegacy_ && !(SaveExtensions() && SaveUsers())) return false;

    bool usersChanged = false;
    // Stops at the first step that fails: a users file that cannot be read just now ends the save
    // before the master file is touched.
    if (!CatchUpWithUsersFile() || !WriteMaster() || !SaveUsers(&usersChanged)) return false;
    setup_.masterIsLegacy_ = false;
    // Other processes watch the master file alone.
    if (usersChanged) Verify(TouchLater(setup_.setupFileName));
    return true;
}

bool SetupXml::WriteMaster(bool* changed) {
    ProjectData::SetRepositoryBase(setup_.repositoryRoot);
    ProjectData& rootProject = ProjectData::MasterPrj();
    // Comes first, so that a failure here leaves the master file as it was.
    if (!rootProject.WritePrmData(ProjectData::SaveAllOptions)) return false;

    // The same string is written and hashed, final newline included, so the two must not be
    // formatted apart. `%e` pads a day below 10 with a space.
    const std::string setupDate = FormatTime(setup_.createTime, "%a %b %e %H:%M:%S %Y\n");
    XmlElement document = NewDocument();
    XmlElement& vars = document.Add("Vars");
    vars.AddValue("Version", RCSSetup::BuildToArcVer(RCSSetup::CurrentBuild()));
    vars.AddValue("SetupDate", setupDate);
    vars.AddValue("Environment", static_cast<int>(setup_.environment));
    vars.AddValue("RepLocation", static_cast<int>(setup_.repLocation));
    vars.AddValue("ProgramBase", setup_.programBase);
    vars.AddEncoded(CreateTimeTag, std::to_string(setup_.createTime));
    vars.AddValue("DateCheck", CheckOfTime(setup_.createTime));
    vars.AddEncoded(SetupDateCheckTag, std::to_string(CheckOfText(setupDate)));
    vars.AddValue("LowerCaseNames", setup_.lowerCaseNames);

    XmlElement& administrators = document.Add(AdministratorsTag);
    if (const UserGroup* group = rootProject.prm.FindGroup(UserGroup::Admin)) {
        for (const std::string& name : group->GetUserList()) administrators.AddEncoded(AdministratorTag, name);
    }
    return WriteSafe(document, setup_.setupFileName, changed);
}

std::optional<XmlError> SetupXml::ReadMaster() {
    if (setup_.setupFileName.empty()) return XmlError::NotFound;
    // Only the stamp starts afresh. Names are added to whatever `adminArray` holds, and a
    // `programBase` already set stays.
    stamp_ = {};
    const XmlResult file = ReadXml(setup_.setupFileName, {.mayBeLegacy = true});
    if (!file.root) return file.error;

    Trace("Processing");
    Trace("ActionReadMiscData", "Entry");
    for (const XmlElement* vars : file.root->FindAll("Vars")) {
        Trace("GetMiscData called");
        GetMiscData(*vars, setup_, stamp_);
    }
    for (const XmlElement* administrators : file.root->FindAll(AdministratorsTag)) {
        Trace("GetAdminData called");
        for (const XmlElement* name : administrators->FindAll(AdministratorTag)) {
            if (!name->GetData().empty()) setup_.adminArray.push_back(name->GetData());
        }
    }
    Trace("ActionReadMiscData", "Exit");
    Trace("============================== OK");
    return std::nullopt;
}

}  // namespace orvane
