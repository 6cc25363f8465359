/*
 * Translates between Windows paths and host paths. Spell finds the host folder of the drive or
 * share and appends the names as written; only when the result is missing does Respell look for
 * names spelled otherwise, so a path written exactly costs no search. FromHostPath goes the other
 * way and tries the home drive, then the mounted folder closest above the path, then Z:. Mounted
 * volumes come from a file in the Orvane home that is read again whenever it is needed, so a line
 * added by Mount takes effect without a restart.
 */
#include "platform/HostPath.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <vector>

#include <linux/magic.h>
#include <sys/vfs.h>

#include "platform/File.h"
#include "platform/Host.h"
#include "platform/Posix.h"
#include "platform/Strings.h"

namespace orvane {

namespace {

constexpr std::string_view Separators = "\\/";
constexpr std::string_view HomeDrive = "C:";
constexpr std::string_view HostDrive = "Z:";

constexpr bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

constexpr bool BeginsWithDrive(std::string_view path) {
    return path.size() >= 2 && IsLetter(path[0]) && path[1] == ':' && (path.size() == 2 || IsSeparator(path[2]));
}

using MountTable = std::map<std::string, std::string, LessNoCase>;

std::string MountTableFile() {
    return host::Home() + "/mounts";
}

MountTable ReadMountTable() {
    auto file = File::OpenHostPath(MountTableFile(), File::Mode::Read);
    const std::string text = file ? file->ReadRest().value_or("") : "";
    MountTable table;
    for (const std::string_view line : Lines(text)) {
        const std::size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string_view::npos) continue;
        // A later line for the same volume replaces an earlier one, which lets Mount change a
        // volume by appending.
        table[std::string(Trim(line.substr(0, equals)))] = Trim(line.substr(equals + 1));
    }
    return table;
}

std::string HomeDriveFolder() {
    return Concat(host::Home(), "/", posix::DriveCFolder);
}

std::optional<std::string> FolderOfVolume(const std::string& volume) {
    if (EqualsNoCase(volume, HostDrive)) return "";
    if (EqualsNoCase(volume, HomeDrive)) return HomeDriveFolder();

    const MountTable table = ReadMountTable();
    auto mount = table.find(volume);
    // A drive may stand for a share: with "F: = \\srv\data" and "\\srv\data = /mnt/data", F: is
    // /mnt/data. Only one such step is taken; a target that is still no host path gives nothing.
    if (mount != table.end() && mount->second.starts_with("\\\\")) mount = table.find(mount->second);
    if (mount == table.end() || !mount->second.starts_with('/')) return std::nullopt;
    return std::string(TrimRight(mount->second, "/"));
}

/// A host path in the caller's spelling.
struct Spelled {
    std::string path;
    std::size_t volumeLength;  ///< The part that comes from the mount table, which is exact.
};

/// The next name of a path, past the separators before it; empty at the end. Every file a command touches is spelled
/// here, so the names are taken one by one, with nothing allocated for them.
std::string_view NextPart(std::string_view& rest) {
    rest = TrimLeft(rest, Separators);
    const std::string_view part = rest.substr(0, rest.find_first_of(Separators));
    rest.remove_prefix(part.size());
    return part;
}

std::optional<Spelled> Spell(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    std::string_view rest = path;
    const std::string_view first = NextPart(rest);
    std::string_view afterVolume = rest;
    const std::string_view second = NextPart(afterVolume);

    // A second name means that the path has at least three characters, as in "a\b", so both
    // indexes are within it.
    const bool isShare = !second.empty() && IsSeparator(path[0]) && IsSeparator(path[1]);
    if (!isShare && !BeginsWithDrive(path)) return std::nullopt;
    auto folder = FolderOfVolume(isShare ? Concat("\\\\", first, "\\", second) : std::string(first));
    if (!folder) return std::nullopt;

    Spelled spelled{*folder, folder->size()};
    spelled.path.reserve(spelled.path.size() + path.size());
    if (isShare) rest = afterVolume;
    for (std::string_view part = NextPart(rest); !part.empty(); part = NextPart(rest)) {
        if (part == "..") {
            // ".." may not climb out of the volume: "C:\a\..\.." has no host path, whereas
            // "C:\a\.." is the drive's own folder.
            if (spelled.path.size() == spelled.volumeLength) return std::nullopt;
            spelled.path.resize(spelled.path.rfind('/'));
        } else if (part != ".") {
            spelled.path.append("/").append(part);
        }
    }
    // Only a volume that is the host's root leaves nothing. The length of 1 makes Respell return
    // "/" as it stands.
    if (spelled.path.empty()) return Spelled{"/", 1};
    return spelled;
}

bool IsMissing(const std::string& hostPath) {
    struct stat status {};
    // With lstat, a link whose target is gone still counts as present. Errors other than ENOENT,
    // such as a folder without access, do not count as missing either.
    return ::lstat(hostPath.c_str(), &status) != 0 && errno == ENOENT;
}

struct Respelled {
    std::string path;
    bool found;  ///< False when the path exists in no spelling.
};

/// Respells, from the last component that exists, a path that is missing as it stands. Below a folder that exists in
/// no spelling, the rest stays as written: nothing there is looked for.
Respelled Respell(const std::string& missing, std::size_t volumeLength) {
    if (missing.size() <= volumeLength) return {missing, true};
    const std::size_t slash = missing.rfind('/');
    const std::string_view name = std::string_view(missing).substr(slash + 1);
    std::string folder = missing.substr(0, slash);

    // A folder seen here as it stands is not looked at again by the lookup.
    struct stat status {};
    const bool seen = slash > volumeLength && ::lstat(folder.c_str(), &status) == 0;
    // Works upwards until a folder exists, then respells on the way back. For "/m/Docs/A.TXT" on
    // the volume "/m", with "/m/docs/a.txt" on the disk, the inner call turns the folder into
    // "/m/docs", "A.TXT" is not there as written, and the lookup below finds "a.txt".
    if (slash > volumeLength && !seen && errno == ENOENT) {
        Respelled parent = Respell(folder, volumeLength);
        if (!parent.found) return {Concat(parent.path, "/", name), false};
        folder = std::move(parent.path);
        if (std::string exact = Concat(folder, "/", name); !IsMissing(exact)) return {std::move(exact), true};
    }
    const auto other = seen && S_ISDIR(status.st_mode) ? posix::OtherSpelling(folder, status, name)
                                                       : posix::OtherSpelling(folder.empty() ? "/" : folder, name);
    return {Concat(folder, "/", other.value_or(std::string(name))), other.has_value()};
}

/// A link to a file keeps its own name: it may be the document.
std::string ResolveFolders(std::string_view hostPath) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(hostPath, error);
    // A folder is resolved whole, links included; for anything else only the folders above the
    // last name are.
    const std::filesystem::path resolved =
        std::filesystem::is_directory(path, error)
            ? std::filesystem::canonical(path, error)
            : std::filesystem::weakly_canonical(path.parent_path(), error) / path.filename();
    return std::string(TrimRight((error ? path : resolved).lexically_normal().native(), "/"));
}

bool IsAtOrBelow(std::string_view path, std::string_view folder) {
    // The check for a slash keeps "/mnt/data2" out of "/mnt/data".
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::optional<std::string> ToHostPath(std::string_view path) {
    auto spelled = Spell(path);
    if (!spelled) return std::nullopt;
    // A path found in no spelling is still returned, with the folders that do exist respelled,
    // which gives a new file its place.
    return IsMissing(spelled->path) ? Respell(spelled->path, spelled->volumeLength).path : std::move(spelled->path);
}

bool posix::Stat(std::string_view windowsPath, struct stat& status) {
    const auto spelled = Spell(windowsPath);
    if (!spelled) return Fail(ENODEV);
    if (Check(::stat(spelled->path.c_str(), &status))) return true;
    if (errno != ENOENT) return false;
    const Respelled respelled = Respell(spelled->path, spelled->volumeLength);
    return respelled.found ? Check(::stat(respelled.path.c_str(), &status)) : Fail(ENOENT);
}

std::string FromHostPath(std::string_view hostPath) {
    if (hostPath.empty()) return {};
    const std::string path = ResolveFolders(hostPath);
    // A backslash in a host name would read as a separator in a Windows path, so such a path has
    // no translation.
    if (Contains(path, "\\")) return {};

    std::string volume(HomeDrive);
    std::string folder = HomeDriveFolder();
    if (!IsAtOrBelow(path, folder)) {
        volume = HostDrive;
        folder.clear();
        for (const auto& [mounted, target] : ReadMountTable()) {
            const std::string candidate = target.starts_with('/') ? ResolveFolders(target) : "";
            // The longest folder wins: for "/mnt/data/x", a volume at "/mnt/data" is chosen over
            // one at "/mnt". Volumes that stand for a share have an empty candidate and drop out
            // here, as does a target of "/", which Z: already covers.
            if (candidate.size() <= folder.size() || !IsAtOrBelow(path, candidate)) continue;
            volume = mounted;
            folder = candidate;
        }
    }
    const std::string below = ReplaceAll(std::string_view(path).substr(folder.size()), "/", "\\");
    // The root of a drive needs its backslash, as in "Z:\"; a share is complete without one.
    return volume + (below.empty() && BeginsWithDrive(volume) ? "\\" : below);
}

std::string DisplayPath(std::string_view path) {
    if (!NamesVolume(path)) return std::string(path);
    return ToHostPath(path).value_or(std::string(path));
}

std::string TypedPath(std::string_view typed) {
    return NamesVolume(typed) ? std::string(typed) : FromHostPath(typed);
}

bool NamesVolume(std::string_view path) {
    // A bare "C:" does not count here, though Spell accepts it.
    return (BeginsWithDrive(path) && path.size() > 2) || path.starts_with("\\\\");
}

bool Mount(std::string_view volume, std::string_view target) {
    auto file = File::OpenHostPath(MountTableFile(), File::Mode::Append, S_IRUSR | S_IWUSR);
    return file && file->Write(Concat(volume, " = ", target, "\n"));
}

std::string GetDriveConnection(std::string_view drive) {
    // FolderOfVolume answers for these two before it reads the table, so a line for them there is
    // no connection.
    if (EqualsNoCase(drive, HomeDrive) || EqualsNoCase(drive, HostDrive)) return {};
    const MountTable table = ReadMountTable();
    const auto mount = table.find(drive);
    return mount != table.end() && mount->second.starts_with("\\\\") ? mount->second : "";
}

bool IsOnFatVolume(std::string_view path) {
    const auto hostPath = ToHostPath(path);
    struct statfs volume {};
    return hostPath && ::statfs(hostPath->c_str(), &volume) == 0 && volume.f_type == MSDOS_SUPER_MAGIC;
}

}  // namespace orvane
