/*
 * Rewrites a text file with uniform line ends through a staged copy, and reports whether that was
 * needed.
 */
#include "orvcore/util/LineEnds.h"

#include <optional>
#include <string>

#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {

Conversion ConvertLineEnds(std::string_view path, LineEnds ends) {
    const std::time_t modified = files::ModifiedTime(path);
    const std::optional<std::string> text = files::Read(path);
    if (!text) return Conversion::Failed;
    if (text->find('\0') != std::string::npos) return Conversion::NotNeeded;

    const std::string converted = ends == LineEnds::Lf ? ToStoredLineEnds(*text) : ToCrLf(*text);
    // Conversion only adds or only removes CRs, so an equal size means an equal text: on the way
    // to LF, "a\r\nb" shrinks from 4 bytes to 3, while "a\nb" stays at 3.
    if (converted.size() == text->size()) return Conversion::NotNeeded;

    std::optional<StagedFile> staged = StagedFile::For(path);
    const bool written = staged && staged->Content().Write(converted) && staged->Commit(std::nullopt, modified);
    return written ? Conversion::Done : Conversion::Failed;
}

}  // namespace orvane
