#include "platform/TempFiles.h"

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/File.h"
#include "platform/FileSeam.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Posix.h"
#include "platform/Strings.h"

namespace orvane {

namespace {

constexpr std::string_view TempFolderName = "Temp";

/// A process number is used again, so the time at which the process started goes with it: "~pid-start~".
constexpr std::string_view OwnerMark = "~";

/// When a running process started, in the kernel's ticks since boot; nothing for a process that does not run.
std::optional<std::string> StartOf(std::string_view pid) {
    auto file = File::OpenHostPath(Concat("/proc/", pid, "/stat"), File::Mode::Read);
    const std::string stat = file ? file->ReadRest().value_or("") : "";
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos) return std::nullopt;
    // The fields after the name begin with the third; the start time is the twenty-second.
    constexpr std::size_t StartField = 22 - 3;
    const std::vector<std::string_view> fields = Tokens(std::string_view(stat).substr(name + 1), " ");
    if (fields.size() <= StartField) return std::nullopt;
    return std::string(fields[StartField]);
}

/// The mark of this process. A child that a fork made is another process.
std::string ThisProcess() {
    static std::mutex mutex;
    static pid_t marked = 0;
    static std::string mark;
    const std::lock_guard lock(mutex);
    if (const pid_t pid = ::getpid(); pid != marked) {
        const std::string number = std::to_string(pid);
        mark = Concat(OwnerMark, number, "-", StartOf(number).value_or("0"), OwnerMark);
        marked = pid;
    }
    return mark;
}

/// Whether a name that this process would have given a scratch folder names one of a process that has ended.
bool IsLeftBehind(std::string_view name) {
    const std::size_t begin = name.find(OwnerMark);
    const std::size_t end = begin == name.npos ? name.npos : name.find(OwnerMark, begin + OwnerMark.size());
    if (end == name.npos) return false;
    const std::vector<std::string_view> owner =
        Split(name.substr(begin + OwnerMark.size(), end - begin - OwnerMark.size()), '-');
    if (owner.size() != 2 || !ParseNumber<unsigned>(owner[0]) || !ParseNumber<unsigned long long>(owner[1])) {
        return false;
    }
    return StartOf(owner[0]) != owner[1];
}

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

void RemoveScratchOfEndedProcesses() {
    const std::string temp = GetSystemTempFolder();
    for (const files::Entry& entry : files::Find(temp, "*")) {
        if (entry.isFolder && IsLeftBehind(entry.name)) files::RemoveDirectory(temp + entry.name);
    }
}

Scratch Scratch::NewFolder(std::string_view prefix, std::string_view folder) {
    const bool inTemp = folder.empty() || Concat(TrimRight(folder, "\\/"), "\\") == GetSystemTempFolder();
    std::string path = GetTempName(folder, inTemp ? Concat(prefix, ThisProcess()) : prefix, "");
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
