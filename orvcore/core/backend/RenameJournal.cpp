#include "orvcore/core/backend/RenameJournal.h"

#include "orvcore/util/PathUtils.h"
#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Names.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

/// Named by a digest of the new archive's name, folded as the repository folds names: a name may be longer than a
/// file's name can be, and a name alike is the same name there.
std::string NoteOf(std::string_view newArchive) {
    const auto [folder, name] = SplitPathView(newArchive);
    ContentDigest key;
    key.Add(NameKey(name));
    return JoinPath(folder, Concat(".orvane-renaming-", key.Finish()));
}

}  // namespace

bool RenameJournal::Begin(std::string_view oldArchive, std::string_view newArchive) {
    // Seen from the new archive's folder, which holds on every workstation, whatever path it reaches the repository by.
    const std::string seen = RelativePath(GetFolderOfPath(newArchive), oldArchive);
    return files::Replace(NoteOf(newArchive), seen.empty() ? oldArchive : seen);
}

void RenameJournal::End(std::string_view newArchive) {
    files::ForceDelete(NoteOf(newArchive));
}

std::optional<std::string> RenameJournal::SourceOf(std::string_view newArchive) {
    const std::optional<std::string> seen = files::Read(NoteOf(newArchive));
    if (!seen || seen->empty()) return std::nullopt;
    if (NamesVolume(*seen) || seen->starts_with("\\\\")) return *seen;
    const std::string source = FollowRelativePath(GetFolderOfPath(newArchive), *seen);
    if (source.empty()) return std::nullopt;
    return source;
}

}  // namespace orvane
