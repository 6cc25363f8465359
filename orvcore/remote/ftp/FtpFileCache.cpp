/*
 * Fills the file cache for one FTP folder at a time from the server's listing; when no listing can
 * be had, the cache is left as it was.
 */
#include "orvcore/remote/ftp/FtpFileCache.h"

#include <algorithm>

#include "orvcore/remote/ftp/MyFtpClient.h"
#include "platform/Trace.h"

namespace orvane {

bool FtpFileCache::Recalculate(std::string_view folder, bool recursive, const ListingCallback&, bool) {
    Verify(!recursive);
    const auto listing = client_.GetDirLs(folder);
    if (listing) InitDir(folder, *listing);
    return listing.has_value();
}

void FtpFileCache::InitDir(std::string_view folder, std::span<const FtpDirEntry> listing) {
    DirInfo& dir = Init(folder, true);
    for (const FtpDirEntry& entry : listing) {
        if (!entry.isFolder) Add(dir, entry.name, ListedTime(entry));
    }
}

// Never gives 0: an impossible date counts as 0, the zone bias is added, and a sum below 1 becomes
// 1.
std::time_t FtpFileCache::ListedTime(const FtpDirEntry& entry) {
    // A file with an impossible date exists all the same.
    return std::max<std::time_t>(FromCivil(entry.modified, Zone::Utc).value_or(0) + GetStandardZoneBias(), 1);
}

}  // namespace orvane
