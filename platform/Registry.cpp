#include "platform/Registry.h"

#include <array>
#include <cerrno>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include <sys/stat.h>

#include "platform/File.h"
#include "platform/HiveContent.h"
#include "platform/Host.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr unsigned OwnerOnly = 0600;

/// The file of one hive, and what this process last read from it.
class HiveFile {
public:
    explicit HiveFile(std::string_view name) : name_(name) {}

    /// Null when the file is there but cannot be read.
    std::shared_ptr<const HiveContent> Read() { return Read(HostPath()); }

    bool Change(const std::function<void(HiveContent&)>& edit) {
        const std::string path = HostPath();
        const auto seen = Read(path);
        if (seen && Edited(*seen, edit) == *seen) return true;

        // The hive itself is replaced by every write, so writers queue on a file that stays.
        auto writers = File::OpenHostPath(path + ".lock", File::Mode::Append, OwnerOnly);
        if (!writers || !writers->Lock(true)) return false;
        const auto current = Read(path);
        if (!current) return false;
        auto staged = StagedFile::ForHostPath(path, OwnerOnly);
        return staged && staged->Content().Write(Edited(*current, edit).Format()) && staged->Commit();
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

    std::string HostPath() const { return Concat(host::Home(), "/", name_); }

    std::shared_ptr<const HiveContent> Read(const std::string& path) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? std::make_shared<HiveContent>() : nullptr;

        const std::lock_guard guard(mutex_);
        if (content_ && VersionOf(status) == version_) return content_;

        auto file = File::OpenHostPath(path, File::Mode::Read);
        if (!file || ::fstat(file->Descriptor(), &status) != 0) return nullptr;
        const auto text = file->ReadRest();
        if (!text) return nullptr;
        content_ = std::make_shared<HiveContent>(HiveContent::Parse(*text));
        version_ = VersionOf(status);
        pinned_ = std::move(file);
        return content_;
    }

    std::string_view name_;
    std::mutex mutex_;
    std::shared_ptr<const HiveContent> content_;
    Version version_;
    std::optional<File> pinned_;  ///< While it is open, no later file can be given its inode number.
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

bool SetValue(Hive hive, std::string_view path, std::string_view name, const HiveContent::Value& value) {
    return FileOf(hive).Change([&](HiveContent& content) { content.Create(path).values[std::string(name)] = value; });
}

}  // namespace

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
    return FileOf(hive_).Change([&](HiveContent& content) {
        if (content.Find(path_)) content.Create(path_).values.erase(std::string(name));
    });
}

bool RegKey::DeleteAllValues() const {
    return FileOf(hive_).Change([&](HiveContent& content) {
        if (content.Find(path_)) content.Create(path_).values.clear();
    });
}

bool RegKey::Delete() const {
    return FileOf(hive_).Change([&](HiveContent& content) { content.Remove(path_); });
}

RegKey ProductKey(Hive hive) {
    return {hive == Hive::User && host::IsWebServer() ? Hive::Machine : hive, ProductKeyPath};
}

}  // namespace orvane
