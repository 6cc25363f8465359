#include "orvcore/core/backend/RenameJournal.h"

#include <algorithm>

#include "orvcore/projects/LsFileCache.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Names.h"
#include "platform/Strings.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"

namespace orvane {
namespace {

constexpr std::string_view DeletedState = "dead";

std::string NoteOf(std::string_view newArchive) {
    const auto [folder, name] = SplitPathView(newArchive);
    return JoinPath(folder, RenameJournal::NoteName(name));
}

}  // namespace

std::string RenameJournal::NoteName(std::string_view archiveName) {
    ContentDigest key;
    key.Add(NameKey(archiveName));
    return Concat(".orvane-renaming-", key.Finish());
}

bool RenameJournal::Begin(std::string_view oldArchive, std::string_view newArchive, LsFileCache& listings) {
    // Seen from the new archive's folder, which holds on every workstation, whatever path it reaches the repository by.
    const std::string seen = RelativePath(GetFolderOfPath(newArchive), oldArchive);
    const std::string note = NoteOf(newArchive);
    const bool noted = files::Replace(note, seen.empty() ? oldArchive : seen);
    listings.InvalidateFile(note, false);
    return noted;
}

void RenameJournal::End(std::string_view newArchive) {
    files::ForceDelete(NoteOf(newArchive));
}

std::optional<std::string> RenameJournal::SourceOf(std::string_view newArchive) {
    const std::optional<std::string> seen = files::Read(NoteOf(newArchive));
    if (!seen || seen->empty()) return std::nullopt;
    const std::string source = NamesVolume(*seen) || seen->starts_with("\\\\")
                                   ? *seen
                                   : FollowRelativePath(GetFolderOfPath(newArchive), *seen);
    if (source.empty()) return std::nullopt;
    // The rename ends the old document in a revision that the copy does not have; a kill just after leaves the note.
    try {
        const rcs::Archive old = rcs::Archive::Read(source, rcs::Extent::Revisions);
        const rcs::Archive copy = rcs::Archive::Read(newArchive, rcs::Extent::Revisions);
        const bool ended = std::ranges::any_of(old.history.revisions, [&](const runners::Revision& revision) {
            return revision.state == DeletedState && !copy.history.Find(revision.number);
        });
        if (!ended) return source;
    } catch (const runners::CommandError&) {
        // Only an old archive that is gone has ended; one that cannot be read may still be the copy's.
        if (files::Exists(source) || !files::Exists(newArchive)) return std::nullopt;
    }
    End(newArchive);
    return std::nullopt;
}

bool RenameJournal::MayHaveBegun(std::string_view newArchive, const LsFileCache& listings) {
    const auto [folder, name] = SplitPathView(newArchive);
    return listings.Lookup(folder, NoteName(name)) != LsFileCache::NoSuchFile;
}

}  // namespace orvane
