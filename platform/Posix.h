#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/Files.h"

// What the sources of `platform/` share below its interface. Paths are host paths, unless said otherwise.
namespace orvane::posix {

inline constexpr std::string_view DriveCFolder = "drive_c";

/// Records an `errno` value for `files::LastError`. Returns false, so that a failing path is one statement.
bool Fail(int error);
/// Records `errno` when a system call answered less than 0.
bool Check(long result);

/// `ToHostPath`, recording a failure.
std::optional<std::string> Resolve(std::string_view windowsPath);
/// `Resolve` for a new file whose name the caller has made up, such as a random or time-stamped one. No other spelling
/// of such a name can exist, so only its folder is looked up without regard to case: a large folder is not listed.
std::optional<std::string> ResolveMadeUpName(std::string_view windowsPath);

/// `stat` of a Windows path, in one system call when it is spelled as on disk.
bool Stat(std::string_view windowsPath, struct stat& status);

constexpr bool IsReadOnly(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}
/// A pipe, socket or device. Windows has no such files, and putting a plain one in its place would break its users.
constexpr bool IsSpecial(mode_t mode) {
    return !S_ISREG(mode) && !S_ISDIR(mode) && !S_ISLNK(mode);
}
constexpr std::uint64_t TimeInNanoseconds(const struct timespec& time) {
    return static_cast<std::uint64_t>(time.tv_sec) * 1'000'000'000U + static_cast<std::uint64_t>(time.tv_nsec);
}
constexpr files::Info ToInfo(const struct stat& status) {
    return {status.st_mtime,
            static_cast<std::uint64_t>(status.st_size),
            S_ISDIR(status.st_mode),
            IsReadOnly(status.st_mode),
            false,
            TimeInNanoseconds(status.st_ctim),
            TimeInNanoseconds(status.st_mtim)};
}
/// Clears every write bit, or sets those that a new file would have.
mode_t WithReadOnly(mode_t mode, bool readOnly);

/// Visits a folder's entries, without "." and "..", in no order; `visit` also gets the folder's descriptor.
/// False when the folder cannot be read or `visit` answers false.
bool ForEachIn(const std::string& folder, const std::function<bool(int, const dirent&)>& visit);
std::optional<std::vector<std::string>> NamesIn(const std::string& folder);

/// Whether a file or folder last changed before the present tick of its file system's clock: a change within that tick
/// can leave its times as they were.
bool HasSettled(const struct stat& status);
/// Whether every change to a file system of this type passes through this machine's kernel, which then reports it.
bool KernelSeesEveryChange(long fileSystemType);

/// How `folder` spells `name`, which it does not hold in this spelling; empty when it holds it in none.
std::optional<std::string> OtherSpelling(const std::string& folder, std::string_view name);
/// The same, given the folder's `stat`.
std::optional<std::string> OtherSpelling(const std::string& folder, const struct stat& status, std::string_view name);

/// Every name in `folder` that is `name` with case folded and composed, in any spelling, `name` itself included where
/// it is there, sorted. From the same index, so that a folder is not listed again for each name.
std::optional<std::vector<std::string>> Spellings(const std::string& folder, std::string_view name);

std::string ParentOf(std::string_view path);

/// Lower-case letters and digits that nobody can guess, enough of them never to repeat.
std::string RandomName();

/// When a running process started, in the kernel's ticks since boot: with its number, it tells the process from any
/// that had the number before. Nothing for a process that does not run.
std::optional<std::string> ProcessStart(std::string_view pid);

/// The paths at or below `path` in which a running process of this machine works or which it holds open. A tool that a
/// killed process started may outlive it, and what it was handed is then its own.
std::set<std::string> InUseBelow(const std::string& path);

/// Whether the path lies in the temporary folder, whose content need not survive a crash.
bool IsTemporary(std::string_view path);

}  // namespace orvane::posix
