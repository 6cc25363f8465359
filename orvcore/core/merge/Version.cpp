/*
 * Turns a revision into a file on disk when its path is first needed, and puts finished text in
 * place of a target. Path tries the cached head, then a scratch copy, and looks again if the file
 * has vanished. Failure shows as an empty path, which PutInPlace refuses, so the two can be
 * chained without a check between them.
 */
#include "orvcore/core/merge/Version.h"

#include <optional>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Trace.h"

namespace orvane {

Version Version::Archived(RCSFile& file, std::string_view revision) {
    return {&file, revision, false};
}

Version Version::LikeWorkFile(RCSFile& file, std::string_view revision) {
    return {&file, revision, file.GetPrm().keyExpand};
}

// GetHeadRevision comes first so that the number read next is the current one.
Version Version::Head(RCSFile& file) {
    file.GetHeadRevision();
    return LikeWorkFile(file, file.GetHeadRevNum());
}

Version Version::InFile(std::string_view path, std::string_view revision) {
    Version version(nullptr, revision, false);
    version.path_ = path;
    return version;
}

const std::string& Version::Path() {
    // The cached head goes away when the head moves.
    if (file_ && (path_.empty() || !files::Exists(path_))) {
        path_ = CachedCopy();
        if (path_.empty()) path_ = Retrieve();
    }
    return path_;
}

std::string Version::Release() {
    std::string path = Path();
    copy_.Release();
    return path;
}

std::string Version::CachedCopy() const {
    const bool suits = revision_ == file_->GetCacheHeadNum() && expandKeywords_ == file_->GetPrm().keyExpand;
    return suits && !revision_.empty() ? file_->GetCacheHeadName(true) : std::string();
}

std::string Version::Retrieve() {
    // Asking for no revision would give the head.
    if (revision_.empty()) return {};
    std::string path = RCSFile::GetScratchName("mrg", GetFileExtension(file_->WorkFileName()));
    // The scratch takes the path before the retrieval, so a partial file is deleted too.
    copy_ = Scratch(path);
    return Succeeded(file_->RetrieveTmpRevision(revision_, path, expandKeywords_)) ? path : std::string();
}

bool PutInPlace(std::string_view source, std::string_view target) {
    // The source is read completely before the target is touched.
    const std::optional<std::string> content = source.empty() ? std::nullopt : files::Read(source);
    if (!content || !CreateFolderOfFile(target) || !files::Replace(target, *content)) return false;
    Verify(files::SetReadOnly(target, false));
    return true;
}

}  // namespace orvane
