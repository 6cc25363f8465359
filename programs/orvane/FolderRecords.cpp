#include "programs/orvane/FolderRecords.h"

#include <mutex>
#include <utility>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/NamedMutex.h"
#include "platform/Strings.h"

namespace orvane::cli {
namespace {

constexpr std::uint32_t CurrentVersion = RCSSetup::BuildToArcVer(RCSSetup::CurrentBuild());

std::string KeyOf(std::string_view work) {
    return ToLower(SplitPathView(work).name);
}

// Under names that no file has, as they hold the separator of paths: the run of the system in which the records were
// saved, and, joined by NUL bytes, those that were saved in an earlier one and have not been looked at since.
constexpr std::string_view BootKey = "\\boot";
constexpr std::string_view DoubtedKey = "\\doubted";

/// The record that ends the file, under an empty name: the checksum of all the bytes before it.
std::string SealOf(std::string_view bytes) {
    CArchive seal = CArchive::Storing();
    seal.WriteDword(Checksum(bytes));
    return seal.Bytes();
}

}  // namespace

FolderRecords::FolderRecords(std::string_view workFolder)
    : path_(Concat(RCSSetup::GetLocalDataPath(), "Records\\", RCSSetup::TheSetup().currentUser,
                   JoinPath(ProjectData::AbsoluteToRepository(workFolder), ",records"))),
      archiveFolder_(RCSFile::GetRCSPath(JoinPath(workFolder, "any")).folder) {}

FolderRecords::Records FolderRecords::Load() const {
    // The file is written over in place without waiting for the disk. Read while another process writes it, or after a
    // failure or a power cut, it may be a mix of old and new, or cut short, which the seal reveals; or old, which the
    // times in its records reveal. Then the files are compared with their archives
    // afresh.
    Records records;
    try {
        CArchive archive = CArchive::Loading(files::Read(path_).value_or(""));
        const std::string_view bytes = archive.Bytes();
        while (archive.Remaining() > 0) {
            const std::size_t end = bytes.size() - archive.Remaining();
            std::string name = archive.ReadString();
            std::string record = archive.ReadString();
            if (name.empty()) {
                const bool whole = archive.Remaining() == 0 && record == SealOf(bytes.substr(0, end));
                return whole ? records : Records();
            }
            records.emplace_hint(records.end(), std::move(name), std::move(record));
        }
    } catch (const CArchiveException&) {
    }
    return {};
}

FolderRecords::Names FolderRecords::TakeDoubted(Records& records) {
    Names doubted;
    const auto boot = records.find(BootKey);
    // Records from before there was a mark were made of copies that had waited for the disk.
    if (boot != records.end() && boot->second != host::BootSession()) {
        records.erase(boot);
        records.erase(std::string(DoubtedKey));
        for (const auto& entry : records) doubted.insert(doubted.end(), entry.first);
        return doubted;
    }
    if (boot != records.end()) records.erase(boot);
    if (const auto listed = records.find(DoubtedKey); listed != records.end()) {
        for (const std::string_view name : Split(listed->second, '\0')) doubted.emplace(name);
        records.erase(listed);
    }
    return doubted;
}

FolderRecords::Records& FolderRecords::Loaded() {
    if (!records_) {
        records_ = Load();
        doubted_ = TakeDoubted(*records_);
        for (const auto& [name, record] : changed_) records_->insert_or_assign(name, record);
    }
    return *records_;
}

std::unique_ptr<RCSFile> FolderRecords::Restore(std::string_view work) {
    const std::string* record = Lookup(Loaded(), KeyOf(work));
    if (!record) return nullptr;

    std::unique_ptr<RCSFile> file = RCSFile::CreateRCSFile();
    try {
        CArchive archive = CArchive::Loading(*record);
        const std::uint32_t version = archive.ReadDword();
        file->Serialize(archive, version);
    } catch (const CArchiveException&) {
        return nullptr;
    }
    if (!EqualsNoCase(file->WorkFileName(), work)) return nullptr;
    if (!file->IsSameFile(work)) file->AdjustNames(work, RCSFile::GetRCSName(work));

    if (doubted_.contains(KeyOf(work))) file->DoubtCopiesAfterRestart();
    file->ValidateCacheFile(true);
    if (file->ValidCacheFile(archiveFolder_)) return file;
    file->InvalidateCache();
    return nullptr;
}

void FolderRecords::Keep(RCSFile& file) {
    CArchive archive = CArchive::Storing();
    archive.WriteDword(CurrentVersion);
    file.Serialize(archive, CurrentVersion);

    const std::string key = KeyOf(file.WorkFileName());
    std::string& record = Loaded()[key];
    // A doubted record is written again even unchanged, so that it is believed again.
    if (record != archive.Bytes() || doubted_.erase(key) > 0) changed_[key] = record = archive.Bytes();
}

bool FolderRecords::Save() {
    if (changed_.empty()) return true;
    NamedMutex mutex("FileRecords");
    const std::scoped_lock lock(mutex);

    Records all = std::exchange(changed_, {});
    Records saved = Load();
    std::string doubted;
    for (const std::string& name : TakeDoubted(saved)) {
        if (!all.contains(name)) doubted.append(name).push_back('\0');
    }
    all.merge(saved);
    all.insert_or_assign(std::string(BootKey), host::BootSession());
    if (!doubted.empty()) all.insert_or_assign(std::string(DoubtedKey), doubted.substr(0, doubted.size() - 1));
    CArchive archive = CArchive::Storing();
    for (const auto& [name, record] : all) {
        archive.WriteString(name);
        archive.WriteString(record);
    }
    const std::string seal = SealOf(archive.Bytes());
    archive.WriteString("");
    archive.WriteString(seal);
    return CreateFolderOfFile(path_) && files::Overwrite(path_, archive.Bytes());
}

}  // namespace orvane::cli
