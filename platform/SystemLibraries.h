#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// The version a.b.c.d of a file: a and b in one word, c and d in the other.
struct FileVersion {
    std::uint32_t mostSignificant = 0;
    std::uint32_t leastSignificant = 0;

    auto operator<=>(const FileVersion&) const = default;
};

/// A library that the product shares with other programs, in the system folder.
struct SysDllDescriptor {
    std::string fileName;
    FileVersion required;           ///< All zero when any version will do.
    bool installedLocally = false;  ///< The system's copy could not be replaced, so the product has its own.
    bool alwaysCopy = false;

    /// `C:\Windows\System32`
    static std::string SystemFolder();
    /// From the mark "@(#)FileVersion a.b.c.d" inside the file; empty without one.
    static std::optional<FileVersion> GetVersionInfo(std::string_view file);

    std::string GetPath(std::string_view folder) const;
    std::string GetDestination() const { return GetPath(SystemFolder()); }
    std::optional<FileVersion> GetSysVersionInfo() const { return GetVersionInfo(GetDestination()); }
    /// The name and the version that the system has, for a trace.
    std::string InfoVersion() const;
};

/// What the set-up program has to install. It installs its own (see Seam.h); the library itself ships none.
class SystemLibraries {
public:
    enum class Registration { Done, NotLoaded, Refused };

    virtual ~SystemLibraries() = default;
    virtual std::vector<SysDllDescriptor> Shipped() { return {}; }
    /// Loads a library and calls its "DllRegisterServer", which answers 0 for success.
    virtual Registration RegisterServer(std::string_view path);
};

}  // namespace orvane
