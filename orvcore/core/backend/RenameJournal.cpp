#include "orvcore/core/backend/RenameJournal.h"

#include <algorithm>

#include "orvcore/core/binary/SideFolder.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Names.h"
#include "platform/Strings.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/RevisionText.h"

namespace orvane {
namespace {

constexpr std::string_view DeletedState = "dead";

std::string NoteOf(std::string_view newArchive) {
    const auto [folder, name] = SplitPathView(newArchive);
    return JoinPath(folder, RenameJournal::NoteName(name));
}

/// Whether every revision of `copy` is one of `old`'s, text and all.
bool IsCopyOf(const rcs::Archive& copy, const rcs::Archive& old) {
    return std::ranges::all_of(copy.history.revisions, [&](const runners::Revision& revision) {
        const runners::Revision* same = old.history.Find(revision.number);
        return same && same->date == revision.date && same->author == revision.author &&
               same->state == revision.state && same->log == revision.log &&
               rcs::TextOf(old, *same) == rcs::TextOf(copy, revision);
    });
}

/// Whether `log` is that of the revision that a rename of `oldArchive` to `newArchive` ends it in. It names the new
/// document as seen from the old one's work folder, or on another drive by its archive.
bool IsRenameTo(std::string_view log, std::string_view oldArchive, std::string_view newArchive) {
    const std::string_view pattern = Text::RenamedTo.text;
    const std::size_t at = pattern.find("%1");
    const std::string_view before = pattern.substr(0, at), after = pattern.substr(at + 2);
    log = Trim(log);
    if (log.size() < before.size() + after.size() || !log.starts_with(before) || !log.ends_with(after)) return false;
    const std::string_view named = log.substr(before.size(), log.size() - before.size() - after.size());
    if (IsSamePath(named, newArchive)) return true;
    const std::string oldWork = RCSFile::GetWorkName(oldArchive), newWork = RCSFile::GetWorkName(newArchive);
    return !oldWork.empty() && !newWork.empty() &&
           IsSamePath(FollowRelativePath(GetFolderOfPath(oldWork), named), newWork);
}

/// A copy holds nothing of its own: with a binary document's, its side folder goes too.
void RemoveCopy(std::string_view newArchive) {
    files::ForceDelete(newArchive);
    if (!files::Exists(newArchive)) files::RemoveDirectory(SideFolder::PathOf(newArchive));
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

bool RenameJournal::IsNoted(std::string_view newArchive) {
    return files::Exists(NoteOf(newArchive));
}

bool RenameJournal::HoldsOnlyRevisionsOf(std::string_view copy, std::string_view old) {
    try {
        const rcs::Archive ours = rcs::Archive::Read(old, rcs::Extent::Texts);
        const rcs::Archive theirs = rcs::Archive::Read(copy, rcs::Extent::Texts);
        // A binary document's texts only name their content, which its side folder holds.
        return IsCopyOf(theirs, ours) && SideFolder(copy, false).HoldsSameAs(SideFolder::PathOf(old));
    } catch (const runners::CommandError&) {
        return false;
    }
}

std::optional<std::string> RenameJournal::SourceOf(std::string_view newArchive) {
    const std::optional<std::string> seen = files::Read(NoteOf(newArchive));
    if (!seen || seen->empty()) return std::nullopt;
    const std::string source = NamesVolume(*seen) || seen->starts_with("\\\\")
                                   ? *seen
                                   : FollowRelativePath(GetFolderOfPath(newArchive), *seen);
    if (source.empty()) return std::nullopt;
    try {
        const rcs::Archive old = rcs::Archive::Read(source, rcs::Extent::Texts);
        const rcs::Archive copy = rcs::Archive::Read(newArchive, rcs::Extent::Texts);
        // Another document was made under the name: the note is not its.
        if (!IsCopyOf(copy, old)) {
            End(newArchive);
            return std::nullopt;
        }
        // The rename ends the old document in a revision that the copy does not have; a kill just after leaves the
        // note. Any other end of it leaves the copy a rename that cannot finish.
        const auto end = std::ranges::find_if(old.history.revisions, [&](const runners::Revision& revision) {
            return revision.state == DeletedState && !copy.history.Find(revision.number);
        });
        if (end == old.history.revisions.end()) return source;
        if (!IsRenameTo(end->log, source, newArchive)) RemoveCopy(newArchive);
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
