// The record in which a host keeps a file between runs. docs/formats.md gives the layout.

#include <optional>
#include <utility>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/StateInfo.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Ascii.h"
#include "platform/CArchive.h"
#include "platform/HostPath.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// A flag that may not be known yet is stored as 1, 0 or -1.
void ExchangeFlag(CArchive& archive, std::optional<bool>& flag) {
    int stored = flag ? static_cast<int>(*flag) : -1;
    archive.Exchange(stored);
    flag = stored < 0 ? std::nullopt : std::optional(stored != 0);
}

void ExchangeTime(CArchive& archive, SeenTime& time) {
    if (archive.IsStoring()) {
        archive.WriteTime(time.Stored());
    } else {
        time.Restore(archive.ReadTime());
    }
}

/// A stamp, all bits set for none; a record that ends before it has none.
void ExchangeStamp(CArchive& archive, SeenTime::Size& stamp) {
    constexpr std::uint64_t None = ~std::uint64_t{0};
    if (archive.IsStoring()) {
        const std::uint64_t stored = stamp.value_or(None);
        archive.WriteDword(static_cast<std::uint32_t>(stored));
        archive.WriteDword(static_cast<std::uint32_t>(stored >> 32));
        return;
    }
    std::uint64_t stored = None;
    if (archive.Remaining() > 0) {
        stored = archive.ReadDword();
        stored |= std::uint64_t{archive.ReadDword()} << 32;
    }
    stamp = stored == None ? std::nullopt : std::optional(stored);
}

/// The stamp that was seen with the time.
void ExchangeSeenStamp(CArchive& archive, SeenTime& time) {
    SeenTime::Size stamp = time.SeenSize();
    ExchangeStamp(archive, stamp);
    if (archive.IsLoading()) time.Restore(time.Stored(), stamp);
}

/// The change time that was seen with the time, in the form of a stamp.
void ExchangeSeenChange(CArchive& archive, SeenTime& time) {
    SeenTime::Size changed = time.SeenChange() == 0 ? std::nullopt : std::optional(time.SeenChange());
    ExchangeStamp(archive, changed);
    if (archive.IsLoading()) time.Restore(time.Stored(), time.SeenSize(), changed.value_or(0));
}

/// The copies seen of revisions: the archive name's checksum, a count, and each revision, size and digest; a record
/// that ends before them has none.
void ExchangeSeenCopies(CArchive& archive, std::uint32_t& of, std::vector<SeenCopy>& copies) {
    if (archive.IsStoring()) {
        archive.WriteDword(of);
        archive.WriteCount(copies.size());
        for (const SeenCopy& copy : copies) {
            archive.WriteString(copy.revision);
            archive.WriteDword(static_cast<std::uint32_t>(copy.size));
            archive.WriteDword(static_cast<std::uint32_t>(copy.size >> 32));
            archive.WriteString(copy.digest);
        }
        return;
    }
    of = 0;
    copies.clear();
    if (archive.Remaining() == 0) return;
    of = archive.ReadDword();
    for (std::size_t count = archive.ReadCount(); count > 0; --count) {
        SeenCopy copy;
        copy.revision = archive.ReadString();
        copy.size = archive.ReadDword();
        copy.size |= std::uint64_t{archive.ReadDword()} << 32;
        copy.digest = archive.ReadString();
        // Too short a digest would tell nothing.
        if (copy.digest.size() == SeenCopy::Digits) copies.push_back(std::move(copy));
    }
}

/// Written only where there is one, so that it stays last and a record without it is the record of earlier builds.
template <class Intent>
void ExchangeCheckInIntent(CArchive& archive, std::optional<Intent>& intent) {
    if (archive.IsStoring()) {
        if (!intent) return;
        archive.Exchange(intent->base);
        archive.Exchange(intent->digest);
        return;
    }
    intent.reset();
    if (archive.Remaining() == 0) return;
    Intent read;
    archive.Exchange(read.base);
    archive.Exchange(read.digest);
    if (!read.base.empty() && !read.digest.empty()) intent = std::move(read);
}

void ExchangeBranchMerge(CArchive& archive, BranchMergeInfo& record) {
    if (RCSFile::saveBranchMergeInfo) {
        record.Serialize(archive);
        return;
    }
    BranchMergeInfo().Serialize(archive);
    if (archive.IsLoading()) record.Invalidate();
}

/// Whether two names are one name; they are mostly spelled alike, which is quicker to find.
bool SameName(std::string_view a, std::string_view b) {
    return a == b || EqualsNoCase(a, b);
}

bool IsOnLocalFatVolume(std::string_view path) {
    return NamesVolume(path) && !IsNetworkPath(path) && IsOnFatVolume(path);
}

}  // namespace

void RCSFile::Serialize(CArchive& archive, std::uint32_t version) {
    const int writtenBy = RCSSetup::ArcVerToBuild(version);
    const auto since = [&](int build) { return archive.IsStoring() || writtenBy >= build; };

    archive.Exchange(archive_);
    archive.Exchange(status_);
    archive.Exchange(locker_);
    archive.Exchange(head_.time);
    ExchangeFlag(archive, binary_);
    if (since(156)) ExchangeFlag(archive, hasKeywords_);
    archive.Exchange(workFile_);
    if (since(150)) archive.Exchange(branch_);
    archive.Exchange(head_.revision);
    if (since(115)) {
        archive.Exchange(checkedOutRevision_);
        archive.Exchange(same_);
    }
    if (since(122)) archive.Exchange(description_);
    if (since(163)) archive.Exchange(sameTime_);
    if (since(218)) ExchangeBranchMerge(archive, merges_->branch);
    if (since(220)) archive.Exchange(merges_->branchName);
    ExchangeTime(archive, archiveTime_);
    if (!since(122)) archiveTime_.Forget();  // So that the missing description is read.
    archive.Exchange(archiveStatus_);
    ExchangeTime(archive, workTime_);
    if (!since(115)) archive.Exchange(same_);
    if (since(272)) {
        archive.Exchange(head_.author);
        archive.Exchange(head_.locker);
        archive.Exchange(head_.state);
    } else {
        head_.state = StateInfo::Unknown;
    }
    if (archive.IsLoading() && zoneBias != 0) AdjustTimers();
    if (since(76)) cachedHead_.Serialize(archive, version);
    // Last, so that a reader that does not know them passes over them.
    ExchangeSeenStamp(archive, archiveTime_);
    ExchangeSeenStamp(archive, workTime_);
    ExchangeStamp(archive, sameStamp_);
    ExchangeSeenChange(archive, workTime_);
    ExchangeSeenCopies(archive, seenCopiesOf_, seenCopies_);
    ExchangeCheckInIntent(archive, checkInIntent_);
}

void RCSFile::AdjustTimers() {
    const auto shifted = [](std::time_t time) { return time > 0 ? time - zoneBias : time; };
    if (IsOnLocalFatVolume(archive_)) archiveTime_.Restore(shifted(archiveTime_.Stored()), archiveTime_.SeenSize());
    if (IsOnLocalFatVolume(workFile_)) {
        workTime_.Restore(shifted(workTime_.Stored()), workTime_.SeenSize(), workTime_.SeenChange());
        sameTime_ = shifted(sameTime_);
    }
}

bool RCSFile::IsArchiveOf(std::string_view work, std::string_view archiveFolder) const {
    if (archiveFolder.empty()) return EqualsNoCase(GetRCSName(work), archive_);
    // The archive's folder, a backslash, then a name without one: the work file's name and the suffix.
    const std::string& suffix = RCSSetup::TheSetup().sysParam.rcsSuffix;
    const std::string_view workName = SplitPathView(work).name;
    const std::size_t nameAt = archiveFolder.size() + 1;
    if (archive_.size() != nameAt + workName.size() + suffix.size() || workName.size() + suffix.size() == 0) {
        return false;
    }
    const std::string_view archive(archive_);
    const std::string_view name = archive.substr(nameAt);
    return archive[archiveFolder.size()] == '\\' && name.find('\\') == name.npos &&
           SameName(archive.substr(0, archiveFolder.size()), archiveFolder) &&
           SameName(name.substr(0, workName.size()), workName) && SameName(name.substr(workName.size()), suffix);
}

void RCSFile::ValidateCacheFile(bool lookUpProject) {
    cacheCheck_ = lookUpProject ? CacheCheck::ProjectAndNames : CacheCheck::Names;
}

bool RCSFile::ValidCacheFile(FolderFacts* folder) {
    if (cacheCheck_ == CacheCheck::None) return true;
    // The names come first: binding may rewrite the work file, which must not be done from another file's archive.
    const bool inFolder = IsArchiveOf(workFile_, folder ? std::string_view(folder->archiveFolder) : std::string_view());
    FolderFacts* shared = folder && inFolder ? folder : nullptr;
    if (shared && !shared->holdsArchives) shared->holdsArchives = IsInRCSTree(JoinPath(shared->archiveFolder, "any"));
    const bool inTree = shared ? *shared->holdsArchives : IsInRCSTree(archive_);
    if (!IsRCSName(archive_) || !inTree) return false;
    if (!Verify(inFolder)) return false;
    if (cacheCheck_ == CacheCheck::ProjectAndNames) {
        if (shared && shared->project) {
            if (!BindTo(*shared->project, false)) return false;
        } else {
            if (!VerifyProject(false)) return false;
            if (shared) shared->project = project_;
        }
    }
    cacheCheck_ = CacheCheck::None;
    return true;
}

}  // namespace orvane
