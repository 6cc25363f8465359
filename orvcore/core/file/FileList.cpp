/*
 * Keeps the files in a vector for their order and the same pointers in a hash set, which lets a
 * duplicate be refused without a search.
 */
#include "orvcore/core/file/FileList.h"

#include <memory>

#include "orvcore/core/file/RcsFile.h"
#include "platform/Ascii.h"
#include "platform/Trace.h"

namespace orvane {

std::optional<std::size_t> FileList::Add(RCSFile* file) {
    if (!members_.insert(file).second) return std::nullopt;
    files_.push_back(file);
    return files_.size() - 1;
}

// Later files move down by one, so an index that `Add` gave for any of them no longer fits.
void FileList::RemoveAt(std::size_t index) {
    if (!Verify(index < files_.size())) return;
    members_.erase(files_[index]);
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
}

void FileList::RemoveAll() {
    files_.clear();
    members_.clear();
}

void FileList::RemoveAllAndRelease() {
    for (RCSFile* file : files_) std::default_delete<RCSFile>()(file);
    RemoveAll();
}

FileList::TopFolder FileList::GetTopFolder() const {
    TopFolder top;
    for (const RCSFile* file : files_) {
        if (!Verify(file != nullptr)) continue;
        const std::string folder = file->WorkFilePath();
        if (EqualsNoCase(folder, top.folder)) continue;
        // Tested before `folder` is replaced, or the first file would already count as a second
        // folder.
        top.several = top.several || !top.folder.empty();
        if (top.folder.empty() || folder.size() < top.folder.size()) top.folder = folder;
    }
    return top;
}

}  // namespace orvane
