#include "platform/TempFiles.h"

#include <array>
#include <cerrno>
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

#include <fcntl.h>
#include <fmt/format.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Claim.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/FileSeam.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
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

constexpr int Closed = -1;

/// A process that runs long looks at a folder again after this long.
constexpr std::time_t LookAgainAfterSeconds = 60;

/// Each process that may leave scratch in folders outside the temporary folder names them, before it makes any, in a
/// journal of its own in the Orvane home, "scratch/folders~pid-start-machine-run~", host paths ended by NUL, which it
/// deletes as it ends. So what a killed process left is found without listing every folder that anybody looks at.
constexpr std::string_view JournalPrefix = "folders";

std::string JournalFolder() {
    return Concat(host::Home(), "/scratch");
}

/// One journal in one Orvane home. The home is looked up anew at each use, so a process that moves to another home
/// begins a journal there, and keeps the one it has: it may still leave scratch in the folders that one names.
struct JournalFile {
    int descriptor = Closed;
    std::string path;
    std::set<std::string, std::less<>> noted;
};

struct Journal {
    std::mutex mutex;
    pid_t owner = 0;
    /// By the folder that holds them.
    std::map<std::string, JournalFile, std::less<>> files;

    Journal() = default;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    // A process that ends by returning has taken its scratch away. A forked child that ends without the destructors
    // of its statics leaves its journals, which the next process reads.
    ~Journal() {
        if (owner != ::getpid()) return;
        for (const auto& [folder, file] : files) {
            ::close(file.descriptor);
            ::unlink(file.path.c_str());
        }
    }
};

Journal& TheJournal() {
    static Journal journal;
    // A child that a fork made is another process, with journals of its own; the parent's lock may have been held, and
    // the parent's copy of the map is not freed.
    static const bool forgetsInChildren = ::pthread_atfork(nullptr, nullptr, [] {
                                              new (&journal.mutex) std::mutex;
                                              for (const auto& [folder, file] : journal.files) ::close(file.descriptor);
                                              new (&journal.files) std::map<std::string, JournalFile, std::less<>>;
                                              journal.owner = 0;
                                          }) == 0;
    static_cast<void>(forgetsInChildren);
    return journal;
}

/// Whether a name in a folder outside the temporary folder may be a scratch that a process left: only names that
/// Orvane makes up, which begin with a dot. A user's own file with a tilde in its name stays whatever it holds.
bool IsScratchName(std::string_view name) {
    return name.starts_with('.') && (name.starts_with(".orvane") || name.find(OwnerMark) != name.npos);
}

/// Removes `name` from `folder` (at `hostFolder` on the host) where an ended process of this machine left it.
void RemoveIfLeftBehind(std::string_view folder, const std::string& hostFolder, const std::string& name) {
    constexpr std::string_view ClaimRecord = ".orvane=";
    if (name.starts_with(ClaimRecord)) {
        Claim::RemoveIfEnded(Concat(hostFolder, "/", std::string_view(name).substr(ClaimRecord.size())));
    } else if (name.starts_with(Claim::SelfRecordedPrefix)) {
        Claim::RemoveSelfRecordedIfEnded(Concat(hostFolder, "/", name));
    } else if (name.starts_with('.') && IsLeftBehind(name, true)) {
        files::RemoveDirectory(Concat(TrimRight(folder, "\\"), "\\", name));
    }
}

/// Lists `folder` and removes what ended processes of this machine left there. The names alone are listed, as a
/// large folder's files would each take a look of their own.
void SweepFolder(std::string_view folder) {
    const std::optional<std::string> hostFolder = posix::Resolve(folder);
    const std::optional<std::vector<std::string>> names = hostFolder ? posix::NamesIn(*hostFolder) : std::nullopt;
    for (const std::string& name : names.value_or(std::vector<std::string>())) {
        if (IsScratchName(name)) RemoveIfLeftBehind(folder, *hostFolder, name);
    }
}

/// Sweeps the folders that the journals of ended processes name, and deletes the journals.
void SweepFoldersOfEndedProcesses() {
    const std::string journals = JournalFolder();
    for (const std::string& name : posix::NamesIn(journals).value_or(std::vector<std::string>())) {
        if (!name.starts_with(JournalPrefix) || !IsLeftBehind(name, true)) continue;
        const std::string path = Concat(journals, "/", name);
        std::string folders;
        if (const int descriptor = TEMP_FAILURE_RETRY(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
            descriptor != Closed) {
            std::array<char, 4096> buffer{};
            for (ssize_t got = 0; (got = TEMP_FAILURE_RETRY(::read(descriptor, buffer.data(), buffer.size()))) > 0;)
                folders.append(buffer.data(), static_cast<std::size_t>(got));
            ::close(descriptor);
        }
        for (const std::string_view folder : Split(folders, '\0')) {
            if (!folder.empty()) SweepFolder(FromHostPath(folder));
        }
        ::unlink(path.c_str());
    }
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

std::string GetScratchName(std::string_view folder, std::string_view prefix, std::string_view suffix) {
    return GetTempName(folder, Owned(prefix, folder), suffix);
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
    SweepFoldersOfEndedProcesses();
    const std::string temp = GetSystemTempFolder();
    std::optional<std::set<std::string>> used;
    for (const files::Entry& entry : files::Find(temp, "*")) {
        if (!IsLeftBehind(entry.name)) continue;
        const std::string path = temp + entry.name;
        const std::string hostPath = posix::ResolveMadeUpName(path).value_or("");
        if (!used) used = posix::InUseBelow(posix::ResolveMadeUpName(temp).value_or(temp));
        // Like the owner would have, whether it is a file or a folder, and even when read-only.
        if (!hostPath.empty() && !IsUsed(*used, hostPath)) files::RemoveDirectory(path);
    }
}

void RemoveScratchOfEndedProcessesIn(std::string_view folder) {
    // A process that runs long looks again now and then; a child that a fork made is another process, which looks
    // afresh.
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
    SweepFolder(folder);
}

void RemoveScratchOfEndedProcessesAmong(std::string_view folder, const std::vector<std::string>& names) {
    std::optional<std::string> hostFolder;
    for (const std::string& name : names) {
        if (!IsScratchName(name)) continue;
        if (!hostFolder) hostFolder = posix::Resolve(folder);
        if (!hostFolder) return;
        RemoveIfLeftBehind(folder, *hostFolder, name);
    }
}

void RemoveScratchOfEndedProcessesNowAndThen() {
    static std::mutex mutex;
    static std::time_t last = 0;
    {
        const std::lock_guard lock(mutex);
        const std::time_t now = Now();
        // The start of the process has just looked.
        if (last == 0) last = now;
        if (std::abs(now - last) < LookAgainAfterSeconds) return;
        last = now;
    }
    RemoveScratchOfEndedProcesses();
}

void NoteScratchIn(std::string_view hostFolder) {
    if (hostFolder.empty() || posix::IsTemporary(Concat(hostFolder, "/"))) return;
    const std::string folder = JournalFolder();
    Journal& journal = TheJournal();
    const std::lock_guard lock(journal.mutex);
    const auto known = journal.files.find(folder);
    if (known != journal.files.end() && known->second.noted.contains(hostFolder)) return;
    if (known == journal.files.end()) {
        std::string path = Concat(folder, "/", JournalPrefix, ProcessMark());
        const auto open = [&path] {
            return TEMP_FAILURE_RETRY(
                ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR));
        };
        int descriptor = open();
        // Made by the first such process.
        if (descriptor == Closed && errno == ENOENT) {
            ::mkdir(folder.c_str(), S_IRWXU);
            descriptor = open();
        }
        // Without a journal, what a killed process leaves here goes when a listing of the folder finds it.
        if (descriptor == Closed) return;
        journal.owner = ::getpid();
        journal.files.emplace(folder, JournalFile{.descriptor = descriptor, .path = std::move(path), .noted = {}});
    }
    JournalFile& file = journal.files.find(folder)->second;
    const std::string line = Concat(hostFolder, std::string_view("\0", 1));
    if (TEMP_FAILURE_RETRY(::write(file.descriptor, line.data(), line.size())) == static_cast<ssize_t>(line.size())) {
        file.noted.emplace(hostFolder);
    }
}

std::string MarkedScratchName(std::string_view folder, std::string_view prefix) {
    if (const std::optional<std::string> hostFolder = posix::Resolve(folder)) NoteScratchIn(*hostFolder);
    return GetTempName(folder, Concat(prefix, ProcessMark()), "");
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
