#include "platform/TempFiles.h"

#include <utility>

#include "platform/File.h"
#include "platform/FileSeam.h"
#include "platform/Host.h"
#include "platform/Posix.h"
#include "platform/Strings.h"

namespace orvane {

namespace {

constexpr std::string_view TempFolderName = "Temp";

}  // namespace

bool posix::IsTemporary(std::string_view path) {
    return path.starts_with(Concat(host::Home(), "/", DriveCFolder, "/", TempFolderName, "/"));
}

std::string GetSystemTempFolder() {
    std::string folder = Concat("C:\\", TempFolderName, "\\");
    files::CreateDirectory(folder);
    return folder;
}

std::string GetTempName(std::string_view folder, std::string_view prefix, std::string_view suffix) {
    const std::string parent = folder.empty() ? GetSystemTempFolder() : Concat(TrimRight(folder, "\\/"), "\\");
    return Concat(parent, prefix, posix::RandomName(), suffix);
}

std::string GetTempFileName(std::string_view folder, std::string_view prefix, std::string_view suffix) {
    std::string path = GetTempName(folder, prefix, suffix);
    return ClaimFileName(path) ? path : "";
}

bool ClaimFileName(std::string_view path) {
    auto hostPath = posix::ResolveMadeUpName(path);
    return hostPath && File::OpenHostPath(std::move(*hostPath), File::Mode::CreateNew);
}

Scratch Scratch::NewFile(std::string_view prefix, std::string_view suffix, std::string_view folder) {
    return Scratch(GetTempFileName(folder, prefix, suffix));
}

Scratch Scratch::NewFolder(std::string_view prefix, std::string_view folder) {
    std::string path = GetTempName(folder, prefix, "");
    const auto hostPath = posix::ResolveMadeUpName(path);
    const bool made =
        hostPath && MayChange(FileChange::MakeFolder, *hostPath) && posix::Check(::mkdir(hostPath->c_str(), S_IRWXU));
    return made ? Scratch(std::move(path)) : Scratch();
}

Scratch& Scratch::operator=(Scratch&& other) noexcept {
    const Scratch dropped(std::exchange(path_, other.Release()));
    return *this;
}

Scratch::~Scratch() {
    if (!path_.empty()) files::RemoveDirectory(path_);
}

std::string Scratch::operator/(std::string_view name) const {
    return path_.empty() ? "" : Concat(path_, "\\", name);
}

std::string Scratch::Release() {
    return std::exchange(path_, {});
}

}  // namespace orvane
