/*
 * Answers file times out of per-folder tables guarded by one recursive mutex. Lookup reads memory
 * alone, while LookupEx and LookupExBeside go through Listing, which calls the derived class's
 * Recalculate when a folder has no current table. A folder's DirInfo is never erased, so staleness
 * lives in listTime alone: invalidating sets it to 0 and leaves the names in place. FileTimes is
 * an open-addressed hash table over folded names, which WinFsLsFileCache fills away from the lock
 * and moves in whole.
 */
#include "orvcore/projects/LsFileCache.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RcsDate.h"
#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

constexpr std::string_view TraceFile = "c:\\temp\\cashlog.txt";

/// Each byte of a name as the cache compares it.
constexpr std::array<unsigned char, 256> Folded = [] {
    std::array<unsigned char, 256> folded{};
    for (std::size_t byte = 0; byte < folded.size(); ++byte) {
        const char c = static_cast<char>(byte);
        // Hashing and comparing both read this table, and have to, since names that compare equal
        // must hash alike. `Src/A.c` and `src\a.c` fold to the same bytes.
        folded[byte] = static_cast<unsigned char>(c == '/' ? '\\' : ToLower(c));
    }
    return folded;
}();

std::string TimeOfDay() {
    return FormatTime(Now(), "%H:%M:%S");
}

void TraceListing(std::string_view step, std::string_view folder, std::string_view file) {
    if (!LsFileCache::cashAllEvents) return;
    LsFileCache::TraceEvent(fmt::format("{}:\n {}\\{} : time: {} \n", step, folder, file, TimeOfDay()));
}

// The last slash of either kind goes into neither part: `a/b\c.txt` gives `a/b` and `c.txt`. A
// path without a slash is all name, with an empty folder.
FolderAndName SplitAtAnySlash(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == path.npos) return {"", std::string(path)};
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

}  // namespace

LsFileCache::LsFileCache(ProjectPrm& prm) : LsFileCache(prm, prm.infoCacheTimeout) {}

LsFileCache::LsFileCache(ProjectPrm& prm, int timeoutSeconds) : prm_(prm), timeout_(timeoutSeconds) {}

// Names are hashed before the lock is taken, so that a helper thread that notes a folder meanwhile waits the less.

std::time_t LsFileCache::Lookup(std::string_view folder, std::string_view file) const {
    const std::size_t hash = NameHash()(file);
    const std::lock_guard lock(mutex_);
    const DirInfo* dir = FindCurrent(folder);
    return dir ? Entry(*dir, file, hash) : CannotTell;
}

std::pair<std::time_t, std::time_t> LsFileCache::Lookup(std::string_view folder, std::string_view file,
                                                        std::string_view suffix,
                                                        std::optional<std::uint64_t>* size) const {
    if (size) size->reset();
    const std::size_t hash = NameHash()(file);
    const std::lock_guard lock(mutex_);
    const DirInfo* dir = FindCurrent(folder);
    if (!dir) return {CannotTell, CannotTell};
    return {Entry(*dir, file, hash, {}, size), Entry(*dir, file, hash, suffix)};
}

std::time_t LsFileCache::LookupEx(std::string_view folder, std::string_view file, std::optional<std::uint64_t>* size) {
    // Emptied before anything can return, because Entry writes to it only when it has a size to
    // give.
    if (size) size->reset();
    if (!IsValidFile(folder, file)) return NoSuchFile;

    const std::size_t hash = NameHash()(file);
    const std::lock_guard lock(mutex_);
    // The lock stays held while the folder is listed, so another thread that asks meanwhile waits
    // and can then use the finished listing.
    const DirInfo* dir = Listing(folder, file);
    return dir ? Entry(*dir, file, hash, {}, size) : CannotTell;
}

std::pair<std::time_t, std::time_t> LsFileCache::LookupExBeside(std::string_view folder, std::string_view file,
                                                                std::string_view other,
                                                                std::optional<std::uint64_t>* size) {
    if (size) size->reset();
    // An invalid `file` causes no listing, so `other` is answered from memory alone and may come
    // back as CannotTell.
    if (!IsValidFile(folder, file)) return {NoSuchFile, Lookup(folder, other)};

    const std::size_t hash = NameHash()(file);
    const std::size_t otherHash = NameHash()(other);
    const std::lock_guard lock(mutex_);
    const DirInfo* dir = Listing(folder, file);
    if (!dir) return {CannotTell, CannotTell};
    return {Entry(*dir, file, hash, {}, size), Entry(*dir, other, otherHash)};
}

const LsFileCache::DirInfo* LsFileCache::Listing(std::string_view folder, std::string_view file) {
    if (const DirInfo* dir = FindCurrent(folder)) return dir;

    TraceListing("Begin Finding", folder, file);
    const bool listed = Recalculate(folder, false, {}, false);
    // Looked up afresh, since a folder asked after for the first time has no entry until
    // Recalculate makes one.
    DirInfo* dir = Find(folder);
    // Stamped now, since a slow server may have used up the time-out; half a listing must not serve at all.
    if (dir) dir->listTime = listed ? Now() : 0;
    if (!listed || !dir) {
        TraceListing("Failed!!!!!!", folder, file);
        return nullptr;
    }

    TraceListing("End Finding", folder, file);
    if (cashAllEvents) {
        const std::time_t time = Entry(*dir, file, NameHash()(file));
        TraceEvent(fmt::format(" TIME RETURNED = {} ({})\n\n\n\n", FormatRcsDate(time), time));
    }
    return dir;
}

bool LsFileCache::InfoExpired(std::string_view folder) const {
    const std::lock_guard lock(mutex_);
    return FindCurrent(folder) == nullptr;
}

void LsFileCache::InvalidateDir(std::string_view folder) {
    const std::lock_guard lock(mutex_);
    if (DirInfo* dir = Find(folder); dir && mayInvalidate_) dir->listTime = 0;
}

void LsFileCache::InvalidateDirOfFile(std::string_view path) {
    InvalidateDir(SplitAtAnySlash(path).folder);
}

void LsFileCache::InvalidateFile(std::string_view path, bool removed) {
    const auto [folder, name] = SplitAtAnySlash(path);
    const std::lock_guard lock(mutex_);
    // Set adds the name when the listing lacks it, so a file created since then answers AskTheFile
    // and not NoSuchFile. It also drops the size held for the name.
    if (DirInfo* dir = Find(folder); dir && mayInvalidate_) dir->files.Set(name, removed ? NoSuchFile : AskTheFile);
}

void LsFileCache::SetMayInvalidate(bool mayInvalidate) {
    const std::lock_guard lock(mutex_);
    // Invalidations asked for while this was off were dropped, so going from off to on makes every
    // listing doubtful. InvalidateAll locks the mutex again, which a recursive one allows.
    if (mayInvalidate && !mayInvalidate_) InvalidateAll();
    mayInvalidate_ = mayInvalidate;
}

void LsFileCache::InvalidateAll() {
    const std::lock_guard lock(mutex_);
    for (auto& [folder, dir] : folders_) dir.listTime = 0;
}

void LsFileCache::ValidateAll() {
    const std::lock_guard lock(mutex_);
    const std::time_t now = Now();
    // This also revives folders whose listTime was 0, with the entries they still hold.
    for (auto& [folder, dir] : folders_) dir.listTime = now;
}

// With `reset` false the old names stay, and Add overwrites only those it is given. The returned
// reference survives later insertions, as an unordered_map does not move its elements.
LsFileCache::DirInfo& LsFileCache::Init(std::string_view folder, bool reset) {
    const std::lock_guard lock(mutex_);
    DirInfo& dir = folders_.try_emplace(std::string(folder)).first->second;
    if (reset) dir.files.Clear();
    dir.listTime = Now();
    return dir;
}

void LsFileCache::Add(DirInfo& dir, std::string_view name, std::time_t time) {
    const std::lock_guard lock(mutex_);
    dir.files.Set(name, time);
    if (cashAllEvents) TraceEvent(fmt::format("Add: {} - {}\n", name, time));
}

void LsFileCache::InitAllDirs() {
    const std::lock_guard lock(mutex_);
    for (auto& [folder, dir] : folders_) dir.files.Clear();
    ValidateAll();
}

// The state of FNV-1a after each byte is itself a hash, so that of `a.txt` continued with `,v`
// equals that of `a.txt,v`. Find relies on this to seek a joined name without building it.
std::size_t LsFileCache::NameHash::Continued(std::size_t hash, std::string_view more) {
    // FNV-1a, of the name as it is compared.
    for (const char c : more) hash = (hash ^ Folded[static_cast<unsigned char>(c)]) * 1099511628211ULL;
    return hash;
}

namespace {

/// Whether the `size` bytes at `a` and at `b` are one name as the cache compares them. Either may be null when there
/// are none, as in the data of an empty view, which memcmp must not be given.
bool SameBytes(const char* a, const char* b, std::size_t size) {
    if (size == 0 || std::memcmp(a, b, size) == 0) return true;
    for (std::size_t at = 0; at < size; ++at) {
        if (Folded[static_cast<unsigned char>(a[at])] != Folded[static_cast<unsigned char>(b[at])]) return false;
    }
    return true;
}

}  // namespace

bool LsFileCache::SameName::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

void LsFileCache::FileTimes::Reserve(std::size_t count, std::size_t nameBytes) {
    entries_.reserve(count);
    names_.reserve(nameBytes);
    // Doubling from 16 keeps the count a power of two, which the mask in Place needs. For 100
    // names it stops at 256, the first power to reach 200.
    std::size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    if (slots > slots_.size()) Grow(slots);
}

void LsFileCache::FileTimes::Clear() {
    sizes_ = 0;
    entries_.clear();
    names_.clear();
    slots_.clear();
}

std::size_t LsFileCache::FileTimes::Place(std::string_view name, std::size_t hash, std::string_view suffix) const {
    const std::size_t mask = slots_.size() - 1;
    // Probes slot by slot and wraps at the end: with 16 slots, 0 follows 15. It stops because at
    // least half the slots are empty; Find and Set see to it that there are slots at all.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots_[at];
        if (slot == 0) return at;
        const Entry& entry = entries_[slot - 1];
        // Hash and total length come first, so that name bytes are seldom read in vain. `a.txt`
        // with `,v` is sought as one name of 7 bytes, then compared in two pieces.
        if (entry.hash != hash || entry.nameSize != name.size() + suffix.size()) continue;
        const char* const found = names_.data() + entry.nameAt;
        if (SameBytes(found, name.data(), name.size()) &&
            SameBytes(found + name.size(), suffix.data(), suffix.size())) {
            return at;
        }
    }
}

void LsFileCache::FileTimes::Grow(std::size_t slots) {
    slots_.assign(slots, 0);
    // Slots hold the place plus 1, because 0 marks an empty one. The stored hashes spare hashing
    // the names again.
    for (std::uint32_t place = 0; place < entries_.size(); ++place)
        slots_[Place(NameOf(entries_[place]), entries_[place].hash)] = place + 1;
}

void LsFileCache::FileTimes::Set(std::string_view name, std::time_t time, std::optional<std::uint64_t> size) {
    // Must come before Place, which needs an empty slot to stop at, and before `slot` is bound,
    // which growing would leave dangling. With 16 slots the ninth name makes 18 and doubles them
    // to 32.
    if (2 * (entries_.size() + 1) > slots_.size()) Grow(std::max<std::size_t>(16, 2 * slots_.size()));
    const std::size_t hash = NameHash()(name);
    std::uint32_t& slot = slots_[Place(name, hash)];
    if (slot != 0) {
        // The name keeps its first spelling. A call without a size resets the old size to NoSize.
        entries_[slot - 1].listed = {time, size.value_or(Listed::NoSize)};
        return;
    }
    // Without its bit Find would turn the name away unseen. A name of 70 bytes shares bit 6 with
    // one of 6 bytes, so a set bit only means that the slots must be asked.
    sizes_ |= SizeBit(name.size());
    // `nameAt` is the length of `names_` before the name is appended, so the append has to follow.
    entries_.push_back({hash,
                        static_cast<std::uint32_t>(names_.size()),
                        static_cast<std::uint32_t>(name.size()),
                        {time, size.value_or(Listed::NoSize)}});
    names_ += name;
    slot = static_cast<std::uint32_t>(entries_.size());
}

const LsFileCache::FileTimes::Listed* LsFileCache::FileTimes::Find(std::string_view name) const {
    return Find(name, {});
}

const LsFileCache::FileTimes::Listed* LsFileCache::FileTimes::Find(std::string_view name,
                                                                   std::string_view suffix) const {
    return Find(name, NameHash()(name), suffix);
}

const LsFileCache::FileTimes::Listed* LsFileCache::FileTimes::Find(std::string_view name, std::size_t nameHash,
                                                                   std::string_view suffix) const {
    // Most names that are asked after and not there, such as those of files set aside, have a size that no name has.
    // A table that was moved away from has no slots, whatever sizes it knew.
    if ((sizes_ & SizeBit(name.size() + suffix.size())) == 0 || slots_.empty()) return nullptr;
    // The name with the suffix goes on from the name's own hash.
    const std::size_t hash = suffix.empty() ? nameHash : NameHash::Continued(nameHash, suffix);
    const std::uint32_t slot = slots_[Place(name, hash, suffix)];
    // Points into `entries_`, which a later Set may reallocate, so it must be used before the lock
    // is given up.
    return slot == 0 ? nullptr : &entries_[slot - 1].listed;
}

std::time_t LsFileCache::Entry(const DirInfo& dir, std::string_view file, std::size_t fileHash, std::string_view suffix,
                               std::optional<std::uint64_t>* size) {
    const FileTimes::Listed* found = dir.files.Find(file, fileHash, suffix);
    // A size goes out only with a real time. An entry set to AskTheFile because two names differ
    // only in case still holds the size of one of them, which must not pass for the answer.
    if (size && found && found->time > 0 && found->size != FileTimes::Listed::NoSize) *size = found->size;
    return found ? found->time : NoSuchFile;
}

const LsFileCache::DirInfo* LsFileCache::Located(std::string_view folder) const {
    // The shortcut compares exact bytes, while the map folds them: after `C:\Src`, `c:/src` takes
    // the longer way to the same entry. As `lastFound_` is written here, even const lookups need
    // the lock.
    if (lastFound_ != nullptr && lastFound_->first == folder) return &lastFound_->second;
    const auto found = folders_.find(folder);
    if (found == folders_.end()) return nullptr;
    lastFound_ = &*found;
    return &found->second;
}

LsFileCache::DirInfo* LsFileCache::Find(std::string_view folder) {
    return const_cast<DirInfo*>(std::as_const(*this).Located(folder));
}

const LsFileCache::DirInfo* LsFileCache::FindCurrent(std::string_view folder) const {
    const DirInfo* found = Located(folder);
    if (found == nullptr) return nullptr;
    // A listTime of 0 is tested by itself, as a long enough time-out would otherwise accept it.
    // With 30 seconds an age of 29 serves and 30 does not. With 0 nothing is current, yet Listing
    // still returns what it has just listed.
    const DirInfo& dir = *found;
    // The distance, so that a clock that was set back cannot keep a listing alive.
    return dir.listTime != 0 && std::abs(Now() - dir.listTime) < timeout_ ? &dir : nullptr;
}

void LsFileCache::InitStaticData() {
    cashAllEvents = ProductKey(Hive::User).GetBool("CashLogAllEvents");
    if (!cashAllEvents) return;
    CreateFolderOfFile(TraceFile);
    ForceDeleteFile(TraceFile);
}

void LsFileCache::TraceEvent(std::string_view line) {
    if (cashAllEvents && CreateFolderOfFile(TraceFile)) files::Append(TraceFile, ToCrLf(line));
}

void LsFileCache::TraceEvent(std::string_view event, std::string_view file) {
    if (cashAllEvents) TraceEvent(fmt::format("Event = {} : File: {} time: {} \n", event, file, TimeOfDay()));
}

bool WinFsLsFileCache::Recalculate(std::string_view folder, bool, const ListingCallback&, bool) {
    const auto entries = files::List(Concat(folder, "\\"));
    // NotFound goes on as an empty listing, so that questions about a missing folder are answered
    // from memory too. After another error the old table stays, and the false makes Listing mark
    // it stale.
    if (!entries && files::LastError() != files::Error::NotFound) return false;
    Note(folder, entries.value_or(std::vector<files::Entry>()));
    return true;
}

void WinFsLsFileCache::Note(std::string_view folder, const std::vector<files::Entry>& entries) {
    // Made before the lock is taken, so that other threads asking meanwhile do not wait for each entry.
    Note(folder, Prepare(entries));
}

WinFsLsFileCache::Noted WinFsLsFileCache::Prepare(const std::vector<files::Entry>& entries) {
    Noted noted;
    FileTimes& files = noted.files_;
    std::size_t nameBytes = 0;
    for (const files::Entry& entry : entries) nameBytes += entry.name.size();
    files.Reserve(entries.size(), nameBytes);
    std::string_view previous;
    for (const files::Entry& entry : entries) {
        // Stands before the folder test, so that names of folders are collected too.
        if (entry.name.starts_with('.')) noted.dotNames_.push_back(entry.name);
        if (entry.isFolder) continue;
        // The host may hold names that differ only in case. They arrive side by side, and one entry cannot serve both.
        const bool ambiguous = EqualsNoCase(entry.name, previous);
        // For `A.txt` and then `a.txt`, the second Set finds the first one's entry and turns it to
        // AskTheFile. Times below 0 are raised to 0, or one of -2 would read as CannotTell.
        const std::time_t time = ambiguous ? AskTheFile : std::max(entry.modified, NoSuchFile);
        files.Set(entry.name, time, files::Stamp(entry));
        if (cashAllEvents) TraceEvent(fmt::format("Add: {} - {}\n", entry.name, time));
        previous = entry.name;
    }
    return noted;
}

void WinFsLsFileCache::Note(std::string_view folder, Noted&& noted) {
    // Made away from the lock and handed over whole under it: a lookup, of this folder or another, never sees a table
    // half made.
    {
        const std::lock_guard lock(mutex_);
        // The table is replaced whole, so Init need not empty the old one. Only `files_` is moved
        // from, which leaves `dotNames_` good for the clearing that follows outside the lock.
        Init(folder, false).files = std::move(noted.files_);
    }
    // A listing that a command makes anyway finds what ended processes left there, a journal or not.
    if (!noted.dotNames_.empty()) RemoveScratchOfEndedProcessesAmong(folder, noted.dotNames_);
}

}  // namespace orvane
