#pragma once

#include <string>
#include <string_view>

#include "platform/TempFiles.h"

namespace orvane {

class RCSFile;

/// One version of a document that takes part in a merge, as a file.
///
/// A revision is retrieved when its path is first asked for, and that copy is deleted with this object. The cached head
/// stands in for it where it can.
class Version {
public:
    /// A revision to merge with other revisions. Its keywords are not expanded, since they would always conflict.
    static Version Archived(RCSFile& file, std::string_view revision);
    /// A revision to merge with the work file, whose keywords it shares.
    static Version LikeWorkFile(RCSFile& file, std::string_view revision);
    /// The same for the head. This may find that the head has moved since the file last looked.
    static Version Head(RCSFile& file);
    /// A file that is someone else's to keep. `revision` only names it.
    static Version InFile(std::string_view path, std::string_view revision);

    const std::string& Revision() const { return revision_; }
    /// Empty when the revision cannot be retrieved.
    const std::string& Path();
    /// The path, for a program that may outlive this object: the file stays.
    std::string Release();

private:
    Version(RCSFile* file, std::string_view revision, bool expandKeywords)
        : file_(file), revision_(revision), expandKeywords_(expandKeywords) {}

    std::string CachedCopy() const;
    std::string Retrieve();

    RCSFile* file_;  ///< Null for `InFile`.
    std::string revision_;
    bool expandKeywords_;
    std::string path_;
    Scratch copy_;
};

/// Gives `target` the content of `source` in one step, and makes it writable. It keeps its other permissions, and after
/// a failure is as it was.
bool PutInPlace(std::string_view source, std::string_view target);

}  // namespace orvane
