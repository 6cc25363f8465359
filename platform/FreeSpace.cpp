#include "platform/FreeSpace.h"

#include <algorithm>

#include <sys/stat.h>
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
    // Folders on one volume are one answer, told by the first of them: their free space is the same, and two readings
    // of it differ only by what other processes wrote in between.
    std::string fullest;
    std::optional<std::uint64_t> least;
    std::vector<dev_t> volumes;
    for (const std::string& folder : folders) {
        const std::optional<std::string> hostPath = posix::Resolve(folder);
        struct stat status {};
        struct statvfs volume {};
        if (!hostPath || stat(hostPath->c_str(), &status) != 0 || statvfs(hostPath->c_str(), &volume) != 0) continue;
        if (std::find(volumes.begin(), volumes.end(), status.st_dev) != volumes.end()) continue;
        volumes.push_back(status.st_dev);
        const std::uint64_t room = std::uint64_t{volume.f_bavail} * volume.f_frsize;
        if (!least || room < *least) {
            least = room;
            fullest = folder;
        }
    }
    return fullest;
}

}  // namespace orvane::files
