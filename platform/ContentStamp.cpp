/*
 * Takes a stamp from an open file's status and later compares it with the status of whatever a
 * path names. `Of` works on the descriptor, so the stamp belongs to the file being read even if
 * its name passes to another meanwhile. Where a condition fails or cannot be checked there is no
 * stamp, and the caller has no proof to rely on.
 */
#include "platform/ContentStamp.h"

#include <array>
#include <chrono>
#include <ctime>

#include <linux/magic.h>
#include <sys/vfs.h>

#include "platform/File.h"
#include "platform/Posix.h"

namespace orvane {

namespace {

std::int64_t SinceEpoch(const timespec& time) {
    return std::chrono::nanoseconds(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)).count();
}

ContentStamp StampOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, static_cast<std::uint64_t>(status.st_size), SinceEpoch(status.st_mtim),
            SinceEpoch(status.st_ctim)};
}

/// The FAT family stores no change time: it shows the modification time, which anyone may set back, and on exFAT only
/// to the hundredth of a second.
bool KeepsChangeTime(long fileSystemType) {
    return fileSystemType != MSDOS_SUPER_MAGIC && fileSystemType != EXFAT_SUPER_MAGIC;
}

}  // namespace

namespace posix {

bool HasSettled(const struct stat& status) {
    constexpr std::chrono::seconds CoarsestTick(2);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // A fraction of exactly zero may mean that the file system stores whole seconds or coarser, so
    // a change at 100.0 counts as settled from 102.0 on, while one at 100.5 needs just a later
    // clock reading.
    const std::chrono::nanoseconds tick = status.st_ctim.tv_nsec == 0 ? CoarsestTick : std::chrono::nanoseconds(1);
    return SinceEpoch(now) >= SinceEpoch(status.st_ctim) + tick.count();
}

// Types outside the list count as unknown and get no stamp. The FAT types pass here, but `Of`
// still turns them down for their change time.
bool KernelSeesEveryChange(long fileSystemType) {
    constexpr long Zfs = 0x2fc12fc1;
    constexpr std::array<long, 10> Local = {
        EXT4_SUPER_MAGIC,      XFS_SUPER_MAGIC,   BTRFS_SUPER_MAGIC, TMPFS_MAGIC, F2FS_SUPER_MAGIC,
        OVERLAYFS_SUPER_MAGIC, MSDOS_SUPER_MAGIC, EXFAT_SUPER_MAGIC, RAMFS_MAGIC, Zfs};
    for (const long type : Local)
        if (fileSystemType == type) return true;
    return false;
}

}  // namespace posix

std::optional<ContentStamp> ContentStamp::Of(const File& file) {
    struct stat status {};
    struct statfs volume {};
    if (::fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode) || !posix::HasSettled(status) ||
        ::fstatfs(file.Descriptor(), &volume) != 0 || !posix::KernelSeesEveryChange(static_cast<long>(volume.f_type)) ||
        !KeepsChangeTime(static_cast<long>(volume.f_type))) {
        return std::nullopt;
    }
    return StampOf(status);
}

// Errs towards false: new permissions or another hard link move the change time although the
// content is the same.
bool ContentStamp::Holds(std::string_view path) const {
    struct stat status {};
    return posix::Stat(path, status) && StampOf(status) == *this;
}

}  // namespace orvane
