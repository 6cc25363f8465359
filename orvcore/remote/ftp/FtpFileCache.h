#pragma once

#include <ctime>
#include <span>
#include <string_view>

#include "orvcore/projects/LsFileCache.h"
#include "platform/net/FtpListing.h"

namespace orvane {

class MyFTPClient;

/// The listing cache of an FTP project. Its folders are named from the module.
class FtpFileCache final : public LsFileCache {
public:
    FtpFileCache(ProjectPrm& prm, MyFTPClient& client) : LsFileCache(prm), client_(client) {}

    /// Lists one folder only.
    bool Recalculate(std::string_view folder, bool recursive, const ListingCallback& callback, bool scan) override;
    /// Takes a listing that was made for another purpose.
    void InitDir(std::string_view folder, std::span<const FtpDirEntry> listing);

    /// The time of an entry, read as this workstation's standard time. Always above 0.
    static std::time_t ListedTime(const FtpDirEntry& entry);

private:
    MyFTPClient& client_;
};

}  // namespace orvane
