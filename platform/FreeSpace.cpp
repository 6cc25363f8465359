#include "platform/FreeSpace.h"

#include <sys/statvfs.h>

#include "platform/Posix.h"

namespace orvane::files {

std::optional<std::uint64_t> FreeSpace(std::string_view path) {
    const std::optional<std::string> hostPath = posix::Resolve(path);
    struct statvfs volume {};
    if (!hostPath || statvfs(hostPath->c_str(), &volume) != 0) return std::nullopt;
    return std::uint64_t{volume.f_bavail} * volume.f_frsize;
}

std::string FullestFolder(const std::vector<std::string>& folders) {
    std::string fullest;
    std::optional<std::uint64_t> least;
    for (const std::string& folder : folders) {
        const std::optional<std::uint64_t> room = FreeSpace(folder);
        if (room && (!least || *room < *least)) {
            least = room;
            fullest = folder;
        }
    }
    return fullest;
}

}  // namespace orvane::files
