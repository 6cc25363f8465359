// Case-blind lookup on a case-sensitive file system: an index of each folder's names, kept until the folder changes.
#include <chrono>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "platform/Ascii.h"
#include "platform/Posix.h"

namespace orvane::posix {

namespace {

using Nanoseconds = std::chrono::nanoseconds;

Nanoseconds SinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + Nanoseconds(time.tv_nsec);
}

struct FolderIndex {
    ino_t inode = 0;
    Nanoseconds changed{};
    bool settled = false;
    std::unordered_map<std::string, std::string> spellings;  ///< By lower-case name.

    bool Describes(const struct stat& folder) const {
        return settled && inode == folder.st_ino && changed == SinceEpoch(folder.st_ctim);
    }
};

/// A folder that changed within the present tick of its file system's clock can change again and keep its time.
bool HasSettled(const struct stat& folder) {
    constexpr std::chrono::seconds CoarsestTick(2);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const Nanoseconds tick = folder.st_ctim.tv_nsec == 0 ? CoarsestTick : Nanoseconds(1);
    return SinceEpoch(now) >= SinceEpoch(folder.st_ctim) + tick;
}

FolderIndex Scan(const std::string& folder, const struct stat& status) {
    FolderIndex index{status.st_ino, SinceEpoch(status.st_ctim), HasSettled(status)};
    const auto names = NamesIn(folder);
    if (!names) return {};
    index.spellings.reserve(names->size());
    for (const std::string& name : *names) {
        std::string& spelling = index.spellings[ToLower(name)];
        if (spelling.empty() || name < spelling) spelling = name;
    }
    return index;
}

}  // namespace

std::optional<std::string> OtherSpelling(const std::string& folder, std::string_view name) {
    constexpr std::size_t MostFolders = 1024;
    static std::mutex mutex;
    static std::unordered_map<std::string, FolderIndex> indexes;

    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;

    const std::lock_guard lock(mutex);
    if (indexes.size() > MostFolders) indexes.clear();
    FolderIndex& index = indexes[folder];
    if (!index.Describes(status)) index = Scan(folder, status);

    const auto found = index.spellings.find(ToLower(name));
    if (found == index.spellings.end()) return std::nullopt;
    return found->second;
}

}  // namespace orvane::posix
