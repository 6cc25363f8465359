/*
 * Keeps two maps under one mutex: the catalogue of what can be installed, and the records of what
 * is, which are mirrored in an XML file. Installing unpacks a package, runs its setup program and
 * only then stores a record, whose file list is what uninstalling later deletes. Changes to a
 * single record go through `Store`, which undoes them in memory when the file cannot be written.
 * The mutex is recursive because locked methods call others that lock it again.
 */
#include "orvcore/setup/AddOnMannager.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "orvcore/util/PathUtils.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "platform/Url.h"
#include "platform/Xml.h"
#include "platform/Zip.h"

namespace orvane {
namespace {

using enum AddOn::Id;

constexpr std::chrono::seconds UpgradeInterval = std::chrono::weeks(1);

bool IsBuiltIn(AddOn::Id id) {
    return id == Keldrin || id == Pimbrel;
}

// Empty when the description is a URL, cannot be read or has no `Version`; of several such
// elements the first counts.
std::string OfferedVersion(const AddOnMannager::StaticData& entry) {
    if (IsUrl(entry.descriptionFile)) return {};
    const XmlResult description = ReadXmlFile(entry.descriptionFile);
    if (!description.root) return {};
    const auto versions = description.root->FindAll("Version");
    return versions.empty() ? "" : versions.front()->GetData();
}

// Compares part by part as numbers, not as text: "1.10" is newer than "1.9" because 10 exceeds 9.
// When one version is the beginning of the other, the longer is newer, so "1.2.0" is newer than
// "1.2".
bool IsNewer(std::string_view version, std::string_view than) {
    return std::ranges::lexicographical_compare(Tokens(than, "."), Tokens(version, "."), {}, LeadingInt, LeadingInt);
}

}  // namespace

std::string_view AddOn::GetAddOnName(Id id) {
    switch (id) {
    case Keldrin: return "Keldrin";
    case Pimbrel: return "Pimbrel";
    case Tavrish: return "Tavrish";
    case Orvane: return "Orvane";
    case Lunder: return "Lunder";
    }
    return "Unknown";
}

// Replaces the whole entry, `setupPrm` included, so `SetSetupPrm` has to come afterwards to have
// an effect.
void AddOnMannager::SetStaticData(AddOn::Id id, StaticData data) {
    const std::scoped_lock lock(mutex_);
    catalogue_[id] = std::move(data);
}

AddOnMannager::StaticData AddOnMannager::GetStaticData(AddOn::Id id) const {
    const std::scoped_lock lock(mutex_);
    const auto found = catalogue_.find(id);
    return found == catalogue_.end() ? StaticData() : found->second;
}

void AddOnMannager::SetSetupPrm(AddOn::Id id, std::string_view parameters) {
    const std::scoped_lock lock(mutex_);
    // Creates an entry if there is none. Its package is then empty, so `Install` still answers
    // `NotInCatalogue`.
    catalogue_[id].setupPrm = parameters;
}

std::string AddOnMannager::GetSetupActive() const {
    const StaticData product = GetStaticData(Orvane);
    return Concat("\"", JoinPath(product.installFolder, product.setupProgram), "\" ", product.setupPrm);
}

bool AddOnMannager::ReadDynamicXmlData(std::string_view file) {
    const std::scoped_lock lock(mutex_);
    // Set before the file is read, so later changes are written to this path even if reading
    // fails.
    file_ = file;
    records_.clear();
    const XmlResult database = ReadXmlFile(file);
    if (!database.root || database.root->Name() != "AddOns") return false;

    for (const XmlElement* element : database.root->FindAll("AddOn")) {
        Record& record = records_[static_cast<AddOn::Id>(LeadingInt(element->Attribute("id")))];
        // Assigns a whole new record, which also empties `files`; if an id occurs twice, the last
        // element wins.
        record = {.installed = element->Attribute("installed") == "1",
                  .version = element->Attribute("version"),
                  .installTime = LeadingInt64(element->Attribute("time")),
                  .lastUpgradeCheck = LeadingInt64(element->Attribute("checked"))};
        for (const XmlElement* path : element->FindAll("File")) record.files.push_back(path->GetData());
    }
    return true;
}

bool AddOnMannager::CreatDynamicXmlFile(std::string_view file) {
    const std::scoped_lock lock(mutex_);
    file_ = file;
    records_.clear();
    return Write();
}

// The caller must hold the mutex.
bool AddOnMannager::Write() const {
    XmlElement database("AddOns");
    for (const auto& [id, record] : records_) {
        XmlElement& element = database.Add("AddOn");
        element.SetAttribute("id", static_cast<int>(id)).SetAttribute("installed", record.installed);
        element.SetAttribute("version", record.version).SetAttribute("time", record.installTime);
        element.SetAttribute("checked", record.lastUpgradeCheck);
        for (const std::string& path : record.files) element.AddValue("File", path);
    }
    return WriteXmlFile(file_, database);
}

AddOnMannager::Record AddOnMannager::RecordOf(AddOn::Id id) const {
    const std::scoped_lock lock(mutex_);
    const auto found = records_.find(id);
    // Without a record, a built-in add-on counts as installed and any other as not. A stored
    // record takes precedence, even for a built-in one.
    return found == records_.end() ? Record{.installed = IsBuiltIn(id)} : found->second;
}

bool AddOnMannager::Store(AddOn::Id id, const Record& record) {
    const std::scoped_lock lock(mutex_);
    // An id without a record first gets the default from `RecordOf`, so `previous` is what callers
    // saw until now, and putting it back after a failed write changes nothing for them.
    Record previous = std::exchange(records_.try_emplace(id, RecordOf(id)).first->second, record);
    if (previous == record || Write()) return true;
    records_[id] = std::move(previous);
    return false;
}

void AddOnMannager::SetInstall(AddOn::Id id, std::string_view version, std::time_t time) {
    if (!IsInstalled(id)) {
        Store(id, {.installed = true, .version = std::string(version), .installTime = time, .lastUpgradeCheck = Now()});
    }
}

void AddOnMannager::SetVersion(AddOn::Id id, std::string_view version) {
    Record record = RecordOf(id);
    record.version = version;
    Store(id, record);
}

std::string AddOnMannager::GetVersion(AddOn::Id id) const {
    return RecordOf(id).version;
}

bool AddOnMannager::IsInstalled(AddOn::Id id) const {
    return RecordOf(id).installed;
}

AddOnMannager::Error AddOnMannager::Unpack(AddOn::Id id, Record& record) const {
    const StaticData entry = GetStaticData(id);
    // `GetStaticData` returns an empty entry for an unknown id, which is why an empty package
    // means that it is not in the catalogue.
    if (entry.package.empty()) return Error::NotInCatalogue;
    if (IsUrl(entry.package)) return Error::NotAFolder;
    const auto names = Unzip(entry.package, entry.installFolder);
    if (!names) return Error::BadPackage;

    const std::string setup = JoinPath(entry.installFolder, entry.setupProgram);
    // A setup program that is not there is skipped without an error; one that runs must return 0.
    if (!entry.setupProgram.empty() && ProgramExists(setup) && SpawnProgram(setup, entry.setupPrm, true) != 0) {
        return Error::SetupFailed;
    }
    record.version = OfferedVersion(entry);
    for (const std::string& name : *names) {
        // Names that end in a backslash are folders. They are left out because `UnInstall` deletes
        // each listed path as a file.
        if (!name.ends_with('\\')) record.files.push_back(JoinPath(entry.installFolder, name));
    }
    return Error::None;
}

bool AddOnMannager::Install(AddOn::Id id) {
    const std::scoped_lock lock(mutex_);
    // Filled in locally, so a failed `Unpack` leaves the existing record as it was.
    Record record{.installed = true, .installTime = Now(), .lastUpgradeCheck = Now()};
    error_ = IsBuiltIn(id) ? Error::None : Unpack(id, record);
    if (error_ == Error::None && !Store(id, record)) error_ = Error::NotRecorded;
    return error_ == Error::None;
}

bool AddOnMannager::UnInstall(AddOn::Id id) {
    const Record record = RecordOf(id);
    // The first file that cannot be deleted ends the chain before `Store`, and the add-on stays
    // recorded as installed. An empty record is stored rather than none, since a built-in add-on
    // without a record would count as installed again.
    return id != Orvane && record.installed && std::ranges::all_of(record.files, ForceDeleteFile) && Store(id, {});
}

AddOnMannager::Error AddOnMannager::GetErr() const {
    const std::scoped_lock lock(mutex_);
    return error_;
}

void AddOnMannager::InitAllUpgradeTimers() {
    const std::scoped_lock lock(mutex_);
    for (auto& [id, record] : records_) record.lastUpgradeCheck = Now();
    Write();
}

bool AddOnMannager::UpgradeAddon(AddOn::Id id) {
    Record record = RecordOf(id);
    // With a check recorded at time 1000, calls return here until 605800, one week of 604800
    // seconds later.
    if (IsBuiltIn(id) || !record.installed || Now() - record.lastUpgradeCheck < UpgradeInterval.count()) return false;
    record.lastUpgradeCheck = Now();
    // Stored before the offer is looked up, so a refusal or an unreadable description also uses up
    // the interval.
    Store(id, record);

    const std::string offered = OfferedVersion(GetStaticData(id));
    if (!IsNewer(offered, record.version)) return false;
    const std::string question =
        Concat(AddOn::GetAddOnName(id), " ", offered, " is available.\nDo you want to install now ?");
    return Message(Severity::Question, question).Ask() && Install(id);
}

}  // namespace orvane
