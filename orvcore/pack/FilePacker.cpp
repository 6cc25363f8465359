#include "orvcore/pack/FilePacker.h"

#include "orvcore/pack/BinDiff.h"
#include "orvcore/pack/Gzip.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

constexpr std::string_view TempPrefix = "pck";

}  // namespace

std::optional<std::string> FilePacker::PackFile(std::string_view source) const {
    const std::string target = Concat(source, ".gz");
    return Pack(source, target) ? std::optional(target) : std::nullopt;
}

std::optional<std::string> FilePacker::UnpackFile(std::string_view packed) const {
    const std::string target = SplitAtLastChar(packed, '.', '\\').head;
    return Unpack(packed, target) ? std::optional(target) : std::nullopt;
}

bool FilePacker::Pack(std::string_view source, std::string_view target, std::uint64_t* size) const {
    if (baseFile_.empty()) return Compress(source, target);

    const auto info = files::Examine(source);
    const Scratch delta = Scratch::NewFile(TempPrefix);
    if (!info || IsSamePath(source, target)) return false;
    if (!COXBinDiffCalculator().CreateDiffFile(baseFile_, source, delta.Path())) return false;
    if (!Compress(delta.Path(), target)) return false;
    if (size) *size = info->size;
    return true;
}

bool FilePacker::Unpack(std::string_view packed, std::string_view target) const {
    if (baseFile_.empty()) return Uncompress(packed, target);

    const Scratch delta = Scratch::NewFile(TempPrefix);
    const Scratch result = Scratch::NewFile(TempPrefix);
    if (IsSamePath(packed, target) || !Uncompress(packed, delta.Path())) return false;
    try {
        COXBinDiffCalculator().ApplyDiffFile(baseFile_, result.Path(), delta.Path());
    } catch (const std::exception&) {
        return false;
    }
    return MoveFileOver(result.Path(), target);
}

bool FilePacker::Compress(std::string_view source, std::string_view target) {
    return GzCompressFile(source, target);
}

bool FilePacker::Uncompress(std::string_view packed, std::string_view target) {
    return GzUncompressFile(packed, target);
}

}  // namespace orvane
