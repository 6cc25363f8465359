#include "orvcore/pack/Gzip.h"

#include "orvcore/util/PathUtils.h"
#include "platform/File.h"
#include "platform/GzipStream.h"

namespace orvane {
namespace {

bool Convert(std::string_view source, std::string_view target, bool (*write)(File&, File&)) {
    auto input = IsSamePath(source, target) ? std::nullopt : File::Open(source);
    if (!input) return false;
    auto output = StagedFile::For(target);
    return output && write(*input, output->Content()) && output->Commit(/*readOnly=*/false);
}

}  // namespace

bool GzCompressFile(std::string_view source, std::string_view target) {
    return Convert(source, target, WriteGzipped);
}

bool GzUncompressFile(std::string_view source, std::string_view target) {
    return files::IsFile(source) && CreateFolderOfFile(target) && Convert(source, target, WriteGunzipped);
}

}  // namespace orvane
