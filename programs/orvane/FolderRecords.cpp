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
#include "platform/NamedMutex.h"
#include "platform/Strings.h"

namespace orvane::cli {
namespace {

constexpr std::uint32_t CurrentVersion = RCSSetup::BuildToArcVer(RCSSetup::CurrentBuild());

std::string KeyOf(std::string_view work) {
    return ToLower(SplitPathView(work).name);
}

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

FolderRecords::Records& FolderRecords::Loaded() {
    if (!records_) {
        records_ = Load();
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
    if (record != archive.Bytes()) changed_[key] = record = archive.Bytes();
}

bool FolderRecords::Save() {
    if (changed_.empty()) return true;
    NamedMutex mutex("FileRecords");
    const std::scoped_lock lock(mutex);

    Records all = std::exchange(changed_, {});
    all.merge(Load());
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
