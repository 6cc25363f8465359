// The desktop's trash, in the layout that file managers restore from: files/NAME and info/NAME.trashinfo.
#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HostPath.h"
#include "platform/Posix.h"
#include "platform/Strings.h"

namespace orvane::files {

bool Recycle(std::string_view path) {
    const auto hostPath = posix::Resolve(path);
    if (!hostPath || !Exists(path)) return false;

    const std::string trash = FromHostPath(host::DesktopDataHome() + "/Trash");
    // The random part keeps two recycled files of the same name apart, and the record and the file
    // must share the result.
    const std::string name = Concat(Tokens(*hostPath, "/").back(), ".", posix::RandomName());
    const std::string infoFile = Concat(trash, "\\info\\", name, ".trashinfo");
    const std::string info = Concat("[Trash Info]\nPath=", PercentEncode(*hostPath, "/"),
                                    "\nDeletionDate=", FormatTime(Now(), "%Y-%m-%dT%H:%M:%S"), "\n");

    // The record goes first, so that no file lies in the trash without a note of where it came
    // from.
    if (!CreateDirectory(trash + "\\info") || !CreateDirectory(trash + "\\files") || !Write(infoFile, info))
        return false;
    if (Move(path, Concat(trash, "\\files\\", name))) return true;
    // The file is still in its old place, so its record must not stay behind.
    Delete(infoFile);
    return false;
}

}  // namespace orvane::files
