#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows paths onto the host's file system.
//
// `Z:\` is `/` and `C:\` is the folder `drive_c` of the Orvane home. Other drives and `\\server\share` come from the
// mount table, the file `mounts` of the home (see docs/formats.md). Either slash separates.
namespace orvane {

/// The host path that a Windows path names. Each component is matched without regard to letter case or Unicode
/// normal form (see `NameKey`), the exact spelling first; those that do not exist stay as written. Empty for a path
/// that names no mounted volume, leaves its volume through "..", or holds a NUL byte.
std::optional<std::string> ToHostPath(std::string_view path);

/// The absolute Windows path of a host path, which may be relative to the current folder: below `C:` for what lies in
/// that drive's folder, else below the closest mount, else below `Z:`. Links to folders are resolved, so that a
/// place has one name. Empty when a name holds a backslash.
std::string FromHostPath(std::string_view hostPath);

/// A path as people read it: its host path when it has one, otherwise unchanged.
std::string DisplayPath(std::string_view path);

/// A path as people type it: one that names a volume stays as it is, any other is a host path. Empty stays empty.
std::string TypedPath(std::string_view typed);

/// Whether the path begins with a drive and a separator, or with `\\`.
bool NamesVolume(std::string_view path);

/// Adds a line to the mount table. `volume` is `D:` or `\\server\share`; `target` is a host folder or, for a drive,
/// a `\\server\share` that it is connected to.
bool Mount(std::string_view volume, std::string_view target);

/// The `\\server\share` behind a drive such as `N:`; empty for a local or unknown drive.
std::string GetDriveConnection(std::string_view drive);

/// Whether the path lies on a FAT file system, which keeps local times.
bool IsOnFatVolume(std::string_view path);

}  // namespace orvane
