#include "programs/orvane/FolderRecords.h"

#include <algorithm>
#include <iterator>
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

FolderRecords::Saved FolderRecords::Load() const {
    // The file is written over in place without waiting for the disk. Read while another process writes it, or after a
    // failure or a power cut, it may be a mix of old and new, or cut short, which the seal reveals; or old, which the
    // times in its records reveal. Then the files are compared with their archives afresh.
    Saved saved{CArchive::Loading(files::Read(path_).value_or("")), {}};
    CArchive& archive = saved.bytes;
    try {
        const std::string_view bytes = archive.Bytes();
        while (archive.Remaining() > 0) {
            const std::size_t end = bytes.size() - archive.Remaining();
            const std::string_view name = archive.ReadStringView();
            const std::string_view record = archive.ReadStringView();
            if (name.empty()) {
                const bool whole = archive.Remaining() == 0 && record == SealOf(bytes.substr(0, end));
                // Written in order by `Save`, unless by another hand.
                const bool ordered = std::ranges::is_sorted(saved.records, {}, &Saved::Entry::first);
                if (whole && ordered) return saved;
                break;
            }
            saved.records.emplace_back(name, record);
        }
    } catch (const CArchiveException&) {
    }
    saved.records.clear();
    return saved;
}

const std::string_view* FolderRecords::Saved::Find(std::string_view name) const {
    const auto found = std::ranges::lower_bound(records, name, {}, &Entry::first);
    return found != records.end() && found->first == name ? &found->second : nullptr;
}

FolderRecords::Names FolderRecords::Saved::TakeDoubted() {
    Names doubted;
    const std::string_view* boot = Find(BootKey);
    // Records from before there was a mark were made of copies that had waited for the disk.
    const bool restarted = boot && *boot != host::BootSession();
    const std::string_view* listed = Find(DoubtedKey);
    if (listed && !restarted) {
        for (const std::string_view name : Split(*listed, '\0')) doubted.emplace(name);
    }
    std::erase_if(records, [](const Entry& entry) { return entry.first == BootKey || entry.first == DoubtedKey; });
    if (restarted) {
        for (const auto& [name, record] : records) doubted.emplace_hint(doubted.end(), name);
    }
    return doubted;
}

FolderRecords::Saved& FolderRecords::Loaded() {
    if (!saved_) {
        saved_ = Load();
        doubted_ = saved_->TakeDoubted();
        for (const auto& [name, record] : changed_) doubted_.erase(name);
    }
    return *saved_;
}

std::optional<std::string_view> FolderRecords::Latest(std::string_view name) {
    if (const std::string* record = Lookup(changed_, name)) return *record;
    if (const std::string_view* record = Loaded().Find(name)) return *record;
    return std::nullopt;
}

std::unique_ptr<RCSFile> FolderRecords::Restore(std::string_view work) {
    const std::optional<std::string_view> record = Latest(KeyOf(work));
    if (!record) return nullptr;

    std::unique_ptr<RCSFile> file = RCSFile::CreateRCSFile();
    try {
        CArchive archive = CArchive::Loading(std::string(*record));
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

    std::string key = KeyOf(file.WorkFileName());
    const std::optional<std::string_view> record = Latest(key);
    // A doubted record is written again even unchanged, so that it is believed again.
    const bool doubted = doubted_.erase(key) > 0;
    if (!record || *record != archive.Bytes() || doubted) changed_.insert_or_assign(std::move(key), archive.Bytes());
}

bool FolderRecords::Save() {
    if (changed_.empty()) return true;
    NamedMutex mutex("FileRecords");
    const std::scoped_lock lock(mutex);

    // Among the records that other processes have saved meanwhile.
    Saved saved = Load();
    std::string doubted;
    for (const std::string& name : saved.TakeDoubted()) {
        if (!changed_.contains(name)) doubted.append(name).push_back('\0');
    }
    if (!doubted.empty()) doubted.pop_back();
    const std::string boot = host::BootSession();
    std::vector<Saved::Entry> all;
    all.reserve(saved.records.size() + changed_.size() + 2);
    std::ranges::set_union(changed_, saved.records, std::back_inserter(all), {}, &Records::value_type::first,
                           &Saved::Entry::first);
    for (const auto& [key, value] : {Saved::Entry(BootKey, boot), Saved::Entry(DoubtedKey, doubted)}) {
        if (key == DoubtedKey && value.empty()) continue;
        all.insert(std::ranges::lower_bound(all, key, {}, &Saved::Entry::first), Saved::Entry(key, value));
    }

    CArchive archive = CArchive::Storing();
    for (const auto& [name, record] : all) {
        archive.WriteString(name);
        archive.WriteString(record);
    }
    changed_.clear();
    saved_.reset();
    const std::string seal = SealOf(archive.Bytes());
    archive.WriteString("");
    archive.WriteString(seal);
    return CreateFolderOfFile(path_) && files::Overwrite(path_, archive.Bytes());
}

}  // namespace orvane::cli
