/*
 * Lists, searches, creates, removes and copies folders. Removal works on host paths, with
 * `RemoveTree` and `RemoveContent` calling each other down the tree, and carries on past a failure
 * to remove as much as it can. `DirectoryCopy` recurses on the caller's form of path instead,
 * going through `List`, `CreateDirectory` and `Copy` at each level, and stops at the first
 * failure. Making and removing folders, and deleting the files in them, ask `MayChange` first.
 */
#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/FileSeam.h"
#include "platform/Files.h"
#include "platform/Posix.h"
#include "platform/Strings.h"

namespace orvane::files {

using posix::Check;
using posix::Fail;
using posix::Resolve;

namespace {

bool IsHostFolder(const std::string& hostPath) {
    struct stat status {};
    return ::stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Climbs to the nearest folder that exists, then creates the missing ones on the way back: with
// only `/a` there, `/a/b/c` makes `/a/b` and then `/a/b/c`. The second look after a failed `mkdir`
// accepts a folder that another process made in between.
bool MakeFolders(const std::string& folder) {
    if (IsHostFolder(folder)) return true;
    if (!MakeFolders(posix::ParentOf(folder)) || !MayChange(FileChange::MakeFolder, folder)) return false;
    return Check(::mkdir(folder.c_str(), ACCESSPERMS)) || IsHostFolder(folder);
}

bool RemoveEmptyFolder(const std::string& folder) {
    return MayChange(FileChange::RemoveFolder, folder) && Check(::rmdir(folder.c_str()));
}

bool RemoveContent(const std::string& folder);

// `lstat` keeps the removal inside the tree: a link to a folder is not a folder here, so the link
// is deleted and what it leads to stays. An entry that is already gone counts as removed.
bool RemoveTree(const std::string& hostPath) {
    struct stat status {};
    if (::lstat(hostPath.c_str(), &status) != 0) return errno == ENOENT || Fail(errno);
    if (S_ISDIR(status.st_mode)) return RemoveContent(hostPath) && RemoveEmptyFolder(hostPath);
    return MayChange(FileChange::Delete, hostPath) && Check(::unlink(hostPath.c_str()));
}

bool RemoveContent(const std::string& folder) {
    const auto names = posix::NamesIn(folder);
    if (!names) return false;
    bool removed = true;
    // `&=` does not short-circuit, so the remaining entries are still tried after one fails. With
    // `&&` and the call on its right, the first failure would spare the rest.
    for (const std::string& name : *names) removed &= RemoveTree(Concat(folder, "/", name));
    return removed;
}

/// A path joined from parts that turned out empty must not wipe a volume.
std::optional<std::string> ResolveBelowRoot(std::string_view folder) {
    // The parent must resolve too. For `C:\a` it is the root, which does; for `C:\` the added `..`
    // leaves the volume, and the folder is refused.
    return Resolve(Concat(folder, "\\..")) ? Resolve(folder) : std::nullopt;
}

/// False when an entry that is still there cannot be examined.
bool AddEntry(int folder, const dirent& found, Detail detail, std::vector<Entry>& entries,
              std::vector<std::string>* withoutPath) {
    if (Contains(found.d_name, "\\")) {
        if (withoutPath) withoutPath->emplace_back(found.d_name);
        return true;
    }
    // Only plain files and folders can be settled from `d_type`. Links, and entries whose type the
    // file system does not tell, need the look below.
    if (detail == Detail::Kind && (found.d_type == DT_REG || found.d_type == DT_DIR)) {
        entries.push_back({{.isFolder = found.d_type == DT_DIR}, found.d_name});
        return true;
    }

    struct stat status {};
    // `ENOENT` means that the entry vanished after it was read from the folder; it is skipped and
    // the listing goes on.
    if (!Check(::fstatat(folder, found.d_name, &status, AT_SYMLINK_NOFOLLOW))) return errno == ENOENT;
    const bool isLink = S_ISLNK(status.st_mode);
    // Replaces the link's own status with that of its target. The result is not checked, so a link
    // that leads nowhere does not fail the listing.
    if (isLink) ::fstatat(folder, found.d_name, &status, 0);
    if (posix::IsSpecial(status.st_mode)) return true;
    entries.push_back({posix::ToInfo(status), found.d_name});
    entries.back().isLink = isLink;
    return true;
}

}  // namespace

std::optional<std::vector<Entry>> List(std::string_view folder, Detail detail, std::vector<std::string>* withoutPath) {
    const auto hostFolder = Resolve(folder);
    std::vector<Entry> entries;
    const auto add = [&](int descriptor, const dirent& found) {
        return AddEntry(descriptor, found, detail, entries, withoutPath);
    };
    if (!hostFolder || !posix::ForEachIn(*hostFolder, add)) return std::nullopt;

    // Sorted by reference, which moves far less than the entries themselves.
    std::vector<Entry*> order(entries.size());
    // The pointers stay valid because `entries` is not resized after this.
    std::ranges::transform(entries, order.begin(), [](Entry& entry) { return &entry; });
    std::ranges::sort(order, LessNoCase(), [](const Entry* entry) -> std::string_view { return entry->name; });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (Entry* entry : order) sorted.push_back(std::move(*entry));
    return sorted;
}

std::vector<Entry> Find(std::string_view folder, std::string_view pattern) {
    std::vector<Entry> entries = List(folder).value_or(std::vector<Entry>());
    std::erase_if(entries, [&](const Entry& entry) { return !MatchesPattern(entry.name, pattern); });
    return entries;
}

// `afterStar` is the place just behind the latest star, so 0 means that none has been met. For
// `abab` against `*ab`, the star first takes nothing and `ab` matches, but the name goes on; the
// star then takes `a`, then `ab`, and the last two letters match.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") return true;
    // On a mismatch the latest star takes one more character; earlier stars never need to.
    std::size_t inName = 0, inPattern = 0, afterStar = 0, starTakesUpTo = 0;
    while (inName < name.size()) {
        const char wanted = inPattern < pattern.size() ? pattern[inPattern] : '\0';
        if (wanted == '*') {
            afterStar = ++inPattern;
            starTakesUpTo = inName;
        } else if (wanted == '?' || (wanted != '\0' && ToLower(wanted) == ToLower(name[inName]))) {
            ++inPattern;
            ++inName;
        } else if (afterStar != 0) {
            inPattern = afterStar;
            inName = ++starTakesUpTo;
        } else {
            return false;
        }
    }
    // The name is used up, so whatever is left of the pattern must match nothing, which only stars
    // can do.
    return TrimLeft(pattern.substr(inPattern), "*").empty();
}

bool CreateDirectory(std::string_view folder) {
    const auto hostFolder = Resolve(folder);
    return hostFolder && MakeFolders(*hostFolder);
}

bool CanCreateIn(std::string_view folder) {
    const auto hostFolder = Resolve(folder);
    // Making a file takes both write and search permission on the folder. `AT_EACCESS` asks for
    // the effective user, whose rights count when the file is created.
    return hostFolder && IsHostFolder(*hostFolder) &&
           Check(::faccessat(AT_FDCWD, hostFolder->c_str(), W_OK | X_OK, AT_EACCESS));
}

bool RemoveEmptyDirectory(std::string_view folder) {
    const auto hostFolder = ResolveBelowRoot(folder);
    return hostFolder && RemoveEmptyFolder(*hostFolder);
}

bool RemoveDirectory(std::string_view folder) {
    const auto hostFolder = ResolveBelowRoot(folder);
    return hostFolder && RemoveTree(*hostFolder);
}

bool DirectoryCleanup(std::string_view folder) {
    const auto hostFolder = ResolveBelowRoot(folder);
    return hostFolder && RemoveContent(*hostFolder);
}

bool DirectoryCopy(std::string_view from, std::string_view to) {
    const auto source = Resolve(from);
    const auto target = Resolve(to);
    if (!source || !target) return false;
    // Refuses a target that is the source or lies within it. The added slashes compare whole
    // names: `/a/bc/` does not start with `/a/b/`, while `/a/b/c/` does.
    if ((*target + '/').starts_with(*source + '/')) return Fail(EINVAL);

    const auto entries = List(from);
    // The source is listed before the target is created, so an unreadable source leaves no empty
    // folder behind. What `List` leaves out, such as pipes, is not copied and does not fail the
    // call.
    return entries && CreateDirectory(to) && std::ranges::all_of(*entries, [&](const Entry& entry) {
               const std::string inFrom = Concat(from, "\\", entry.name);
               const std::string inTo = Concat(to, "\\", entry.name);
               // `Copy` carries over the read-only attribute, so a second copy onto the same
               // target would fail on such files under plain `Replace`. A link to a folder has
               // `isFolder` set and is copied as a real folder.
               return entry.isFolder ? DirectoryCopy(inFrom, inTo) : Copy(inFrom, inTo, Existing::ReplaceReadOnly);
           });
}

}  // namespace orvane::files
