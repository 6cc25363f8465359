#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Files.h"

// Archives hold text with LF, so that other tools see ordinary lines; the library works with CR LF. Content that holds
// a NUL byte is not text in that sense and is never converted. Failures throw `CommandError`.
namespace orvane::runners {

enum class LineEnds {
    Unchanged,
    /// CR LF becomes LF. After a further CR it stays, since the way back could not restore it.
    Stored,
    /// A lone LF becomes CR LF.
    Working,
};

std::string Convert(std::string_view content, LineEnds lineEnds);

/// Streams a file into the scratch file `to`, which takes its mode: a new archive is made with that of its work file.
void CopyConverted(std::string_view from, std::string_view to, LineEnds lineEnds);
/// Whether the file `from`, converted, holds the bytes of the file `to`.
bool ConvertsTo(std::string_view from, std::string_view to, LineEnds lineEnds);

/// Where a command's result goes. It may be somebody's work file, so it is replaced in one step or not at all.
struct Destination {
    std::string path;
    /// Where these are empty, an existing file keeps its mode and the time is the present.
    std::optional<bool> readOnly;
    std::optional<std::time_t> modified;
    /// Without `modified`: dated the second before the kernel's stamp of the new content, so that any later change,
    /// even within that second, gives the file another time.
    bool datedBack = false;
    /// A copy of a revision can be made again from its archive.
    files::Durability durability = files::Durability::Synced;

    /// Both create the folder when it is missing.
    void Receive(std::string_view content) const;
    void ReceiveFile(std::string_view from, LineEnds lineEnds) const;
};

}  // namespace orvane::runners
