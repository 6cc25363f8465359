/*
 * Maps failures of system calls to `files::Error` and gives the file sources their helpers for
 * paths, folders, permissions and `/proc`. Where a failure is recorded, `posix::Fail` keeps its
 * code for the calling thread, and `files::LastError` and `files::LastErrorText` read it later. A
 * success does not clear it, so it means something only right after a call that reported failure.
 */
#include "platform/Posix.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <dirent.h>
#include <sys/random.h>

#include "platform/File.h"
#include "platform/FileSeam.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Seam.h"
#include "platform/Strings.h"

namespace orvane {

namespace {

// Kept apart from `errno`, which closing a file or folder on the way out may overwrite.
thread_local int lastErrno = 0;

/// Calling `umask` would change it, for a moment, for every thread.
mode_t ReadUmask() {
    constexpr std::string_view Label = "Umask:";
    auto file = File::OpenHostPath("/proc/self/status", File::Mode::Read);
    const std::string status = file ? file->ReadRest().value_or("") : "";
    for (const std::string_view line : Lines(status)) {
        if (line.starts_with(Label)) return ParseNumber<mode_t>(Trim(line.substr(Label.size())), 8).value_or(0);
    }
    // Without the line, a mask of 022 is assumed: no writing for group and others.
    return S_IWGRP | S_IWOTH;
}

}  // namespace

files::Error files::LastError() {
    switch (lastErrno) {
    case 0: return Error::None;
    case ENOENT:
    case ENOTDIR: return Error::NotFound;
    // `Resolve` records this for a path that has no host path.
    case ENODEV:
    case ENAMETOOLONG: return Error::BadPath;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return Error::AccessDenied;
    case EEXIST: return Error::AlreadyExists;
    case ENOTEMPTY: return Error::NotEmpty;
    case ENOSPC:
    case EDQUOT: return Error::DiskFull;
    default: return Error::Other;
    }
}

namespace {

/// The `n`th field of a process's stat line, counted from 1, where it is past the program's name (the second field,
/// which may hold spaces).
std::optional<std::string> StatField(std::string_view pid, std::size_t n) {
    auto file = File::OpenHostPath(Concat("/proc/", pid, "/stat"), File::Mode::Read);
    const std::string stat = file ? file->ReadRest().value_or("") : "";
    // The last ")" ends the name, which may hold ")" itself.
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos) return std::nullopt;
    // The fields after the name begin with the third.
    const std::vector<std::string_view> fields = Tokens(std::string_view(stat).substr(name + 1), " ");
    // `n` must be at least 3: field 22 is at index 19, and a lower `n` would wrap around.
    if (fields.size() <= n - 3) return std::nullopt;
    return std::string(fields[n - 3]);
}

}  // namespace

std::optional<std::string> posix::ProcessStart(std::string_view pid) {
    constexpr std::size_t StartField = 22;
    return StatField(pid, StartField);
}

std::set<std::string> posix::InUseBelow(const std::string& path) {
    namespace fs = std::filesystem;
    std::set<std::string> used;
    std::error_code ignored;
    const auto note = [&](const fs::path& link) {
        // A link that cannot be read, as when its process has just ended, gives an empty target,
        // which matches no path but an empty one.
        std::string target = fs::read_symlink(link, ignored).native();
        if (target.starts_with(path)) used.insert(std::move(target));
    };
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", ignored)) {
        // `/proc` also holds entries that are not processes; a process's folder is named by its
        // number.
        if (!ParseNumber<unsigned>(process.path().filename().native())) continue;
        note(process.path() / "cwd");
        for (const fs::directory_entry& held : fs::directory_iterator(process.path() / "fd", ignored)) {
            note(held.path());
        }
    }
    return used;
}

bool IsStopped(long process) {
    constexpr std::size_t StateField = 3;
    // "T" stopped by a signal, "t" by a debugger.
    const std::optional<std::string> state = StatField(std::to_string(process), StateField);
    return state == "T" || state == "t";
}

std::string files::LastErrorText() {
    if (lastErrno == ENODEV) return "The path is on no known drive or share";
    std::array<char, 128> buffer{};
    return ::strerror_r(lastErrno, buffer.data(), buffer.size());
}

bool MayChange(FileChange change, std::string_view hostPath) {
    // A refusal by the seam is recorded as a full disk, so `files::LastError` answers
    // `Error::DiskFull`.
    return Installed<FileSeam>().Allow(change, hostPath) || posix::Fail(ENOSPC);
}

namespace posix {

bool Fail(int error) {
    errno = lastErrno = error;
    return false;
}

bool Check(long result) {
    return result >= 0 || Fail(errno);
}

std::optional<std::string> Resolve(std::string_view windowsPath) {
    auto hostPath = ToHostPath(windowsPath);
    if (!hostPath) Fail(ENODEV);
    return hostPath;
}

std::optional<std::string> ResolveMadeUpName(std::string_view windowsPath) {
    // Without a separator `find_last_of` gives `npos`, and adding 1 wraps to 0: the whole path is
    // then the name.
    const std::size_t name = windowsPath.find_last_of("\\/") + 1;
    auto folder = Resolve(windowsPath.substr(0, name));
    if (folder) folder->append("/").append(windowsPath.substr(name));
    return folder;
}

mode_t WithReadOnly(mode_t mode, bool readOnly) {
    constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
    mode &= ALLPERMS;
    if (readOnly) return mode & ~WriteBits;
    // A mode with a write bit already set is not read-only, and its permissions are not widened.
    if (!IsReadOnly(mode)) return mode;

    static const mode_t umask = ReadUmask();
    // Read bits moved down one place become write bits: 0444 gives 0222, which a umask of 022 cuts
    // to 0200, so the file ends as 0644.
    const mode_t whoMayRead = mode >> 1 & WriteBits;
    return mode | S_IWUSR | (whoMayRead & ~umask);
}

bool ForEachIn(const std::string& folder, const std::function<bool(int, const dirent&)>& visit) {
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(folder.c_str()), ::closedir);
    if (!stream) return Fail(errno);
    for (;;) {
        // `readdir` answers null both at the end and on failure, and only a changed `errno` tells
        // them apart.
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (!entry) return errno == 0 || Fail(errno);
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !visit(::dirfd(stream.get()), *entry)) return false;
    }
}

std::optional<std::vector<std::string>> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    const auto add = [&](int, const dirent& entry) {
        names.emplace_back(entry.d_name);
        return true;
    };
    return ForEachIn(folder, add) ? std::optional(std::move(names)) : std::nullopt;
}

std::string ParentOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    // "/a/b" gives "/a"; "/a" keeps its slash and gives "/".
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string RandomName() {
    constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyz234567";
    std::string name(10, '\0');
    Check(::getrandom(name.data(), name.size(), 0));
    // The 32 characters divide the 256 values of a byte evenly, so none is likelier than another.
    for (char& c : name) c = Alphabet[static_cast<unsigned char>(c) % Alphabet.size()];
    return name;
}

}  // namespace posix
}  // namespace orvane
