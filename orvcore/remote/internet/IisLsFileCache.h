#pragma once

#include <string>
#include <string_view>

#include "orvcore/projects/LsFileCache.h"

namespace orvane {

/// The archive times of an Internet project, by work folder. Listing the work root lists the whole project.
class IisLsFileCache final : public LsFileCache {
public:
    using LsFileCache::LsFileCache;

    void SetWorkRoot(std::string_view workRoot) override { workRoot_ = workRoot; }
    /// Shows why the server could not be asked. A listing with a line that cannot be trusted changes nothing.
    bool Recalculate(std::string_view folder, bool recursive, const ListingCallback& callback, bool scan) override;

private:
    std::string workRoot_;
};

}  // namespace orvane
