// Lookup blind to letter case and to Unicode's normal forms on a file system that tells them apart: an index of
// each folder's names by their keys (see platform/Names.h).
//
// On a local file system the kernel tells a watcher of every name that any process adds to or takes from a folder,
// before the call that changed it returns. An index watched so is kept exact by those notices and is listed once,
// however much the folder changes, whether this process changes it or another. Where the kernel cannot see every
// change (a network share, which other machines change too) an index is kept only while the folder's change time
// stays as it was when listed, and only once that time lies behind the file system's clock, so that a later change
// is bound to move it.
//
// Watching has a price that a short command would feel: the kernel lets a process that watched anything end only
// after a pause of up to tens of milliseconds. So folders are watched only once this process has had to list folders
// again many times, as a check-out or an add of many documents does; a command on a few documents lists a folder
// again when it changes, as before.
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/Ascii.h"
#include "platform/Names.h"
#include "platform/Posix.h"
#include "platform/Strings.h"

namespace orvane::posix {

namespace {

using Nanoseconds = std::chrono::nanoseconds;

Nanoseconds SinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + Nanoseconds(time.tv_nsec);
}

bool KernelSeesEveryChangeIn(const std::string& folder) {
    struct statfs volume {};
    return ::statfs(folder.c_str(), &volume) == 0 && KernelSeesEveryChange(static_cast<long>(volume.f_type));
}

struct FolderKey {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderKey&) const = default;
};

struct FolderKeyHash {
    std::size_t operator()(const FolderKey& key) const { return std::hash<ino_t>()(key.inode) ^ (key.device << 1); }
};

struct FolderIndex {
    static constexpr int Unwatched = -1;

    int watch = Unwatched;
    Nanoseconds changed{};  ///< For an unwatched folder: its change time when listed.
    bool settled = false;
    std::unordered_multimap<std::string, std::string> spellings;  ///< By key (see `NameKey`).
    /// Names moved away, by key, which may be there all the same: two names exchanged give the notices of a
    /// move of each onto the other. The folder tells when one is looked up.
    std::unordered_multimap<std::string, std::string> movedAway;

    bool Describes(const struct stat& folder) const {
        return watch != Unwatched || (settled && changed == SinceEpoch(folder.st_ctim));
    }

    void Add(const std::string& name) {
        const auto [begin, end] = spellings.equal_range(NameKey(name));
        for (auto at = begin; at != end; ++at)
            if (at->second == name) return;
        spellings.emplace(NameKey(name), name);
    }

    void Remove(const std::string& name) { Erase(spellings, name); }

    void Take(const inotify_event& notice) {
        const std::string name = notice.name;
        Erase(movedAway, name);
        if (notice.mask & (IN_CREATE | IN_MOVED_TO)) Add(name);
        if (notice.mask & (IN_DELETE | IN_MOVED_FROM)) Remove(name);
        if (notice.mask & IN_MOVED_FROM) movedAway.emplace(NameKey(name), name);
    }

    /// Asks the folder whether the names like `name` that were moved away are there.
    void Confirm(const std::string& folder, std::string_view name) {
        const auto [begin, end] = movedAway.equal_range(NameKey(name));
        for (auto at = begin; at != end; ++at) {
            struct stat status {};
            if (::lstat(Concat(folder, "/", at->second).c_str(), &status) == 0) Add(at->second);
        }
        movedAway.erase(begin, end);
    }

    /// Of several spellings, always the same one: the least.
    std::optional<std::string> Find(std::string_view name) const {
        const auto [begin, end] = spellings.equal_range(NameKey(name));
        const std::string* least = nullptr;
        for (auto at = begin; at != end; ++at)
            if (!least || at->second < *least) least = &at->second;
        return least ? std::optional(*least) : std::nullopt;
    }

private:
    static void Erase(std::unordered_multimap<std::string, std::string>& names, const std::string& name) {
        const auto [begin, end] = names.equal_range(NameKey(name));
        for (auto at = begin; at != end; ++at)
            if (at->second == name) return static_cast<void>(names.erase(at));
    }
};

/// The indexes of one process. A child made by `fork` starts its own: the notices of the parent's watches are the
/// parent's to read.
class Indexes {
public:
    Indexes() {
        ::pthread_atfork(nullptr, nullptr, [] { forked = true; });
    }

    std::optional<std::string> OtherSpelling(const std::string& folder, const struct stat& status,
                                             std::string_view name) {
        const std::lock_guard lock(mutex_);
        const FolderIndex* index = Current(folder, status, name);
        return index ? index->Find(name) : std::nullopt;
    }

    std::optional<std::vector<std::string>> Spellings(const std::string& folder, const struct stat& status,
                                                      std::string_view name) {
        const std::lock_guard lock(mutex_);
        const FolderIndex* index = Current(folder, status, name);
        if (!index) return std::nullopt;
        std::vector<std::string> spellings;
        const auto [begin, end] = index->spellings.equal_range(NameKey(name));
        for (auto at = begin; at != end; ++at) spellings.push_back(at->second);
        std::ranges::sort(spellings);
        return spellings;
    }

private:
    /// The folder's index, brought up to date for `name`; none when the folder cannot be listed. Under the lock.
    const FolderIndex* Current(const std::string& folder, const struct stat& status, std::string_view name) {
        if (forked) ForgetAll();
        // Taken after the folder's `stat`: a folder that was removed has left its last notice before another can
        // have its inode.
        TakeNotices();

        const FolderKey key{status.st_dev, status.st_ino};
        auto found = byFolder_.find(key);
        if (found == byFolder_.end() || !found->second.Describes(status)) {
            if (found != byFolder_.end()) ++listedAgain_;
            if (byFolder_.size() >= MostFolders) ForgetAll();
            found = Index(folder, status, key);
        }
        if (found == byFolder_.end()) return nullptr;
        found->second.Confirm(folder, name);
        return &found->second;
    }

    static constexpr std::size_t MostFolders = 1024;
    /// How many times folders are listed again before they are watched.
    static constexpr std::size_t ListingsBeforeWatching = 16;
    static constexpr std::uint32_t NameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

    /// The folder's index, listed anew; none when it cannot be listed.
    std::unordered_map<FolderKey, FolderIndex, FolderKeyHash>::iterator Index(const std::string& folder,
                                                                              const struct stat& status,
                                                                              const FolderKey& key) {
        Forget(key);
        FolderIndex index{.watch = Watch(folder), .changed = SinceEpoch(status.st_ctim), .settled = HasSettled(status)};
        // The watch comes before the listing: a change made while it is read is in it, or in a notice, or in both. A
        // folder put in the place of the one whose `stat` was taken would be watched and listed instead: then neither
        // is indexed. Its watch is left alone if it is another index's, as watching a folder twice gives the same one.
        struct stat now {};
        const bool same = ::stat(folder.c_str(), &now) == 0 && FolderKey{now.st_dev, now.st_ino} == key;
        const auto names = same ? NamesIn(folder) : std::nullopt;
        if (!names) {
            if (index.watch != FolderIndex::Unwatched && !byWatch_.contains(index.watch)) {
                ::inotify_rm_watch(notices_, index.watch);
            }
            return byFolder_.end();
        }
        index.spellings.reserve(names->size());
        for (const std::string& name : *names) index.spellings.emplace(NameKey(name), name);
        if (index.watch != FolderIndex::Unwatched) byWatch_[index.watch] = key;
        return byFolder_.insert_or_assign(key, std::move(index)).first;
    }

    int Watch(const std::string& folder) {
        if (listedAgain_ < ListingsBeforeWatching || !KernelSeesEveryChangeIn(folder)) return FolderIndex::Unwatched;
        if (notices_ < 0) notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notices_ < 0) return FolderIndex::Unwatched;
        const int watch = ::inotify_add_watch(notices_, folder.c_str(), NameChanges | IN_ONLYDIR);
        return watch < 0 ? FolderIndex::Unwatched : watch;
    }

    void TakeNotices() {
        if (notices_ < 0) return;
        alignas(inotify_event) std::array<char, 64 * 1024> buffer;
        for (;;) {
            const ssize_t length = ::read(notices_, buffer.data(), buffer.size());
            if (length < 0 && errno == EINTR) continue;
            if (length <= 0) {
                // Nothing more to read; or the notices cannot be read, and then no watched index can be believed.
                if (length < 0 && errno != EAGAIN) ForgetAll();
                return;
            }
            for (ssize_t at = 0; at < length;) {
                const auto& notice = *reinterpret_cast<const inotify_event*>(buffer.data() + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + notice.len);
                if (notice.mask & IN_Q_OVERFLOW) return ForgetAll();
                Take(notice);
            }
        }
    }

    void Take(const inotify_event& notice) {
        const auto watched = byWatch_.find(notice.wd);
        if (watched == byWatch_.end()) return;
        if (notice.mask & IN_IGNORED) {
            byFolder_.erase(watched->second);
            byWatch_.erase(watched);
            return;
        }
        const auto index = byFolder_.find(watched->second);
        if (index == byFolder_.end() || notice.len == 0) return;
        index->second.Take(notice);
        // Temporary files moved onto their targets leave names that nobody looks up: past a few, the folder is listed
        // anew.
        constexpr std::size_t MostMovedAway = 4096;
        if (index->second.movedAway.size() > MostMovedAway) Forget(FolderKey(watched->second));
    }

    void Forget(const FolderKey& key) {
        const auto found = byFolder_.find(key);
        if (found == byFolder_.end()) return;
        if (found->second.watch != FolderIndex::Unwatched) {
            ::inotify_rm_watch(notices_, found->second.watch);
            byWatch_.erase(found->second.watch);
        }
        byFolder_.erase(found);
    }

    void ForgetAll() {
        // In a child, this closes its copy of the parent's descriptor, which leaves the parent's watches as they are.
        if (notices_ >= 0) ::close(notices_);
        notices_ = -1;
        forked = false;
        byFolder_.clear();
        byWatch_.clear();
    }

    static inline std::atomic<bool> forked = false;

    std::mutex mutex_;
    int notices_ = -1;
    std::size_t listedAgain_ = 0;
    std::unordered_map<FolderKey, FolderIndex, FolderKeyHash> byFolder_;
    std::unordered_map<int, FolderKey> byWatch_;
};

Indexes& TheIndexes() {
    // Never destroyed: a lookup may come from the destructor of another static object.
    static Indexes& indexes = *new Indexes;
    return indexes;
}

}  // namespace

std::optional<std::string> OtherSpelling(const std::string& folder, std::string_view name) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
    return OtherSpelling(folder, status, name);
}

std::optional<std::string> OtherSpelling(const std::string& folder, const struct stat& status, std::string_view name) {
    if (!S_ISDIR(status.st_mode)) return std::nullopt;
    return TheIndexes().OtherSpelling(folder, status, name);
}

std::optional<std::vector<std::string>> Spellings(const std::string& folder, std::string_view name) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return TheIndexes().Spellings(folder, status, name);
}

}  // namespace orvane::posix
