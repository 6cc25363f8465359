#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

#include "platform/FileSeam.h"
#include "platform/Files.h"
#include "platform/Posix.h"
#include "platform/Strings.h"

namespace orvane::files {

using posix::Check;
using posix::Fail;
using posix::Resolve;

namespace {

bool IsHostFolder(const std::string& hostPath) {
    struct stat status {};
    return ::stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool MakeFolders(const std::string& folder) {
    if (IsHostFolder(folder)) return true;
    if (!MakeFolders(posix::ParentOf(folder)) || !MayChange(FileChange::MakeFolder, folder)) return false;
    return Check(::mkdir(folder.c_str(), ACCESSPERMS)) || IsHostFolder(folder);
}

bool RemoveEmptyFolder(const std::string& folder) {
    return MayChange(FileChange::RemoveFolder, folder) && Check(::rmdir(folder.c_str()));
}

bool RemoveContent(const std::string& folder);

bool RemoveTree(const std::string& hostPath) {
    struct stat status {};
    if (::lstat(hostPath.c_str(), &status) != 0) return errno == ENOENT || Fail(errno);
    if (S_ISDIR(status.st_mode)) return RemoveContent(hostPath) && RemoveEmptyFolder(hostPath);
    return MayChange(FileChange::Delete, hostPath) && Check(::unlink(hostPath.c_str()));
}

bool RemoveContent(const std::string& folder) {
    const auto names = posix::NamesIn(folder);
    if (!names) return false;
    bool removed = true;
    for (const std::string& name : *names) removed &= RemoveTree(Concat(folder, "/", name));
    return removed;
}

/// A path joined from parts that turned out empty must not wipe a volume.
std::optional<std::string> ResolveBelowRoot(std::string_view folder) {
    return Resolve(Concat(folder, "\\..")) ? Resolve(folder) : std::nullopt;
}

/// False when an entry that is still there cannot be examined.
bool AddEntry(int folder, const dirent& found, Detail detail, std::vector<Entry>& entries) {
    if (Contains(found.d_name, "\\")) return true;
    if (detail == Detail::Kind && (found.d_type == DT_REG || found.d_type == DT_DIR)) {
        entries.push_back({{.isFolder = found.d_type == DT_DIR}, found.d_name});
        return true;
    }

    struct stat status {};
    if (!Check(::fstatat(folder, found.d_name, &status, AT_SYMLINK_NOFOLLOW))) return errno == ENOENT;
    const bool isLink = S_ISLNK(status.st_mode);
    if (isLink) ::fstatat(folder, found.d_name, &status, 0);
    if (posix::IsSpecial(status.st_mode)) return true;
    entries.push_back({posix::ToInfo(status), found.d_name});
    entries.back().isLink = isLink;
    return true;
}

}  // namespace

std::optional<std::vector<Entry>> List(std::string_view folder, Detail detail) {
    const auto hostFolder = Resolve(folder);
    std::vector<Entry> entries;
    const auto add = [&](int descriptor, const dirent& found) { return AddEntry(descriptor, found, detail, entries); };
    if (!hostFolder || !posix::ForEachIn(*hostFolder, add)) return std::nullopt;

    // Sorted by reference, which moves far less than the entries themselves.
    std::vector<Entry*> order(entries.size());
    std::ranges::transform(entries, order.begin(), [](Entry& entry) { return &entry; });
    std::ranges::sort(order, LessNoCase(), [](const Entry* entry) -> std::string_view { return entry->name; });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (Entry* entry : order) sorted.push_back(std::move(*entry));
    return sorted;
}

struct ListingsAhead::State {
    // Beyond a few, more threads only queue in the file system.
    static constexpr std::size_t MostThreads = 8;
    /// Enough to keep the threads busy while the walk takes them, and few enough that a wide tree's listings do not all
    /// wait in memory.
    static constexpr std::size_t MostWaiting = 64;

    struct Listing {
        bool made = false;
        std::optional<std::vector<Entry>> entries;
        /// Such as running out of memory, which reaches the walk as it would without threads.
        std::exception_ptr failure;
    };

    std::mutex mutex;
    std::condition_variable room;   ///< For the threads: there is a folder to list, and room for its listing.
    std::condition_variable made;   ///< For the walk: a listing is made.
    std::deque<std::string> asked;  ///< Not yet begun, the soonest needed first.
    std::unordered_map<std::string, Listing> listings;  ///< Under way or made, and not yet taken.
    bool stopping = false;
    std::vector<std::thread> threads;

    void ListAsked() {
        std::unique_lock lock(mutex);
        for (;;) {
            room.wait(lock, [this] { return stopping || (!asked.empty() && listings.size() < MostWaiting); });
            if (stopping) return;
            const std::string folder = std::move(asked.front());
            asked.pop_front();
            if (!listings.try_emplace(folder).second) continue;  // Asked for twice.
            lock.unlock();
            Listing listing{.made = true};
            try {
                listing.entries = List(folder);
            } catch (...) {
                listing.failure = std::current_exception();
            }
            lock.lock();
            listings.at(folder) = std::move(listing);
            made.notify_all();
        }
    }
};

ListingsAhead::ListingsAhead() : state_(std::make_unique<State>()) {}

ListingsAhead::~ListingsAhead() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->room.notify_all();
    for (std::thread& thread : state_->threads) thread.join();
}

void ListingsAhead::Ask(const std::vector<std::string>& folders) {
    if (folders.empty()) return;
    static const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    State& state = *state_;
    const std::lock_guard lock(state.mutex);
    state.asked.insert(state.asked.begin(), folders.begin(), folders.end());
    // A thread for a folder or two would not pay for itself.
    const std::size_t wanted = std::min({State::MostThreads, cores, (state.asked.size() + 1) / 2});
    try {
        while (state.threads.size() < wanted) state.threads.emplace_back([&state] { state.ListAsked(); });
    } catch (const std::system_error&) {
        // The threads there are list the rest, and the walk lists what they have not reached.
    }
    state.room.notify_all();
}

std::optional<std::vector<Entry>> ListingsAhead::Take(const std::string& folder) {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    if (state.listings.contains(folder)) {
        state.made.wait(lock, [&] { return state.listings.at(folder).made; });
        const auto taken = state.listings.find(folder);
        State::Listing listing = std::move(taken->second);
        state.listings.erase(taken);
        // Threads that a full window stopped are woken when half of it has been taken, not at every listing taken.
        const bool wake = state.listings.size() == State::MostWaiting / 2;
        lock.unlock();
        if (wake) state.room.notify_all();
        if (listing.failure) std::rethrow_exception(listing.failure);
        if (listing.entries) return std::move(listing.entries);
    } else if (const auto queued = std::ranges::find(state.asked, folder); queued != state.asked.end()) {
        state.asked.erase(queued);
        lock.unlock();
    } else {
        lock.unlock();
    }
    return List(folder);
}

std::vector<Entry> Find(std::string_view folder, std::string_view pattern) {
    std::vector<Entry> entries = List(folder).value_or(std::vector<Entry>());
    std::erase_if(entries, [&](const Entry& entry) { return !MatchesPattern(entry.name, pattern); });
    return entries;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") return true;
    // On a mismatch the latest star takes one more character; earlier stars never need to.
    std::size_t inName = 0, inPattern = 0, afterStar = 0, starTakesUpTo = 0;
    while (inName < name.size()) {
        const char wanted = inPattern < pattern.size() ? pattern[inPattern] : '\0';
        if (wanted == '*') {
            afterStar = ++inPattern;
            starTakesUpTo = inName;
        } else if (wanted == '?' || (wanted != '\0' && ToLower(wanted) == ToLower(name[inName]))) {
            ++inPattern;
            ++inName;
        } else if (afterStar != 0) {
            inPattern = afterStar;
            inName = ++starTakesUpTo;
        } else {
            return false;
        }
    }
    return TrimLeft(pattern.substr(inPattern), "*").empty();
}

bool CreateDirectory(std::string_view folder) {
    const auto hostFolder = Resolve(folder);
    return hostFolder && MakeFolders(*hostFolder);
}

bool CanCreateIn(std::string_view folder) {
    const auto hostFolder = Resolve(folder);
    return hostFolder && IsHostFolder(*hostFolder) &&
           Check(::faccessat(AT_FDCWD, hostFolder->c_str(), W_OK | X_OK, AT_EACCESS));
}

bool RemoveEmptyDirectory(std::string_view folder) {
    const auto hostFolder = ResolveBelowRoot(folder);
    return hostFolder && RemoveEmptyFolder(*hostFolder);
}

bool RemoveDirectory(std::string_view folder) {
    const auto hostFolder = ResolveBelowRoot(folder);
    return hostFolder && RemoveTree(*hostFolder);
}

bool DirectoryCleanup(std::string_view folder) {
    const auto hostFolder = ResolveBelowRoot(folder);
    return hostFolder && RemoveContent(*hostFolder);
}

bool DirectoryCopy(std::string_view from, std::string_view to) {
    const auto source = Resolve(from);
    const auto target = Resolve(to);
    if (!source || !target) return false;
    if ((*target + '/').starts_with(*source + '/')) return Fail(EINVAL);

    const auto entries = List(from);
    return entries && CreateDirectory(to) && std::ranges::all_of(*entries, [&](const Entry& entry) {
               const std::string inFrom = Concat(from, "\\", entry.name);
               const std::string inTo = Concat(to, "\\", entry.name);
               return entry.isFolder ? DirectoryCopy(inFrom, inTo) : Copy(inFrom, inTo, Existing::ReplaceReadOnly);
           });
}

}  // namespace orvane::files
