/*
 * Fills the folder cache from a single project listing that the server sends. The listing is
 * parsed completely into memory before the cache is touched, and then each file is added under its
 * folder and reported to the callback. The work root must be set beforehand, since the listed
 * paths are relative to it.
 */
#include "orvcore/remote/internet/IisLsFileCache.h"

#include <optional>
#include <vector>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/history/FileData.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

struct ListedFile {
    std::string path;
    FileData data;
};

std::optional<std::vector<ListedFile>> ReadListing(const Scratch& listing, std::string_view workRoot) {
    std::vector<std::string> lines;
    if (!listing || !IisUtils::GetFiles(listing.Path(), lines)) return std::nullopt;
    std::vector<ListedFile> listed;
    for (const std::string& line : lines) {
        const std::optional<FileData> data = RCSFile::ParseFileDataStr(line);
        // Without data there is no path, so the one test below covers both an unreadable line and
        // a path that is refused.
        const std::optional<std::string> path =
            data ? IisUtils::WorkPathOf(workRoot, data->relativePath) : std::nullopt;
        if (!path) return std::nullopt;
        listed.push_back({*path, *data});
    }
    return listed;
}

}  // namespace

bool IisLsFileCache::Recalculate(std::string_view folder, bool, const ListingCallback& callback, bool scan) {
    if (!Verify(!workRoot_.empty())) return false;
    const std::string_view filter = IisUtils::RelativeName(workRoot_, folder);
    const auto listed = ReadListing(IisUtils(Prm().remote).ProjectList(scan, filter), workRoot_);
    if (!Verify(listed.has_value())) return false;

    Init(folder, true);
    // The filter is empty when `folder` is the work root itself, and the listing then covers the
    // whole project.
    if (filter.empty()) InitAllDirs();
    for (const ListedFile& file : *listed) {
        const FolderAndName place = SplitPath(file.path);
        Add(Init(place.folder, false), place.name, file.data.archiveTime);
        if (callback) callback(file.path, file.data.head, file.data.binary, file.data.archiveTime);
    }
    return true;
}

}  // namespace orvane
