#pragma once

#include <ctime>
#include <string>
#include <string_view>

// The files of setups and projects never stand half written, and keep their previous content beside them.
namespace orvane {

enum class Replacement {
    Unchanged,    ///< The file held this content already, and keeps its time.
    Replaced,     ///< What it held before, if it existed, is now its backup.
    NotWritten,   ///< The new content could not be written out. The file is as it was.
    NotReplaced,  ///< It could not be put in place. The file is as it was.
};

/// The file's name with the extension "cpb".
std::string BackupName(std::string_view file);

/// Writes `content` to `file`.bak, copies the file to its backup, and renames the new copy over it. A file that is
/// new gets the same content as its backup, unless it has one already. The folder is created. The new time is later
/// than the old one and than `laterThan`. Both keep the file's permissions. Shows no message.
Replacement ReplaceKeepingBackup(std::string_view file, std::string_view content, std::time_t laterThan = 0);

/// Brings a missing file back from its backup; with `damaged`, the file is first moved to "Recycled\Invalid".
bool RestoreFromBackup(std::string_view file, bool damaged);

/// Makes the file writable and gives it the time of now, or else the first second after both its own time and
/// `laterThan`. Readers tell a change by the time alone, so two changes within one second must not share it.
bool TouchLater(std::string_view file, std::time_t laterThan = 0);

}  // namespace orvane
