#include "orvcore/remote/ftp/RemoteArchive.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/pack/Gzip.h"
#include "orvcore/remote/ftp/FtpFileCache.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/FileTexts.h"
#include "orvcore/util/text/FtpTexts.h"
#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "platform/Names.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr std::time_t StaleAfterSeconds = 300;

/// Servers list in UTC, which the cache reads as standard time.
std::time_t AgeOf(std::time_t listedLockTime) {
    return Now() + GetStandardZoneBias() - listedLockTime;
}

/// A lock from the future is stale too.
bool IsStale(std::time_t listedLockTime) {
    const std::time_t age = AgeOf(listedLockTime);
    return age < 0 || age > StaleAfterSeconds;
}

std::uint64_t RandomNumber() {
    static std::mt19937_64 numbers{std::random_device{}()};
    return numbers();
}

/// As large as the archive, so a killed process must not leave it for good: the next start removes it.
Scratch PackedCopy() {
    return Scratch::NewFile("ftp", ".gz", RCSFile::TempPath);
}

}  // namespace

std::optional<RemoteArchive::Listed> RemoteArchive::Look() {
    const auto listing = client_.ListFolderOf(name_);
    if (!listing) return std::nullopt;
    const auto [folder, name] = SplitPathView(name_);
    const std::string lock = GetNameOfPath(LockName());
    Listed listed;
    for (const FtpDirEntry& entry : *listing) {
        if (entry.isFolder) continue;
        if (entry.name == name) listed.archive = FtpFileCache::ListedTime(entry);
        if (entry.name == lock) listed.lock = FtpFileCache::ListedTime(entry);
    }
    return listed;
}

bool RemoteArchive::IsNameAlikeListed() {
    const auto listing = client_.ListFolderOf(name_);
    if (!listing) return false;
    const std::string_view name = SplitPathView(name_).name;
    const std::string key = NameKey(name);
    return std::ranges::any_of(*listing, [&](const FtpDirEntry& entry) {
        std::string_view archive = entry.name;
        if (archive.ends_with(".lk")) archive.remove_suffix(std::string_view(".lk").size());
        return !entry.isFolder && archive != name && NameKey(archive) == key;
    });
}

bool RemoteArchive::Lock() {
    while (!TryLock()) {
        if (!AskToRetry()) return false;
    }
    return true;
}

std::vector<std::string> RemoteArchive::ClaimNamesOf(std::string_view archive) {
    const std::string key = NameKey(archive);
    const std::string earlier = EarlierNameKey(archive);
    std::vector<std::string> names{Concat(".orvane-add-", key)};
    if (earlier != key) names.push_back(Concat(".orvane-add-", earlier));
    return names;
}

bool RemoteArchive::Claim() {
    if (claimed_.empty()) {
        const auto [folder, name] = SplitPath(name_);
        for (const std::string& each : ClaimNamesOf(name)) {
            const std::string claim = JoinPath(folder, each);
            if (!TakeClaim(claim)) {
                Unclaim();
                return false;
            }
            claimed_.push_back(claim);
        }
    }
    if (!IsNameAlikeListed()) return true;
    Unclaim();
    return false;
}

bool RemoteArchive::TakeClaim(const std::string& claim) {
    if (client_.MakeFolderOnce(claim)) return true;
    // A writer that was killed leaves its claim: it is taken over once it is old.
    const auto [folder, name] = SplitPath(claim);
    const auto listing = client_.GetDirLs(folder);
    if (!listing) return false;
    const auto left = std::ranges::find(*listing, name, &FtpDirEntry::name);
    if (left == listing->end() || !IsStale(FtpFileCache::ListedTime(*left))) return false;
    return client_.RemoveFolder(claim) && client_.MakeFolderOnce(claim);
}

void RemoteArchive::Unclaim() {
    for (const std::string& claim : claimed_) Verify(client_.RemoveFolder(claim));
    claimed_.clear();
}

bool RemoteArchive::TryLock() {
    if (locked_ || !client_.RenameFile(name_, LockName())) return locked_;
    locked_ = true;
    // A rename keeps the archive's time, and a lock is aged by its time: without the present one, the lock of an
    // archive last written five minutes ago would be taken for a stopped writer's, and undone under the live one.
    if (!client_.TouchFile(LockName())) TraceEvent("the lock keeps the archive's time", LockName());
    return true;
}

bool RemoteArchive::DeleteLocked() {
    if (!locked_ || !client_.DeleteFileA(LockName())) return false;
    locked_ = false;
    client_.InvalidateFileCache(name_, true);
    return true;
}

bool RemoteArchive::PutBackAbandoned() {
    const std::optional<Listed> listed = Look();
    if (!listed || listed->archive != 0 || listed->lock == 0 || AgeOf(listed->lock) <= StaleAfterSeconds) return false;
    const bool back = client_.RenameFile(LockName(), name_);
    client_.InvalidateFileCache(name_, false);
    return back;
}

bool RemoteArchive::AskToRetry() {
    const std::optional<Listed> listed = client_.IsConnected() ? Look() : std::nullopt;
    if (!listed) return Ask(Text::TemporarilyInaccessible, name_);
    if (listed->lock == 0) return Ask(Text::CannotCreateLockFile, name_);

    if (listed->archive != 0) {
        MoveLockAside();
    } else if (IsStale(listed->lock)) {
        Verify(client_.RenameFile(LockName(), name_));
    }
    client_.InvalidateFileCache(name_, false);
    return Ask(Text::ArchiveInUse, name_);
}

void RemoteArchive::Unlock() {
    const std::optional<Listed> listed = locked_ ? Look() : std::nullopt;
    if (!listed) return;

    if (listed->IsFree()) {
        // The writer before us, just finishing, took our lock for its own and moved it aside.
        locked_ = false;
        Verify(client_.RenameFile(PreviousName(), name_));
    } else if (listed->lock == 0) {
        locked_ = false;
    } else if (listed->archive == 0) {
        locked_ = !Verify(client_.RenameFile(LockName(), name_));
    } else {
        MoveLockAside();
    }
    client_.InvalidateFileCache(name_, false);
}

void RemoteArchive::MoveLockAside() {
    const std::string previous = PreviousName();
    // Where a rename replaces, one command does it, and leaves the next writer the least time to be mistaken for us.
    Verify(client_.RenameFile(LockName(), previous) ||
           (Look().value_or(Listed{}).lock > 0 && client_.DeleteFileA(previous) &&
            client_.RenameFile(LockName(), previous)));
    locked_ = false;
}

bool RemoteArchive::Download(std::string_view local) {
    const Scratch packed = PackedCopy();
    return client_.ReceiveFile(locked_ ? LockName() : name_, packed.Path()) && GzUncompressFile(packed.Path(), local);
}

bool RemoteArchive::PutInPlace(std::string_view staged) {
    const std::optional<Listed> listed = Look();
    if (!listed) return false;
    // A live lock can be taken for abandoned, and the archive that has come since may hold another writer's change.
    // A new archive would take the place of one that another writer holds locked.
    if (listed->archive == 0 && (locked_ || listed->lock == 0)) return client_.RenameFile(staged, name_);
    Verify(client_.DeleteFileA(staged));
    return false;
}

bool RemoteArchive::Upload(std::string_view local) {
    const Scratch packed = PackedCopy();
    // Only the lock's holder may write the archive's one staged name; writers of a new archive, who hold none, each
    // stage their own, so that no upload writes over another's.
    const std::string staged = locked_ ? name_ + ".new" : fmt::format("{}.new{:016x}", name_, RandomNumber());
    const bool stored =
        GzCompressFile(local, packed.Path()) && client_.SendFile(packed.Path(), staged) && PutInPlace(staged);
    client_.InvalidateFileCache(name_, false);
    if (stored && locked_) MoveLockAside();
    Unlock();
    return stored;
}

}  // namespace orvane
