#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/ProjectData.h"

namespace orvane::cli {

/// The project of a work path, activated; the null project when that fails.
ProjectData& ActiveProjectOf(const std::string& path);

/// A work path that a verb is to act on. The file need not exist.
struct Target {
    std::string work;   ///< As the library names it.
    std::string shown;  ///< As the user would type it.
    bool named = true;  ///< The user named it; otherwise it was met in a folder.
    /// Met in a folder: the name of the file here, where it is the document's copy under the spelling that the
    /// document had before it was renamed to one that differs only in letter case or Unicode normal form. `work` has
    /// the new spelling, as the archive does; the copy takes it when the heads are brought. `shown` is the old one.
    std::string oldSpelling;

    bool operator==(const Target&) const = default;
};

/// How the user would type the document's name, where `target` is a copy under its old spelling.
std::string ShownAsRenamed(const Target& target);

/// Whether a typed name can be kept in a work folder's records and in the repository, else says why not. A backslash
/// separates folders in the repository, and records are lines.
bool CanBeStored(std::string_view typed);
/// The same for a name met in a folder, which is shown as `shown`.
bool CanBeStored(std::string_view name, std::string_view shown);

/// The Windows path of what the user typed, spelled as it is on disk.
std::string Resolve(std::string_view typed);

/// What the user typed, as a target. A name typed in another letter case or Unicode normal form than a document's
/// finds that document, whose work file keeps the spelling that the repository stores, unless a file of the typed
/// name is there: that is a file of its own.
Target TypedTarget(std::string_view typed);

/// The name of the document whose archive a work path leads to, as the repository stores it: the same name once letter
/// case is folded and both are composed, but perhaps other bytes. Empty where there is no such archive. A server is
/// asked for its listing of the folder.
std::string StoredName(const std::string& work);

/// Why a file named `name` is not the document `stored`, whose name is the same once folded and composed: "differs
/// from Report.txt only in letter case". Empty for the same bytes.
std::string DiffersOnlyIn(std::string_view name, std::string_view stored);

/// Where a folder of a work path below its project's work folder is spelled otherwise than the repository's folder
/// that it leads to, in letter case or Unicode normal form: "its folder sub differs from Sub only in letter case".
/// Empty where they agree, or the repository does not mirror the work folders. A server is asked for its listings,
/// only where the work path's folder is not among them as spelled.
std::string FolderDiffersFromStored(const std::string& work);

/// Whether the folder is a work folder: it exists here, or in the repository.
bool IsWorkFolder(const std::string& path);

/// Takes the files of one folder, in order of name, and says whether to go on.
using FilesOfFolder = std::function<bool(std::span<const Target> files)>;
/// Hears of the work folders whose files come soon, in the order in which they come, before those heard of earlier.
using FoldersComing = std::function<void(const std::vector<std::string>& workFolders)>;
/// Hands on the files in and below a folder, those that are only in the repository included, folder by folder in order
/// of name, each folder as soon as it is listed. False when something could not be listed, which is reported.
/// Once `act` has said to stop, the folders that were not walked are added to `notWalked`, in order, if given.
bool ForEachFileBelow(const Target& folder, const FilesOfFolder& act, const FoldersComing& coming = {},
                      std::vector<Target>* notWalked = nullptr);

}  // namespace orvane::cli
