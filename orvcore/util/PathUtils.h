#pragma once

#include <string>
#include <string_view>

// Windows paths as text, and the few file steps that every layer repeats. Only the backslash separates, unless a
// function says otherwise. Nothing here throws or shows a message.
namespace orvane {

struct HeadAndTail {
    std::string head;
    std::string tail;
};

/// Splits at the last `separator`, which belongs to neither half. The whole text is the head when there is none, or
/// when a `stop` character follows it.
HeadAndTail SplitAtLastChar(std::string_view text, char separator, char stop = '\0');

struct FolderAndName {
    std::string folder;
    std::string name;
};

/// A bare name has an empty folder, and so has a path with a final backslash: `C:\dir\` is the name `C:\dir`.
FolderAndName SplitPath(std::string_view path);
/// `SplitPath` without copies: both halves point into `path`.
struct FolderAndNameView {
    std::string_view folder;
    std::string_view name;
};
FolderAndNameView SplitPathView(std::string_view path);
/// The two halves of `SplitPath`.
std::string GetFolderOfPath(std::string_view path);
std::string GetNameOfPath(std::string_view path);

/// What follows the last dot of the last component.
std::string GetFileExtension(std::string_view path);
/// Replaces the last component's extension, or appends one. `extension` has no dot.
std::string ReplaceExtension(std::string_view path, std::string_view extension);

/// Exactly one backslash between the two; either alone when the other is empty.
std::string JoinPath(std::string_view folder, std::string_view name);
std::string ToBackslashes(std::string_view path);
std::string ToSlashes(std::string_view path);

/// Equal but for case, the kind of slash and doubled separators. ".." and a final backslash count as written.
bool IsSamePath(std::string_view a, std::string_view b);

/// Whether `path` begins with `prefix`, in any case, up to a boundary: either slash, the end, or `stop`.
/// An empty prefix matches only where the path itself begins with such a boundary.
bool PathStartsWith(std::string_view path, std::string_view prefix, char stop = '\0');

/// `path` as seen from `folder`, with slashes: "b.txt", "sub/b.txt", "../b.txt". Components compare in any case.
/// Empty when the two lie on different drives or shares.
std::string RelativePath(std::string_view folder, std::string_view path);
/// Where a path that `RelativePath` gave leads from `folder`, with backslashes. Empty when it climbs above the drive.
std::string FollowRelativePath(std::string_view folder, std::string_view relative);

/// Whether a component between slashes of either kind is "..".
bool HasParentComponent(std::string_view path);
/// Whether a name from outside, joined to a folder, stays below it: relative, with no drive, ".." or NUL byte.
bool StaysInsideFolder(std::string_view relativePath);

/// The drive or share that holds the path, with a final backslash: `C:\` or `\\server\share\`.
std::string GetPathRoot(std::string_view path);
/// A UNC path, or a path on a drive that is connected to a share.
bool IsNetworkPath(std::string_view path);

/// Makes sure that the folder which is to hold the file exists. Takes either slash.
bool CreateFolderOfFile(std::string_view path);

/// Deletes a file even when it is read-only. True when it is gone afterwards.
bool ForceDeleteFile(std::string_view path);

/// Moves `source` onto `target`, creating its folder and replacing even a read-only file; the result is writable.
/// A failure leaves both as they were.
bool MoveFileOver(std::string_view source, std::string_view target, bool touch = false);

/// Moves a file aside to the same name with another extension. Returns that name, whether or not anything moved.
std::string MoveFileToExt(std::string_view path, std::string_view extension);

/// `path` if nothing is there, else the first of `path`.1, `path`.2, ... that is free.
std::string UnusedPath(std::string_view path);

}  // namespace orvane
