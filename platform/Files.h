#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files and folders by their Windows paths, with Windows' rules: a read-only file can be neither written nor deleted,
// not even by root; a move never replaces; a copy keeps the time and the read-only attribute.
// Nothing here throws or shows a message. After a failure, `LastError` tells why.
namespace orvane::files {

enum class Error {
    None,
    NotFound,  ///< The file, or a folder on the way to it.
    BadPath,   ///< The path names no mounted volume or leaves it, or a name is too long.
    AccessDenied,
    AlreadyExists,
    NotEmpty,
    DiskFull,
    Other,
};

/// Why this thread's last failed call failed.
Error LastError();
/// The same in words, for a message.
std::string LastErrorText();

/// Whether a write waits for the disk. Content that can be made again from an archive need not: after a power cut it
/// may be old, cut short or absent, and whoever relies on it must find that out and make it again.
enum class Durability { Synced, Remakeable };

struct Info {
    std::time_t modified = 0;
    std::uint64_t size = 0;
    bool isFolder = false;
    bool readOnly = false;
    bool isLink = false;  ///< Set in listings only. The other fields describe what the link leads to.
    /// When the file itself last changed, in nanoseconds since 1970: any write, even one that keeps its length and
    /// puts its time back, a new name or new rights. No program can set it. 0 where it is not known.
    std::uint64_t changed = 0;
    /// `modified` to the nanosecond; 0 where it is not known.
    std::uint64_t modifiedExactly = 0;
};

/// Whether the file's time is the moment at which it last changed, as a write leaves it: nothing has given it a time
/// of its own since (a copy that keeps its time, `touch -d`), nor changed its name or rights.
constexpr bool BearsTimeOfLastChange(const Info& info) {
    return info.changed != 0 && info.modifiedExactly == info.changed;
}

/// What proves a file unchanged beside its time: its size, folded with the time at which the file itself last
/// changed, which every write moves, even one that keeps the length and puts the modification time back. Never all
/// bits set, which stands for none where it is stored.
constexpr std::uint64_t Stamp(const Info& info) {
    const std::uint64_t stamp = info.size ^ (info.changed * 0x9E3779B97F4A7C15U);
    return stamp == ~std::uint64_t{0} ? stamp ^ 1 : stamp;
}

std::optional<Info> Examine(std::string_view path);
bool Exists(std::string_view path);
/// For a name that Orvane makes up, of which no other spelling can exist: only its folder is looked up without regard
/// to case, so a large folder is not listed.
bool ExistsAsSpelled(std::string_view path);
/// The names in the folder of `path` that are its name with case folded and composed, in any spelling, its own
/// included where it is there, sorted; nothing when the folder cannot be read. Kept from a listing of the folder that
/// the kernel's notices keep up to date where it sees every change, so a folder is not listed again for each name.
std::optional<std::vector<std::string>> NamesAlike(std::string_view path);
bool IsFile(std::string_view path);
bool IsFolder(std::string_view path);
/// Whether `path` itself is a symbolic link, whatever it leads to.
bool IsLink(std::string_view path);
/// False for a missing file.
bool IsReadOnly(std::string_view path);
/// 0 for a missing file.
std::time_t ModifiedTime(std::string_view path);

bool SetReadOnly(std::string_view path, bool readOnly);
/// How a file was just before and just after a change of its mode, which moves its stamp but not its content.
struct ModeChange {
    Info before, after;
};
/// The same, and where the mode changed, `change` gets how; it is emptied otherwise.
bool SetReadOnly(std::string_view path, bool readOnly, std::optional<ModeChange>& change);
bool SetModifiedTime(std::string_view path, std::time_t time);
/// Sets the modification time to the clock's.
bool Touch(std::string_view path);

// Whole files. The text forms hold CR LF on disk and LF in memory.

std::optional<std::string> Read(std::string_view path);
std::optional<std::string> ReadText(std::string_view path);
/// Creates or truncates the file in place: for scratch files and others that hold nobody's only copy.
bool Write(std::string_view path, std::string_view content);
bool WriteText(std::string_view path, std::string_view text);
bool Append(std::string_view path, std::string_view content);
/// Creates or replaces the file, even a read-only one, in one step: after a failure or a crash it holds the old
/// content or the new. An existing file keeps its mode.
bool Replace(std::string_view path, std::string_view content);
/// Writes over the file in place, or creates it, without waiting for the disk: for content that can be made again and
/// that carries a checksum of itself. A reader meanwhile, and the file after a failure or a power cut, may find a mix
/// of old and new bytes, which the checksum tells. It is quicker than a replacement, as no file is made or deleted.
bool Overwrite(std::string_view path, std::string_view content);
/// Whether both files can be read and hold the same bytes.
bool SameContent(std::string_view a, std::string_view b);

enum class Existing {
    Keep,             ///< An existing target fails the call.
    Replace,          ///< An existing target is replaced unless it is read-only.
    ReplaceReadOnly,  ///< An existing target is replaced even if it is read-only.
};

/// Streams the file to its new place, where it appears whole or not at all.
bool Copy(std::string_view from, std::string_view to, Existing existing = Existing::Replace);
/// Copies to a name that the caller has made up and that nobody uses before the call returns, with the source's time.
/// The copy is made in place, and creating it claims the name; as with `ClaimFileName`, other spellings of the name
/// are not looked for. Fails with `AlreadyExists` when the name is taken; after any failure there is no file.
/// A copy that can be made again from elsewhere may be `Remakeable`; see `Durability`.
bool CopyToNew(std::string_view from, std::string_view to, Durability durability = Durability::Synced);
/// The same, and `digest` gets the `ContentDigest` of the bytes that the copy was given, as `DigestOfFile` of the copy
/// gives it, without reading the copy again.
bool CopyToNew(std::string_view from, std::string_view to, Durability durability, std::string& digest);
/// Renames a file or folder, also to another spelling of its name; a file may cross volumes. A failure leaves both
/// names as they were. What replaces an existing file is on disk before the old content is gone.
bool Move(std::string_view from, std::string_view to, Existing existing = Existing::Keep);
/// Fails on a read-only file.
bool Delete(std::string_view path);
/// Deletes even a read-only file.
bool ForceDelete(std::string_view path);
/// Deletes the file, even a read-only one, if `condition` holds for what is there now. A file that another process puts
/// in its place meanwhile stays. True when the file that met the condition is gone.
bool ForceDeleteIf(std::string_view path, const std::function<bool(const Info&)>& condition);
/// Moves a file to the desktop's trash, from where the user can restore it.
bool Recycle(std::string_view path);

// Folders.

struct Entry : Info {
    std::string name;
};

enum class Detail {
    All,
    Kind,  ///< Only `name`, `isFolder` and `isLink` count, which spares a look at each file.
};

/// The entries, without "." and "..", sorted without regard to case. Empty optional when the folder cannot be listed.
/// Left out are pipes, sockets and devices, and host names that hold a backslash and so have no Windows path; those
/// names are added to `withoutPath`, in the order met, when it is given.
std::optional<std::vector<Entry>> List(std::string_view folder, Detail detail = Detail::All,
                                       std::vector<std::string>* withoutPath = nullptr);
/// The entries whose names match a pattern with `*` and `?`; none when the folder cannot be listed.
std::vector<Entry> Find(std::string_view folder, std::string_view pattern);
/// Ignores case. "*.*" matches every name, with a dot or without.
bool MatchesPattern(std::string_view name, std::string_view pattern);

/// Creates the folder and its missing parents. True when it exists afterwards.
bool CreateDirectory(std::string_view folder);
/// True when the folder exists and this process may create files in it, on a volume mounted for writing. Nothing is
/// written to find out, so a full disk still passes.
bool CanCreateIn(std::string_view folder);
/// Removes an empty folder.
bool RemoveEmptyDirectory(std::string_view folder);
/// Removes a folder with all it holds, read-only files included, without following links. True when it is gone.
/// The root of a volume is refused.
bool RemoveDirectory(std::string_view folder);
/// The same, but the folder itself stays.
bool DirectoryCleanup(std::string_view folder);
/// Copies all that `from` holds into `to`, which is created. Stops at the first failure.
bool DirectoryCopy(std::string_view from, std::string_view to);

}  // namespace orvane::files
