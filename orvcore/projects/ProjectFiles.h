#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the sources of `ProjectData` agree on about the files of the project store.
namespace orvane {

enum class BackupTypes;

inline constexpr std::string_view DefinitionExtension = "vhq";
/// How the names of definition files begin. The zero tells them from "prjdir.stp" and "prjprm.stp".
inline constexpr std::string_view DefinitionPrefix = "prj0";
/// Definition files are numbered below this, and so all have that prefix.
inline constexpr int MaxProjects = 10000;
/// The build whose archive version definitions are written with.
inline constexpr int ArcCompatibleVersion = 203;

/// In a stored root, stands for whoever is logged on.
inline constexpr std::string_view UserNamePlaceholder = "%USERNAME%";
/// A work root as the log-on user sees it.
std::string ExpandUserName(std::string_view workRoot);
/// The one archive folder of all users of a repository root.
std::string SharedByAllUsers(std::string_view repositoryRoot);

/// The paths of the files, not folders, that match a pattern.
std::vector<std::string> FilesIn(std::string_view folder, std::string_view pattern);
std::vector<std::string> DefinitionFilesIn(std::string_view folder);
/// Moves a definition and its backup below "Recycled". False, with nothing moved, when the definition will not go.
bool RecycleDefinition(std::string_view path, BackupTypes reason);

/// The paths that an index lists; nothing when it is missing, damaged or written by a newer build.
std::optional<std::vector<std::string>> ReadProjectIndex(std::string_view path);
/// Replaces the index, and gives it a time that no reader has seen yet.
bool WriteProjectIndex(std::string_view path, const std::vector<std::string>& definitions);

/// Why the last file operation failed, in words and as a code.
std::string DescribeFileError();

}  // namespace orvane
