#include "platform/TempFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/Claim.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/FileSeam.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Posix.h"
#include "platform/Strings.h"

namespace orvane {

namespace {

constexpr std::string_view TempFolderName = "Temp";

/// A process number is used again, so the time at which the process started goes with it; and a folder may be shared
/// with other machines, so the machine and its run go with them: "~pid-start-machine-run~". A mark without the last
/// two, "~pid-start~", is of this machine's present run.
constexpr std::string_view OwnerMark = "~";

/// Eight hexadecimal digits that tell one value from others.
std::string Tag(std::string_view value) {
    std::uint32_t hash = 2166136261U;
    for (const char c : value) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    return fmt::format("{:08x}", hash);
}

const std::string& MachineTag() {
    static const std::string tag = Tag(host::MachineId());
    return tag;
}

const std::string& RunTag() {
    static const std::string tag = Tag(host::BootSession());
    return tag;
}

/// Whether a name that this process would have given a scratch folder names one of a process that has ended.
bool IsLeftBehind(std::string_view name, bool withMachine = false) {
    const std::size_t begin = name.find(OwnerMark);
    const std::size_t end = begin == name.npos ? name.npos : name.find(OwnerMark, begin + OwnerMark.size());
    if (end == name.npos) return false;
    const std::vector<std::string_view> owner =
        Split(name.substr(begin + OwnerMark.size(), end - begin - OwnerMark.size()), '-');
    constexpr std::size_t Short = 2, Full = 4;
    if ((owner.size() != Short && owner.size() != Full) || (withMachine && owner.size() != Full) ||
        !ParseNumber<unsigned>(owner[0]) || !ParseNumber<unsigned long long>(owner[1])) {
        return false;
    }
    // Another machine's processes cannot be seen from here; every process of an earlier run has ended.
    if (owner.size() == Full && owner[2] != MachineTag()) return false;
    if (owner.size() == Full && owner[3] != RunTag()) return true;
    return posix::ProcessStart(owner[0]) != owner[1];
}

/// The host paths below `folder` in which a running process works or which it holds open. A tool that a killed process
/// started may outlive it, and what it was handed is then its own.
std::set<std::string> InUseBelow(const std::string& folder) {
    namespace fs = std::filesystem;
    std::set<std::string> used;
    std::error_code ignored;
    const auto note = [&](const fs::path& link) {
        std::string target = fs::read_symlink(link, ignored).native();
        if (target.starts_with(folder)) used.insert(std::move(target));
    };
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", ignored)) {
        if (!ParseNumber<unsigned>(process.path().filename().native())) continue;
        note(process.path() / "cwd");
        for (const fs::directory_entry& held : fs::directory_iterator(process.path() / "fd", ignored)) {
            note(held.path());
        }
    }
    return used;
}

/// Whether `hostPath`, or anything below it, is in `used`.
bool IsUsed(const std::set<std::string>& used, const std::string& hostPath) {
    const auto next = used.lower_bound(hostPath);
    return next != used.end() && (*next == hostPath || next->starts_with(hostPath + "/"));
}

/// Whether a scratch made in `folder` goes to the temporary folder, where its name carries this process.
bool InTemp(std::string_view folder) {
    return folder.empty() || Concat(TrimRight(folder, "\\/"), "\\") == GetSystemTempFolder();
}

std::string Owned(std::string_view prefix, std::string_view folder) {
    return InTemp(folder) ? Concat(prefix, ProcessMark()) : std::string(prefix);
}

}  // namespace

std::string ProcessMark() {
    static std::mutex mutex;
    static pid_t marked = 0;
    static std::string mark;
    const std::lock_guard lock(mutex);
    if (const pid_t pid = ::getpid(); pid != marked) {
        const std::string number = std::to_string(pid);
        mark = Concat(OwnerMark, number, "-", posix::ProcessStart(number).value_or("0"), "-", MachineTag(), "-",
                      RunTag(), OwnerMark);
        marked = pid;
    }
    return mark;
}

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
    return Scratch(GetTempFileName(folder, Owned(prefix, folder), suffix));
}

bool IsScratchOfEndedProcess(std::string_view name) {
    return IsLeftBehind(name);
}

void RemoveScratchOfEndedProcesses() {
    const std::string temp = GetSystemTempFolder();
    std::optional<std::set<std::string>> used;
    for (const files::Entry& entry : files::Find(temp, "*")) {
        if (!IsLeftBehind(entry.name)) continue;
        const std::string path = temp + entry.name;
        const std::string hostPath = posix::ResolveMadeUpName(path).value_or("");
        if (!used) used = InUseBelow(posix::ResolveMadeUpName(temp).value_or(temp));
        // Like the owner would have, whether it is a file or a folder, and even when read-only.
        if (!hostPath.empty() && !IsUsed(*used, hostPath)) files::RemoveDirectory(path);
    }
}

void RemoveScratchOfEndedProcessesIn(std::string_view folder) {
    // A process that runs long looks again now and then; a child that a fork made is another process, which looks
    // afresh.
    constexpr std::time_t LookAgainAfterSeconds = 60;
    static std::mutex mutex;
    static std::map<std::string, std::time_t, std::less<>> looked;
    // The child's copies were the parent's, whose lock another thread may have held: both begin again, and the
    // parent's copy of the folders is not freed.
    static const bool forgetsInChildren = ::pthread_atfork(nullptr, nullptr, [] {
                                              new (&mutex) std::mutex;
                                              new (&looked) std::map<std::string, std::time_t, std::less<>>;
                                          }) == 0;
    {
        const std::lock_guard lock(mutex);
        if (!forgetsInChildren) looked.clear();
        const std::time_t now = Now();
        const auto [last, first] = looked.try_emplace(std::string(folder), now);
        if (!first && std::abs(now - last->second) < LookAgainAfterSeconds) return;
        last->second = now;
    }
    // Only names that Orvane makes up, which begin with a dot, and with the mark that tells the machine: a user's own
    // file with a tilde in its name stays whatever it holds. The names alone are listed, as a large folder's files
    // would each take a look of their own.
    const std::optional<std::string> hostFolder = posix::Resolve(folder);
    const std::optional<std::vector<std::string>> names = hostFolder ? posix::NamesIn(*hostFolder) : std::nullopt;
    constexpr std::string_view ClaimRecord = ".orvane=";
    for (const std::string& name : names.value_or(std::vector<std::string>())) {
        if (name.starts_with(ClaimRecord)) {
            Claim::RemoveIfEnded(Concat(*hostFolder, "/", std::string_view(name).substr(ClaimRecord.size())));
        } else if (name.starts_with(Claim::SelfRecordedPrefix)) {
            Claim::RemoveSelfRecordedIfEnded(Concat(*hostFolder, "/", name));
        } else if (name.starts_with('.') && IsLeftBehind(name, true)) {
            files::RemoveDirectory(Concat(TrimRight(folder, "\\"), "\\", name));
        }
    }
}

Scratch Scratch::NewFolder(std::string_view prefix, std::string_view folder) {
    std::string path = GetTempName(folder, Owned(prefix, folder), "");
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
