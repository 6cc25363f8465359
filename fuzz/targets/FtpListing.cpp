/*
 * Parses the bytes as an FTP listing and works out each entry's time; the seeds mix Unix lines,
 * with a clock time or a year, and a DOS line.
 */
#include "fuzz/Target.h"
#include "orvcore/remote/ftp/FtpFileCache.h"
#include "platform/Clock.h"

namespace orvane::fuzz {

std::vector<std::string> Seeds() {
    return {"-rw-r--r-- 1 ann staff 12 Jan 02 10:15 a.ORV\r\nlrwxrwxrwx 1 0 0 1 Mar  5  1999 link -> x\r\n"
            "03-05-04  12:07AM  <DIR>  My Docs\r\n"};
}

void Feed(std::string_view bytes) {
    for (const FtpDirEntry& entry : ParseFtpListing(bytes, Now())) FtpFileCache::ListedTime(entry);
}

}  // namespace orvane::fuzz
