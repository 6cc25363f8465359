#include "platform/Registry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/File.h"
#include "platform/FileSeam.h"
#include "platform/HiveContent.h"
#include "platform/Host.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr unsigned OwnerOnly = 0600;

std::mutex damagedMutex;
std::vector<DamagedHive> damaged;  ///< Guarded by `damagedMutex`.

/// The first of "FILE.damaged", "FILE.damaged.2", ... that is free, which `path` then takes; empty when none can.
std::string MoveToUnusedName(const std::string& path) {
    for (int number = 1; number < 1000; ++number) {
        std::string aside = Concat(path, ".damaged", number == 1 ? std::string() : Concat(".", std::to_string(number)));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno != EEXIST) break;
    }
    return {};
}

/// The file of one hive, and what this process last read from it.
class HiveFile {
public:
    explicit HiveFile(std::string_view name) : name_(name) {}

    using Edit = std::function<void(HiveContent&)>;

    /// Null when the file is there but cannot be read. With the changes held back, if any.
    std::shared_ptr<const HiveContent> Read() {
        auto content = Read(HostPath(), true);
        const std::lock_guard guard(mutex_);
        if (!content || heldBack_.empty()) return content;
        auto edited = std::make_shared<HiveContent>(*content);
        for (const Edit& edit : heldBack_) edit(*edited);
        return edited;
    }

    /// A hint goes into place where it changes a few bytes of one sector and nothing else, without waiting for the
    /// disk; everything else replaces the file. While writes are held back, the edit waits for their end.
    bool Change(const Edit& edit, bool hint = false) {
        if (heldWrites.load() > 0) {
            const std::lock_guard guard(mutex_);
            heldBack_.push_back(edit);
            return true;
        }
        const std::string path = HostPath();
        const auto seen = Read(path, true);
        if (seen && Edited(*seen, edit) == *seen) return true;

        // The hive itself is replaced by most writes, so writers queue on a file that stays.
        auto writers = File::OpenHostPath(path + ".lock", File::Mode::Append, OwnerOnly);
        if (!writers || !writers->Lock(true)) return false;
        // A hive damaged since is left as it is: it can only be set aside outside the writers' lock.
        const auto current = Read(path, false);
        if (!current) return false;
        HiveContent edited = Edited(*current, edit);
        std::string text = edited.Format();
        if (const Seen seen = Snapshot(); hint && seen.content == current) {
            if (const auto version = ChangeInPlace(path, seen, text)) {
                Remember(std::move(edited), std::move(text), *version);
                return true;
            }
        }
        auto staged = StagedFile::ForHostPath(path, OwnerOnly);
        return staged && staged->Content().Write(text) && staged->Commit();
    }

private:
    /// The inode tells of a replacement, size and time of an edit by hand.
    using Version = std::tuple<dev_t, ino_t, off_t, time_t, long>;

    static Version VersionOf(const struct stat& status) {
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
    }

    static HiveContent Edited(HiveContent content, const std::function<void(HiveContent&)>& edit) {
        edit(content);
        return content;
    }

    /// What this process last read from the file.
    struct Seen {
        std::shared_ptr<const HiveContent> content;
        std::shared_ptr<const std::string> text;
        Version version;
    };

    Seen Snapshot() {
        const std::lock_guard guard(mutex_);
        return {content_, text_, version_};
    }

    /// Writes the bytes in which `after` differs from what the file holds, and gives the file's new version. A sector
    /// is written whole or not at all, so a reader or a power cut finds the old value or the new one. The time moves on
    /// even within one tick of the kernel's clock, so that every reader's copy goes stale.
    static std::optional<Version> ChangeInPlace(const std::string& path, const Seen& seen, std::string_view after) {
        constexpr std::size_t Sector = 512;
        const std::string_view before = seen.text ? *seen.text : std::string_view();
        if (!seen.text || before.size() != after.size()) return std::nullopt;
        std::size_t first = 0;
        while (first < before.size() && before[first] == after[first]) ++first;
        std::size_t end = before.size();
        while (end > first && before[end - 1] == after[end - 1]) --end;
        if (first == end || first / Sector != (end - 1) / Sector) return std::nullopt;

        auto file = File::OpenHostPath(path, File::Mode::Update);
        struct stat status {};
        if (!file || ::fstat(file->Descriptor(), &status) != 0 || VersionOf(status) != seen.version)
            return std::nullopt;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const auto [seconds, nanoseconds] =
            std::max(std::pair(now.tv_sec, now.tv_nsec), std::pair(status.st_mtim.tv_sec, status.st_mtim.tv_nsec + 1));
        const std::array<timespec, 2> times{{{0, UTIME_OMIT}, {seconds, nanoseconds}}};
        const bool written = file->Seek(first) && file->Write(after.substr(first, end - first)) &&
                             MayChange(FileChange::SetAttributes, path) &&
                             ::futimens(file->Descriptor(), times.data()) == 0 &&
                             ::fstat(file->Descriptor(), &status) == 0;
        return written ? std::optional(VersionOf(status)) : std::nullopt;
    }

    void Remember(HiveContent content, std::string text, const Version& version) {
        const std::lock_guard guard(mutex_);
        content_ = std::make_shared<const HiveContent>(std::move(content));
        text_ = std::make_shared<const std::string>(std::move(text));
        version_ = version;
    }

public:
    std::string HostPath() const { return Concat(host::Home(), "/", name_); }

    /// Makes the edits held back in one change of the file.
    bool WriteHeldBack() {
        std::vector<Edit> edits;
        {
            const std::lock_guard guard(mutex_);
            edits.swap(heldBack_);
        }
        return edits.empty() || Change([&edits](HiveContent& content) {
                   for (const Edit& edit : edits) edit(content);
               });
    }

    /// How many `RegistryWrites` are alive.
    static inline std::atomic<int> heldWrites = 0;

private:
    /// Null when the file is there but cannot be read. A damaged file reads as null too, unless `setAside`: then it is
    /// moved aside, and the hive is written anew with what can still be read of it.
    std::shared_ptr<const HiveContent> Read(const std::string& path, bool setAside) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? std::make_shared<HiveContent>() : nullptr;

        std::unique_lock guard(mutex_);
        if (content_ && VersionOf(status) == version_) return content_;

        auto file = File::OpenHostPath(path, File::Mode::Read);
        if (!file || ::fstat(file->Descriptor(), &status) != 0) return nullptr;
        const auto text = file->ReadRest();
        if (!text) return nullptr;
        if (const HiveContent::Damage damage = HiveContent::DamageOf(*text); damage != HiveContent::Damage::None) {
            guard.unlock();
            return setAside && SetAside(path, *text, damage) ? Read(path, false) : nullptr;
        }
        content_ = std::make_shared<HiveContent>(HiveContent::Parse(*text));
        text_ = std::make_shared<const std::string>(*text);
        version_ = VersionOf(status);
        pinned_ = std::move(file);
        return content_;
    }

    /// Moves the damaged file aside, unless another writer has replaced it meanwhile, and writes what can be read of it
    /// in its place. False when it can do neither.
    static bool SetAside(const std::string& path, const std::string& text, HiveContent::Damage damage) {
        auto writers = File::OpenHostPath(path + ".lock", File::Mode::Append, OwnerOnly);
        if (!writers || !writers->Lock(true)) return false;
        auto file = File::OpenHostPath(path, File::Mode::Read);
        const auto now = file ? file->ReadRest() : std::nullopt;
        if (!now || *now != text) return true;
        file.reset();
        std::string aside = MoveToUnusedName(path);
        if (aside.empty()) return false;
        TraceEvent(Concat(path, " is damaged; it was moved to ", aside));
        {
            const std::lock_guard guard(damagedMutex);
            damaged.push_back({path, std::move(aside), damage});
        }
        // Should this fail, the hive starts empty, and the damaged one is still kept.
        auto staged = StagedFile::ForHostPath(path, OwnerOnly);
        if (staged && staged->Content().Write(HiveContent::Salvage(text).Format())) Verify(staged->Commit());
        return true;
    }

    std::string_view name_;
    std::mutex mutex_;
    std::shared_ptr<const HiveContent> content_;
    std::shared_ptr<const std::string> text_;  ///< The bytes of the file that `content_` was read from.
    Version version_;
    std::optional<File> pinned_;  ///< While it is open, no later file can be given its inode number.
    std::vector<Edit> heldBack_;  ///< In the order they were made.
};

HiveFile& FileOf(Hive hive) {
    static std::array files{HiveFile("machine.registry"), HiveFile("user.registry"), HiveFile("classes.registry")};
    return files.at(static_cast<std::size_t>(hive));
}

template <class Type>
std::optional<Type> FindValue(Hive hive, std::string_view path, std::string_view name) {
    const auto content = FileOf(hive).Read();
    const HiveContent::Key* key = content ? content->Find(path) : nullptr;
    if (!key) return std::nullopt;
    const auto found = key->values.find(name);
    const Type* value = found == key->values.end() ? nullptr : std::get_if<Type>(&found->second);
    return value ? std::optional(*value) : std::nullopt;
}

// Edits own what they change: they may wait for the end of `RegistryWrites`.
bool SetValue(Hive hive, std::string_view path, std::string_view name, const HiveContent::Value& value,
              bool hint = false) {
    return FileOf(hive).Change([path = std::string(path), name = std::string(name),
                                value](HiveContent& content) { content.Create(path).values[name] = value; },
                               hint);
}

}  // namespace

std::string HiveFilePath(Hive hive) {
    return FileOf(hive).HostPath();
}

std::vector<DamagedHive> DamagedHives() {
    const std::lock_guard guard(damagedMutex);
    return damaged;
}

RegKey::RegKey(Hive hive, std::string_view path) : hive_(hive) {
    for (const std::string_view name : Tokens(path, "\\")) path_.append(path_.empty() ? "" : "\\").append(name);
}

RegKey RegKey::SubKey(std::string_view name) const {
    return {hive_, Concat(path_, "\\", name)};
}

bool RegKey::Exists() const {
    const auto content = FileOf(hive_).Read();
    return content && content->Find(path_);
}

std::vector<std::string> RegKey::SubKeyNames() const {
    const auto content = FileOf(hive_).Read();
    return content ? content->SubKeyNames(path_) : std::vector<std::string>();
}

std::vector<std::string> RegKey::ValueNames() const {
    const auto content = FileOf(hive_).Read();
    std::vector<std::string> names;
    if (const HiveContent::Key* key = content ? content->Find(path_) : nullptr)
        for (const auto& [name, value] : key->values) names.push_back(name);
    return names;
}

std::optional<std::string> RegKey::FindString(std::string_view name) const {
    return FindValue<std::string>(hive_, path_, name);
}

std::optional<std::uint32_t> RegKey::FindDword(std::string_view name) const {
    return FindValue<std::uint32_t>(hive_, path_, name);
}

std::optional<std::string> RegKey::FindBinary(std::string_view name) const {
    auto binary = FindValue<HiveContent::Binary>(hive_, path_, name);
    return binary ? std::optional(std::move(binary->bytes)) : std::nullopt;
}

std::string RegKey::GetString(std::string_view name, std::string_view fallback) const {
    return FindString(name).value_or(std::string(fallback));
}

int RegKey::GetInt(std::string_view name, int fallback) const {
    const auto number = FindDword(name);
    return number ? static_cast<int>(*number) : fallback;
}

bool RegKey::GetBool(std::string_view name, bool fallback) const {
    return GetInt(name, fallback) != 0;
}

bool RegKey::SetString(std::string_view name, std::string_view text) const {
    return SetValue(hive_, path_, name, std::string(text));
}

bool RegKey::SetDword(std::string_view name, std::uint32_t number) const {
    return SetValue(hive_, path_, name, number);
}

bool RegKey::SetHint(std::string_view name, std::uint32_t number) const {
    return SetValue(hive_, path_, name, number, true);
}

bool RegKey::SetInt(std::string_view name, int number) const {
    return SetDword(name, static_cast<std::uint32_t>(number));
}

bool RegKey::SetBool(std::string_view name, bool on) const {
    return SetInt(name, on);
}

bool RegKey::SetBinary(std::string_view name, std::string_view bytes) const {
    return SetValue(hive_, path_, name, HiveContent::Binary{std::string(bytes)});
}

bool RegKey::DeleteValue(std::string_view name) const {
    return FileOf(hive_).Change([path = path_, name = std::string(name)](HiveContent& content) {
        if (content.Find(path)) content.Create(path).values.erase(name);
    });
}

bool RegKey::DeleteAllValues() const {
    return FileOf(hive_).Change([path = path_](HiveContent& content) {
        if (content.Find(path)) content.Create(path).values.clear();
    });
}

bool RegKey::Delete() const {
    return FileOf(hive_).Change([path = path_](HiveContent& content) { content.Remove(path); });
}

RegistryWrites::RegistryWrites() {
    ++HiveFile::heldWrites;
}

RegistryWrites::~RegistryWrites() {
    if (--HiveFile::heldWrites > 0) return;
    for (const Hive hive : {Hive::Machine, Hive::User, Hive::Classes}) {
        if (!FileOf(hive).WriteHeldBack()) TraceAssertion(Concat(FileOf(hive).HostPath(), " was not written"));
    }
}

RegKey ProductKey(Hive hive) {
    return {hive == Hive::User && host::IsWebServer() ? Hive::Machine : hive, ProductKeyPath};
}

}  // namespace orvane
