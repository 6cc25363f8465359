#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

class LsFileCache;

/// A rename of a document makes its new archive as a copy of the old one, and then ends the old one in a revision
/// that names the new. In between, the copy would pass for a second document. Beside it, for that time, lies a note
/// of the archive that it copies: found there, it tells the copy for the first half of a rename that has not finished,
/// at work still or cut short, which the same rename run again finishes. The stock programs pass over the note.
class RenameJournal {
public:
    /// Notes, before the copy is made, that `newArchive` is to be a copy of `oldArchive`, and has `listings` ask for
    /// the note again. False, with `files::LastError` set, where the note cannot be written.
    static bool Begin(std::string_view oldArchive, std::string_view newArchive, LsFileCache& listings);
    /// The rename to `newArchive` has ended, one way or the other.
    static void End(std::string_view newArchive);
    /// The archive that `newArchive` is a copy of, where a rename to it has begun and not ended. A note that a rename
    /// killed just after it ended the old document left, or whose old archive is gone, goes; so does one beside an
    /// archive that is no copy of the old one, which another document has made under the name since. Where the old
    /// document has ended otherwise, removed or renamed to another name, the rename can never finish: its copy holds
    /// nothing that the old archive does not, and goes with its note.
    static std::optional<std::string> SourceOf(std::string_view newArchive);
    /// Whether a rename to `newArchive` may have begun: false only where `listings` holds a listing of its folder,
    /// still good, without its note. Reads no file, so that a walk of many documents, each asked this, has the
    /// listing that it made of their folder answer for them all.
    static bool MayHaveBegun(std::string_view newArchive, const LsFileCache& listings);
    /// Whether a rename to `newArchive` has begun and not ended, as far as its note tells.
    static bool IsNoted(std::string_view newArchive);
    /// Whether every revision of the archive `copy` is one of `old`'s, stored with the same text, date, author, state
    /// and log, and with the same content in a side folder: a copy that was made of it before it went on. Numbers and
    /// dates alone are not enough: another document added in the same second under the new name has them too.
    static bool HoldsOnlyRevisionsOf(std::string_view copy, std::string_view old);

    /// The name of the note of a rename to the archive named `archiveName`, in that archive's folder. It is named by
    /// a digest of the name, folded as the repository folds names: a name may be longer than a file's name can be,
    /// and a name alike is the same name there.
    static std::string NoteName(std::string_view archiveName);
};

}  // namespace orvane
