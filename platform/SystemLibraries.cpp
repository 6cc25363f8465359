#include "platform/SystemLibraries.h"

#include <array>
#include <memory>

#include <dlfcn.h>
#include <fmt/format.h>

#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr int PartBits = 16;

}  // namespace

std::string SysDllDescriptor::SystemFolder() {
    return host::WindowsFolder() + "\\System32";
}

std::optional<FileVersion> SysDllDescriptor::GetVersionInfo(std::string_view file) {
    constexpr std::string_view mark = "@(#)FileVersion ";
    const auto content = files::Read(file);
    const std::size_t position = content ? content->find(mark) : std::string::npos;
    if (position == std::string::npos) return std::nullopt;

    const std::string_view rest = std::string_view(*content).substr(position + mark.size());
    const auto numbers = Split(rest.substr(0, rest.find_first_not_of("0123456789.")), '.');
    std::array<std::uint32_t, 4> parts{};
    if (numbers.size() != parts.size()) return std::nullopt;
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i] = ParseNumber<std::uint16_t>(numbers[i]).value_or(0);
    return FileVersion{parts[0] << PartBits | parts[1], parts[2] << PartBits | parts[3]};
}

std::string SysDllDescriptor::GetPath(std::string_view folder) const {
    return Concat(folder, "\\", fileName);
}

std::string SysDllDescriptor::InfoVersion() const {
    const auto version = GetSysVersionInfo();
    if (!version) return fileName;
    const auto halves = [](std::uint32_t word) {
        return fmt::format("{}.{}", word >> PartBits, static_cast<std::uint16_t>(word));
    };
    return Concat(fileName, " ", halves(version->mostSignificant), ".", halves(version->leastSignificant));
}

SystemLibraries::Registration SystemLibraries::RegisterServer(std::string_view path) {
    const auto hostPath = ToHostPath(path);
    const std::unique_ptr<void, int (*)(void*)> library(hostPath ? dlopen(hostPath->c_str(), RTLD_NOW) : nullptr,
                                                        dlclose);
    if (!library) return Registration::NotLoaded;
    const auto entry = reinterpret_cast<int (*)()>(dlsym(library.get(), "DllRegisterServer"));
    return entry && entry() == 0 ? Registration::Done : Registration::Refused;
}

}  // namespace orvane
