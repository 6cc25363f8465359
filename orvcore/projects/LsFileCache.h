#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Files.h"

namespace orvane {

class ProjectPrm;
struct HeadInfo;

/// Answers "when was this file last written?" from one listing per folder, so that the status of a whole folder costs
/// one request. A listing serves until it reaches the time-out or is invalidated.
///
/// Names ignore case and the direction of slashes. All members are safe to call from several threads.
class LsFileCache {
public:
    /// An answer is a time above 0, or one of these.
    static constexpr std::time_t NoSuchFile = 0;
    static constexpr std::time_t CannotTell = -2;  ///< The folder is not listed, is stale, or could not be listed.
    static constexpr std::time_t AskTheFile = -3;  ///< The file has changed since its folder was listed.

    /// Hears of each file that a server lists, with the head record that came along.
    using ListingCallback =
        std::function<void(std::string_view path, const HeadInfo& head, bool isBinary, std::time_t archiveTime)>;

    /// Takes its time-out from `prm.infoCacheTimeout`.
    explicit LsFileCache(ProjectPrm& prm);
    LsFileCache(ProjectPrm& prm, int timeoutSeconds);
    virtual ~LsFileCache() = default;

    ProjectPrm& Prm() const { return prm_; }
    void SetTimeout(int seconds) { timeout_ = seconds; }
    /// For the caches whose server names files relative to the project's work root.
    virtual void SetWorkRoot(std::string_view /*workRoot*/) {}

    /// Answers from memory alone.
    std::time_t Lookup(std::string_view folder, std::string_view file) const;
    /// The same for `file` and for the name of `file` with `suffix` after it, from one look at the folder's listing.
    /// `size`, where given, gets what the listing holds beside the time of `file`, as `LookupEx` gives it.
    std::pair<std::time_t, std::time_t> Lookup(std::string_view folder, std::string_view file, std::string_view suffix,
                                               std::optional<std::uint64_t>* size = nullptr) const;
    /// Lists the folder first when memory cannot tell. `size`, where given, gets the file's size where the listing
    /// holds it along with the time that is the answer; otherwise it is emptied.
    std::time_t LookupEx(std::string_view folder, std::string_view file, std::optional<std::uint64_t>* size = nullptr);
    /// `LookupEx` of `file`, and from the same listing what `Lookup` would answer for `other`, another name in that
    /// folder.
    std::pair<std::time_t, std::time_t> LookupExBeside(std::string_view folder, std::string_view file,
                                                       std::string_view other,
                                                       std::optional<std::uint64_t>* size = nullptr);
    /// True when the folder has no listing that is still good.
    bool InfoExpired(std::string_view folder) const;

    void InvalidateDir(std::string_view folder);
    void InvalidateDirOfFile(std::string_view path);
    /// The file answers NoSuchFile when `removed`, else AskTheFile. The rest of its folder stays good.
    void InvalidateFile(std::string_view path, bool removed);
    /// While off, the three above do nothing. Turning it on again invalidates every folder.
    void SetMayInvalidate(bool mayInvalidate);
    /// Every listing counts as made just now.
    void ValidateAll();
    /// Every folder is listed again, whatever `SetMayInvalidate` says.
    void InvalidateAll();

    /// Lists `folder` anew, through Init and Add. Only servers' caches heed the other arguments: `scan` asks an
    /// Internet repository to scan its sub-folders.
    virtual bool Recalculate(std::string_view folder, bool recursive, const ListingCallback& callback, bool scan) = 0;
    /// False for names that can never have an archive; they answer NoSuchFile without a listing.
    virtual bool IsValidFile(std::string_view /*folder*/, std::string_view /*file*/) const { return true; }

    /// Reads the user's switch "CashLogAllEvents" and, when it is on, starts the trace file afresh.
    static void InitStaticData();
    /// Append to the trace file while the switch is on: `line` as it stands, or a line that names an event.
    static void TraceEvent(std::string_view line);
    static void TraceEvent(std::string_view event, std::string_view file);

    static inline std::atomic<bool> cashAllEvents = false;

protected:
    /// Hash and equality of names as the cache sees them, which can be asked with a `std::string_view`.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return Continued(Start, name); }
        /// The hash of a name that goes on from one whose hash is `hash` with `more`.
        static std::size_t Continued(std::size_t hash, std::string_view more);
        static constexpr std::size_t Start = 14695981039346656037ULL;
    };
    struct SameName {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    template <class Value>
    using ByName = std::unordered_map<std::string, Value, NameHash, SameName>;

    /// The times of one folder's files by name: one table in one block, as a folder is listed whole and then asked
    /// for each of its files in turn. A listing of a file system holds their sizes too.
    class FileTimes {
    public:
        /// What is known of a file.
        struct Listed {
            static constexpr std::uint64_t NoSize = ~std::uint64_t{0};
            std::time_t time = 0;
            std::uint64_t size = NoSize;  ///< Where not listed, `NoSize`.
        };
        /// Room for `count` names of `nameBytes` bytes in all.
        void Reserve(std::size_t count, std::size_t nameBytes = 0);
        void Clear();
        void Set(std::string_view name, std::time_t time, std::optional<std::uint64_t> size = std::nullopt);
        /// Null when the name is not there.
        const Listed* Find(std::string_view name) const;
        /// The same for the name that `name` and `suffix` make together.
        const Listed* Find(std::string_view name, std::string_view suffix) const;
        /// The same, where `nameHash` is already the `NameHash` of `name` alone.
        const Listed* Find(std::string_view name, std::size_t nameHash, std::string_view suffix = {}) const;

    private:
        /// Its name lies in `names_`, so that a listing takes two blocks however long its names are.
        struct Entry {
            std::size_t hash = 0;
            std::uint32_t nameAt = 0;
            std::uint32_t nameSize = 0;
            Listed listed;
        };
        /// The bit of `sizes_` that stands for names of `size` bytes.
        static std::uint64_t SizeBit(std::size_t size) { return std::uint64_t{1} << (size % 64); }
        std::string_view NameOf(const Entry& entry) const { return {names_.data() + entry.nameAt, entry.nameSize}; }
        /// The slot that leads to the name `name` and `suffix` make, else the empty slot where it would go; the
        /// slots are never all used.
        std::size_t Place(std::string_view name, std::size_t hash, std::string_view suffix = {}) const;
        void Grow(std::size_t slots);

        std::vector<Entry> entries_;
        std::string names_;
        /// A power of two of them, at least twice the entries: 0 when empty, else 1 and the place of an entry.
        std::vector<std::uint32_t> slots_;
        /// A bit for each size of name there is, counted modulo 64: a name of another size is not there. Empty, it
        /// has none, which also keeps `slots_` from being asked.
        std::uint64_t sizes_ = 0;
    };

    struct DirInfo {
        FileTimes files;
        std::time_t listTime = 0;  ///< 0 once invalidated.
    };

    /// Finds or creates the folder's listing, which lives as long as the cache, and stamps it. `reset` empties it.
    DirInfo& Init(std::string_view folder, bool reset);
    void Add(DirInfo& dir, std::string_view name, std::time_t time);
    /// Empties and stamps every listing.
    void InitAllDirs();

    mutable std::recursive_mutex mutex_;  // Recursive because Recalculate calls back while LookupEx holds it.

private:
    /// `fileHash` is the `NameHash` of `file` alone. `size`, where given, gets what the listing holds.
    static std::time_t Entry(const DirInfo& dir, std::string_view file, std::size_t fileHash,
                             std::string_view suffix = {}, std::optional<std::uint64_t>* size = nullptr);
    const DirInfo* FindCurrent(std::string_view folder) const;
    /// The folder's current listing, made first where there is none; null when it cannot be listed. Called with the
    /// lock held; `file` names the file asked after, for the trace.
    const DirInfo* Listing(std::string_view folder, std::string_view file);
    DirInfo* Find(std::string_view folder);
    const DirInfo* Located(std::string_view folder) const;

    ProjectPrm& prm_;
    std::atomic<int> timeout_;
    ByName<DirInfo> folders_;
    /// The files of one folder are asked one after another, so the folder found last is tried first. Folders are
    /// never forgotten, so it stays valid.
    mutable const ByName<DirInfo>::value_type* lastFound_ = nullptr;
    bool mayInvalidate_ = true;
};

/// Lists folders of the local or a network file system.
class WinFsLsFileCache final : public LsFileCache {
public:
    using LsFileCache::LsFileCache;

    /// A folder that does not exist is empty; one that cannot be read is a failure.
    bool Recalculate(std::string_view folder, bool recursive, const ListingCallback& callback, bool scan) override;
    /// A listing made ready to be noted. It can be made on any thread, away from the cache's lock: a walk's helpers
    /// make it for the folders ahead, and the walk notes it when it reaches the folder.
    class Noted {
        friend class WinFsLsFileCache;
        FileTimes files_;
        /// The names that Orvane may have made up for scratch, which the noting clears of ended processes' leftovers.
        std::vector<std::string> dotNames_;
    };
    static Noted Prepare(const std::vector<files::Entry>& entries);

    /// Takes a listing that was made with times just now, as `Recalculate` would have made it.
    void Note(std::string_view folder, const std::vector<files::Entry>& entries);
    /// The same, prepared; it counts as made when it is noted.
    void Note(std::string_view folder, Noted&& noted);
};

/// Remembers nothing. Its members hide those of the base and do not override them: asked as an LsFileCache it is a
/// cache whose every listing fails, and answers CannotTell.
class NullLsFileCache final : public LsFileCache {
public:
    using LsFileCache::LsFileCache;

    bool Recalculate(std::string_view, bool, const ListingCallback&, bool) override { return false; }

    std::time_t Lookup(std::string_view, std::string_view) const { return AskTheFile; }
    std::time_t LookupEx(std::string_view, std::string_view) { return AskTheFile; }
    bool InfoExpired(std::string_view) const { return true; }
    void InvalidateFile(std::string_view, bool) {}
    void InvalidateDir(std::string_view) {}
    void InvalidateDirOfFile(std::string_view) {}
    void SetTimeout(int) {}
    void SetMayInvalidate(bool) {}
    void ValidateAll() {}
};

}  // namespace orvane
