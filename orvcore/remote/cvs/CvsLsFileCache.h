#pragma once

#include <ctime>
#include <string_view>

#include "orvcore/projects/LsFileCache.h"
#include "orvcore/util/OperationReturnState.h"

namespace orvane {

/// The listings of a CVS project, by work folder. A file's time is the date of its head on the user's branch.
class CvsLsFileCache final : public LsFileCache {
public:
    using LsFileCache::LsFileCache;

    /// Asks with "ls" where that will do, and otherwise, or when it fails, with "log". Only a failed log is shown.
    bool Recalculate(std::string_view folder, bool recursive, const ListingCallback& callback, bool scan) override;
    /// A recursive `Recalculate` that also reports the files of folders which are not checked out here, though "log"
    /// passes over those. A file may be reported twice.
    bool ListTree(std::string_view folder, const ListingCallback& callback);
    /// False inside a folder that CVS keeps for itself.
    bool IsValidFile(std::string_view folder, std::string_view file) const override;

private:
    struct Request {
        std::string_view folder;
        bool recursive;
        const ListingCallback& callback;
    };

    OperationReturnState RunLs(const Request& request);
    OperationReturnState RunLog(const Request& request);
    void ParseLsOutput(const Request& request, std::string_view headPath, std::string_view outFile);
    void ParseLogOutput(const Request& request, std::string_view outFile, std::string_view branch);
    /// Null for a folder that is never listed.
    DirInfo* BeginFolder(std::string_view folder);
    void AddEntry(const Request& request, DirInfo& listing, std::string_view path, HeadInfo head, bool binary);
};

}  // namespace orvane
