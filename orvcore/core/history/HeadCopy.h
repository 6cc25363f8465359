#pragma once

#include <string>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectPrm.h"
#include "platform/TempFiles.h"

namespace orvane {

/// A file that holds a document's head for as long as this object lives, and beyond if the project caches heads.
class HeadCopy {
public:
    explicit HeadCopy(RCSFile& file)
        : path_(file.GetHeadRevision()), uncached_(file.GetPrm().cacheHeadRevision ? std::string() : path_) {}

    /// False when the head could not be had.
    explicit operator bool() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    Scratch uncached_;
};

}  // namespace orvane
