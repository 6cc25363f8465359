/*
 * Splits, joins, compares and walks Windows paths as plain text, then builds a few file operations
 * on those text functions. SplitAtLastChar serves the two extension functions, while SplitPathView
 * does the work for the folder and name getters. RelativePath and FollowRelativePath are a pair:
 * the first expresses a target as steps from a folder, the second replays such steps. No state is
 * kept between calls.
 */
#include "orvcore/util/PathUtils.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/Zip.h"

namespace orvane {

namespace {

constexpr bool IsSlash(char c) {
    return c == '\\' || c == '/';
}

std::string WithSingleBackslashes(std::string_view path) {
    return ReplaceAll(ToBackslashes(path), "\\\\", "\\");
}

}  // namespace

HeadAndTail SplitAtLastChar(std::string_view text, char separator, char stop) {
    const std::size_t at = text.rfind(separator);
    // The search for `stop` begins at the separator found, so only a later one counts. With '.'
    // and '\', the text "a.b\c" stays whole, because its last dot belongs to a folder.
    if (at == std::string_view::npos || (stop != '\0' && text.find(stop, at) != std::string_view::npos)) {
        return {std::string(text), {}};
    }
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

FolderAndNameView SplitPathView(std::string_view path) {
    // Asked for each file's paths, and memrchr looks at many bytes at once.
    const void* const slash = path.empty() ? nullptr : memrchr(path.data(), '\\', path.size());
    if (slash == nullptr) return {{}, path};
    const auto at = static_cast<std::size_t>(static_cast<const char*>(slash) - path.data());
    // For "C:\dir\" the backslash is at 6 and the size is 7, so the text before it becomes the
    // name, unsplit.
    if (at + 1 == path.size()) return {{}, path.substr(0, at)};
    return {path.substr(0, at), path.substr(at + 1)};
}

FolderAndName SplitPath(std::string_view path) {
    const auto [folder, name] = SplitPathView(path);
    return {std::string(folder), std::string(name)};
}

std::string GetFolderOfPath(std::string_view path) {
    return std::string(SplitPathView(path).folder);
}

std::string GetNameOfPath(std::string_view path) {
    return std::string(SplitPathView(path).name);
}

std::string GetFileExtension(std::string_view path) {
    return SplitAtLastChar(path, '.', '\\').tail;
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
    return Concat(SplitAtLastChar(path, '.', '\\').head, ".", extension);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    // Without this return a lone name would gain a leading backslash, and a lone folder a final
    // one.
    if (folder.empty() || name.empty()) return Concat(folder, name);
    const auto isSlash = [](char c) { return c == '\\' || c == '/'; };
    while (!folder.empty() && isSlash(folder.back())) folder.remove_suffix(1);
    while (!name.empty() && isSlash(name.front())) name.remove_prefix(1);
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append(1, '\\').append(name);
    return path;
}

std::string ToBackslashes(std::string_view path) {
    return ReplaceAll(path, "/", "\\");
}

std::string ToSlashes(std::string_view path) {
    return ReplaceAll(path, "\\", "/");
}

bool IsSamePath(std::string_view a, std::string_view b) {
    // The doubled backslash that opens a UNC path is folded too, on both sides alike, so the
    // folded text serves for comparison only.
    return EqualsNoCase(WithSingleBackslashes(a), WithSingleBackslashes(b));
}

bool PathStartsWith(std::string_view path, std::string_view prefix, char stop) {
    if (!StartsWithNoCase(path, prefix)) return false;
    // The whole path matched; returning here also keeps the index below inside the text.
    if (path.size() == prefix.size()) return true;
    const char next = path[prefix.size()];
    // The boundary keeps "C:\dir2" out of "C:\dir", since the next character is '2'. A prefix that
    // ends in a slash brings its own boundary, so anything may follow it.
    return IsSlash(next) || next == stop || (!prefix.empty() && IsSlash(prefix.back()));
}

std::string RelativePath(std::string_view folder, std::string_view path) {
    if (!EqualsNoCase(GetPathRoot(folder), GetPathRoot(path))) return {};
    const std::vector<std::string_view> from = Tokens(folder, "\\/");
    const std::vector<std::string_view> to = Tokens(path, "\\/");
    // The last component of `path` is never counted as shared, so the result still names something
    // when both arguments are equal. From C:\a\b to C:\a\c\d.txt two components are shared, one
    // ".." climbs out of b, and the result is "../c/d.txt".
    std::size_t shared = 0;
    while (shared < from.size() && shared + 1 < to.size() && EqualsNoCase(from[shared], to[shared])) ++shared;
    std::vector<std::string> parts(from.size() - shared, "..");
    parts.insert(parts.end(), to.begin() + static_cast<std::ptrdiff_t>(shared), to.end());
    return Join(parts, "/");
}

std::string FollowRelativePath(std::string_view folder, std::string_view relative) {
    const bool share = folder.starts_with("\\\\");
    std::vector<std::string> parts;
    for (const std::string_view part : Tokens(folder, "\\/")) parts.emplace_back(part);
    // Components that ".." must not remove: the drive, or the server and the share.
    const std::size_t root = share ? 2 : 1;
    if (parts.size() < root) return {};
    for (const std::string_view part : Tokens(relative, "\\/")) {
        if (part == ".") continue;
        if (part != "..") {
            parts.emplace_back(part);
        } else if (parts.size() > root) {
            parts.pop_back();
        } else {
            // A climb above the root ends the walk at once, even if later parts would lead down
            // again.
            return {};
        }
    }
    return Concat(share ? "\\\\" : "", Join(parts, "\\"));
}

bool HasParentComponent(std::string_view path) {
    return std::ranges::count(Tokens(path, "\\/"), "..") != 0;
}

bool StaysInsideFolder(std::string_view relativePath) {
    return IsSafeEntryName(relativePath);
}

std::string GetPathRoot(std::string_view path) {
    // Without a UNC start the first two characters are taken as the drive, unchecked, so the
    // caller passes an absolute path.
    std::size_t end = 2;
    if (path.starts_with("\\\\")) {
        const std::size_t afterServer = path.find('\\', 2);
        end = afterServer == path.npos ? path.npos : path.find('\\', afterServer + 1);
    }
    return std::string(path.substr(0, end)) + '\\';
}

bool IsNetworkPath(std::string_view path) {
    return path.starts_with("\\\\") || (!path.empty() && !GetDriveConnection(Concat(path.substr(0, 1), ":")).empty());
}

bool CreateFolderOfFile(std::string_view path) {
    // GetFolderOfPath splits at backslashes alone; unconverted, "a/b.txt" would pass for a bare
    // name without a folder.
    return files::CreateDirectory(GetFolderOfPath(ToBackslashes(path)));
}

bool ForceDeleteFile(std::string_view path) {
    return !files::Exists(path) || Verify(files::ForceDelete(path));
}

bool MoveFileOver(std::string_view source, std::string_view target, bool touch) {
    if (!files::Exists(source)) return false;
    // Moving a file onto itself counts as done: nothing is moved, and `touch` has no effect.
    if (!Verify(!IsSamePath(source, target))) return true;
    if (!CreateFolderOfFile(target) || !files::Move(source, target, files::Existing::ReplaceReadOnly)) return false;
    // A read-only source brings its attribute along, so it is cleared after the move. From here on
    // a failure no longer changes the result, because the file has already moved.
    Verify(files::SetReadOnly(target, false));
    if (touch) Verify(files::Touch(target));
    return true;
}

std::string MoveFileToExt(std::string_view path, std::string_view extension) {
    std::string aside = ReplaceExtension(path, extension);
    // The outcome is dropped, so a caller that depends on the move must check for itself. An
    // earlier file of that name is replaced.
    MoveFileOver(path, aside);
    return aside;
}

std::string UnusedPath(std::string_view path) {
    std::string candidate(path);
    // The number is added to `path`, not to the last candidate, which gives a.txt.1, a.txt.2 and
    // not a.txt.1.2.
    for (int number = 1; files::Exists(candidate); ++number) candidate = Concat(path, ".", std::to_string(number));
    return candidate;
}

}  // namespace orvane
