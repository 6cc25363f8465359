#include "programs/orvane/FolderRecords.h"

#include <mutex>
#include <utility>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Files.h"
#include "platform/NamedMutex.h"
#include "platform/Strings.h"

namespace orvane::cli {
namespace {

constexpr std::uint32_t CurrentVersion = RCSSetup::BuildToArcVer(RCSSetup::CurrentBuild());

std::string KeyOf(std::string_view work) {
    return ToLower(SplitPathView(work).name);
}

}  // namespace

FolderRecords::FolderRecords(std::string_view workFolder)
    : path_(Concat(RCSSetup::GetLocalDataPath(), "Records\\", RCSSetup::TheSetup().currentUser,
                   JoinPath(ProjectData::AbsoluteToRepository(workFolder), ",records"))),
      archiveFolder_(RCSFile::GetRCSPath(JoinPath(workFolder, "any")).folder),
      records_(Load()) {}

FolderRecords::Records FolderRecords::Load() const {
    Records records;
    try {
        CArchive archive = CArchive::Loading(files::Read(path_).value_or(""));
        while (archive.Remaining() > 0) {
            std::string name = archive.ReadString();
            records.emplace_hint(records.end(), std::move(name), archive.ReadString());
        }
    } catch (const CArchiveException&) {
        // The files of the records that are lost are compared with their archives afresh.
    }
    return records;
}

std::unique_ptr<RCSFile> FolderRecords::Restore(std::string_view work) const {
    const std::string* record = Lookup(records_, KeyOf(work));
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
    std::string& record = records_[key];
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
    return CreateFolderOfFile(path_) && files::Replace(path_, archive.Bytes());
}

}  // namespace orvane::cli
