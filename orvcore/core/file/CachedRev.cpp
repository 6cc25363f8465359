#include "orvcore/core/file/CachedRev.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Checksum.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

/// The present second and millisecond in hexadecimal. Within one second the second number only grows, so a process
/// that makes several copies in a millisecond does not try the names it has used. `skip` passes over numbers that
/// another process may be using: one that makes thousands of copies in a second uses thousands of numbers.
std::string NextStamp(std::int64_t skip) {
    static std::mutex mutex;
    static std::int64_t lastSecond = 0;
    static std::int64_t lastNumber = 0;

    const std::lock_guard lock(mutex);
    const std::int64_t now = NowMilliseconds();
    lastNumber = now / 1000 == lastSecond ? std::max(now % 1000, lastNumber + 1 + skip) : now % 1000 + skip;
    lastSecond = now / 1000;
    return fmt::format("{:x}{:x}", lastSecond, static_cast<std::uint16_t>(lastNumber));
}

/// Enough of a digest to tell a damaged copy from a whole one.
constexpr std::size_t SealDigits = 16;

std::optional<std::string> SealOf(std::string_view path) {
    std::optional<std::string> digest = DigestOfFile(path);
    if (digest) digest->resize(SealDigits);
    return digest;
}

}  // namespace

bool IsInCacheDir(std::string_view path) {
    return path.starts_with(RCSSetup::GetCacheDir());
}

std::string CachedRev::MakeCacheFile(std::string_view extension, const std::function<bool(const std::string&)>& make) {
    constexpr int MaxAttempts = 100;
    const std::string folder = RCSSetup::GetCacheDir();
    // Taken names are passed over by growing leaps, which find the end of another's run of names within a few tries.
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const std::int64_t skip = attempt == 0 ? 0 : std::int64_t{1} << std::min(attempt, 12);
        std::string path = fmt::format("{}{}.{}", folder, NextStamp(skip), extension);
        // Creating the file is what keeps another process from choosing the same name. `make` claims it as spelled
        // here, without a look for other spellings, which in a cache of many documents would list a large folder:
        // every name in the folder is formed here, and a record names its copy in this exact spelling.
        if (make(path)) return path;
        if (files::LastError() != files::Error::AlreadyExists) break;
    }
    return {};
}

std::string CachedRev::GetHeadFile(RCSFile& file, bool locked) {
    locked = locked && file.KeywordExpand();
    return IsValid(file, locked) && IsSound() ? path_ : Refresh(file, locked, false);
}

bool CachedRev::IsIntact() const {
    return state_ != State::NoCopy && copyTime_ != 0 && files::ModifiedTime(path_) == copyTime_;
}

bool CachedRev::IsSound() const {
    if (state_ == State::NoCopy || copyTime_ == 0 || digest_.empty()) return false;
    const std::optional<files::Info> copy = files::Examine(path_);
    return copy && copy->modified == copyTime_ && copy->size == length_ && SealOf(path_) == digest_;
}

bool CachedRev::SuitsLockState(RCSFile& file, bool locked) const {
    if (file.KeywordExpand()) return state_ == (locked ? State::Locked : State::Unlocked);
    return file.GetPrm().keyExpand ? state_ != State::NoCopy : state_ == State::Either;
}

bool CachedRev::IsValid(RCSFile& file, bool locked) {
    if (std::exchange(fresh_, false)) return true;
    if (!SuitsLockState(file, locked)) return false;

    const std::time_t archiveTime = file.GetArchiveTime();
    if (archiveTime == ArchiveTime::NoArchive) return false;
    if (archiveTime > 0 && archiveTime == archiveTime_) return true;

    const bool headIsCurrent = file.archiveTime_.Proves(archiveTime, file.SeenArchiveSize());
    if (archiveTime > 0 && !headIsCurrent) file.headReadAt_ = 0;
    const std::optional<HeadInfo> head = file.GetHeadRevisionInfo();
    return head && Matches(head->revision, head->time, file.IsBinary(), headIsCurrent ? archiveTime : 0);
}

std::string CachedRev::Refresh(RCSFile& file, bool locked, bool fromWork) {
    // The text is fetched by the number that was read, so that a check-in between the two cannot put newer text under
    // an older label: the copy then only lags behind the archive, and the next look replaces it.
    const std::optional<HeadInfo> head = file.GetHeadRevisionInfo();
    if (!head) return {};

    Invalidate();
    const std::string extension = GetFileExtension(file.WorkFileName());
    std::optional<std::string> seal;
    if (fromWork) {
        // Sealed as it is written: the seal is of the bytes that the copy was given.
        std::string digest;
        path_ = MakeCacheFile(extension, [&](const std::string& path) {
            return files::CopyToNew(file.WorkFileName(), path, files::Durability::Remakeable, digest);
        });
        if (path_.empty()) return {};
        seal = digest.substr(0, SealDigits);
    } else {
        path_ = MakeCacheFile(extension, ClaimFileName);
        if (path_.empty()) return {};
        const CheckOutRequest request{
            .revision = head->revision, .outFile = path_, .changeLock = locked, .lock = locked, .remakeable = true};
        if (!Succeeded(file.CheckOut(request))) {
            ForceDeleteFile(path_);
            return {};
        }
    }

    if (!seal) seal = SealOf(path_);
    const std::optional<files::Info> made = files::Examine(path_);
    if (!seal || !made) {
        ForceDeleteFile(path_);
        return {};
    }
    files::SetReadOnly(path_, true);
    file.ReinitKeywordExpand();
    copyTime_ = made->modified;
    length_ = made->size;
    digest_ = *seal;
    archiveTime_ = file.archiveTime_.Stored();
    revision_ = head->revision;
    revisionTime_ = head->time;
    binary_ = file.IsBinary();
    state_ = !file.GetPrm().keyExpand ? State::Either : locked ? State::Locked : State::Unlocked;
    fresh_ = true;
    return path_;
}

bool CachedRev::Matches(std::string_view revision, std::time_t time, bool binary, std::time_t archiveTime) {
    if (revision != revision_ || time != revisionTime_ || binary != binary_) return false;
    archiveTime_ = archiveTime;
    return true;
}

bool CachedRev::Revalidate(std::string_view revision, std::time_t time, bool binary, std::time_t archiveTime) {
    fresh_ = state_ != State::NoCopy && Matches(revision, time, binary, archiveTime);
    if (!fresh_) Invalidate();
    return fresh_;
}

void CachedRev::Invalidate() {
    // An old saved record may name any path at all.
    if (state_ != State::NoCopy && PathStartsWith(path_, RCSSetup::GetCacheDir()) && !HasParentComponent(path_)) {
        ForceDeleteFile(path_);
    }
    state_ = State::NoCopy;
    fresh_ = false;
}

bool CachedRev::Rename(std::string_view oldRevision, std::string_view newRevision, std::time_t newTime) {
    if (revision_ != oldRevision) return false;
    revision_ = newRevision;
    revisionTime_ = newTime;
    return true;
}

void CachedRev::Serialize(CArchive& archive, std::uint32_t version) {
    const int writtenBy = RCSSetup::ArcVerToBuild(version);
    const auto since = [&](int build) { return archive.IsStoring() || writtenBy >= build; };
    if (archive.IsLoading()) *this = {};

    const bool nameOnly = since(205);
    archive.Exchange(state_);
    if (state_ == State::NoCopy && nameOnly) return;

    archive.Exchange(archiveTime_);
    archive.Exchange(copyTime_);
    if (archive.IsStoring()) {
        archive.WriteString(GetNameOfPath(path_));
    } else {
        if (nameOnly) path_ = RCSSetup::GetCacheDir();
        path_ += archive.ReadString();
    }
    if (since(108)) archive.Exchange(revision_);
    if (since(118)) {
        archive.Exchange(revisionTime_);
        archive.Exchange(binary_);
    }
    // Last in the record, so that a reader that does not know them passes over them. Without them the copy is made
    // again before its bytes are believed.
    if (archive.IsStoring()) {
        archive.WriteDword(static_cast<std::uint32_t>(length_));
        archive.WriteDword(static_cast<std::uint32_t>(length_ >> 32));
        archive.WriteString(digest_);
    } else if (archive.Remaining() > 0) {
        length_ = archive.ReadDword();
        length_ |= std::uint64_t{archive.ReadDword()} << 32;
        digest_ = archive.ReadString();
    }
}

}  // namespace orvane
