#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HiveContent.h"

namespace orvane {

/// The three trees of the registry. Each is one readable file in the Orvane home.
enum class Hive { Machine, User, Classes };

/// The product's key, in the machine hive and in the user hive.
inline constexpr std::string_view ProductKeyPath = "SOFTWARE\\Varnholt\\Orvane";

/// The name of a key's unnamed ("default") value.
inline constexpr std::string_view UnnamedValue;

/// Names one key of the registry. It holds nothing open: make one where it is needed, copy it freely.
///
/// Names of keys and values may hold any bytes and are compared without regard to case; "\" separates keys. A value is
/// a string, a DWORD or binary data, and reads as absent when it is asked for as another type.
///
/// A read sees every write that any thread or process finished before it, and costs one `stat` while nothing changes.
/// A write creates the key with its parents, and is all or nothing; writing what is already there touches no file.
/// Writers answer false when the hive cannot be written.
class RegKey {
public:
    RegKey(Hive hive, std::string_view path);

    /// The key `name` below this one; `name` may span several levels.
    RegKey SubKey(std::string_view name) const;
    const std::string& Path() const { return path_; }

    bool Exists() const;
    /// The keys directly below this one, and this key's values: sorted, and spelled as they were first written.
    std::vector<std::string> SubKeyNames() const;
    std::vector<std::string> ValueNames() const;

    std::optional<std::string> FindString(std::string_view name) const;
    std::optional<std::uint32_t> FindDword(std::string_view name) const;
    std::optional<std::string> FindBinary(std::string_view name) const;

    std::string GetString(std::string_view name, std::string_view fallback = {}) const;
    /// A DWORD taken as a signed number, so that -1 comes back as -1.
    int GetInt(std::string_view name, int fallback = 0) const;
    /// A DWORD taken as a switch: anything but 0 is on.
    bool GetBool(std::string_view name, bool fallback = false) const;

    bool SetString(std::string_view name, std::string_view text) const;
    bool SetDword(std::string_view name, std::uint32_t number) const;
    /// For a DWORD that only tells how an earlier run went, and whose loss costs nothing. Where the hive keeps its
    /// size, the value is written in its place without waiting for the disk: a kill cannot lose it, a power cut may.
    bool SetHint(std::string_view name, std::uint32_t number) const;
    bool SetInt(std::string_view name, int number) const;
    bool SetBool(std::string_view name, bool on) const;
    bool SetBinary(std::string_view name, std::string_view bytes) const;

    /// Deleting what is not there succeeds.
    bool DeleteValue(std::string_view name) const;
    /// Deletes every value of the key. The key and the keys below it stay.
    bool DeleteAllValues() const;
    /// Deletes the key with everything below it.
    bool Delete() const;

private:
    Hive hive_;
    std::string path_;
};

/// Holds back this process's writes to the registry for as long as it lives, and then makes them in one change of each
/// hive, so that many values set together wait for the disk once for each hive rather than once for each value. Until
/// then this process reads what it wrote, and others read what was there before; a write that fails at the end is
/// traced. Instances may nest: the outermost one writes.
class RegistryWrites {
public:
    RegistryWrites();
    ~RegistryWrites();
    RegistryWrites(const RegistryWrites&) = delete;
    RegistryWrites& operator=(const RegistryWrites&) = delete;
};

/// The host path of the file that holds a hive, which need not exist.
std::string HiveFilePath(Hive hive);

/// A hive file found damaged, which this process moved aside and never writes over. The hive was written anew with what
/// could still be read of it.
struct DamagedHive {
    std::string file;    ///< Host path of the hive.
    std::string keptAs;  ///< Host path of the damaged bytes, which nothing else takes.
    HiveContent::Damage damage;
};
/// Those that this process has found, in the order it found them.
std::vector<DamagedHive> DamagedHives();

/// The product's key: `ProductKey(Hive::User).GetBool("LastLockState", true)`.
/// The web server has no user hive; there `Hive::User` gives the machine's key.
RegKey ProductKey(Hive hive);

}  // namespace orvane
