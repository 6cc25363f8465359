#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/UserGroup.h"
#include "programs/orvane/Announcements.h"
#include "programs/orvane/Targets.h"

namespace orvane::cli {

using Right = UserGroup::GroupPermissions;

/// Says that the user lacks `right` in `project`, naming it as the project's Security page does. Always false.
bool RefuseWithout(const ProjectData& project, Right right);

/// A file in a verb's hands, with the checks that the library leaves to its host. A check that fails says why.
struct Document {
    RCSFile& file;  ///< Its status is up to date.
    const Target& target;
    Announcements& announcements;

    /// "PATH: text", on standard output and on standard error. The first is always true, the second false.
    bool Tell(std::string_view text) const;
    bool Fail(std::string_view reason) const;
    /// After a failed operation: "cannot be " and `done`, with the RCS runner's reason if it gave one.
    bool CannotBe(std::string_view done) const;
    /// Notes an action that has succeeded, for the project's mail and event log.
    void Announce(Event event, std::string_view description = {}) const { announcements.Add(file, event, description); }

    /// Says that the archive cannot be read, where it is and why; false, as `Fail`.
    bool CannotReadArchive() const;
    bool CannotReadArchive(std::string_view why) const;
    /// Whether the archive reads whole; it says why not, as `CannotReadArchive`. Where another kind of repository
    /// keeps it, or there is none, true.
    bool IsReadable() const;
    /// After a revision could not be retrieved: says so, and returns true, where the archive has no such revision,
    /// by number or by symbolic name, or no revision on a branch that it is given the number of. False where it may
    /// have it.
    bool SaysWhereRevisionIsMissing(std::string_view revision) const;
    bool Permits(Right right) const;
    /// Whether it has an archive that can be read.
    bool IsArchived() const;
    /// Whether another workstation holds its archive on an FTP server locked just now, where the library finds no
    /// archive, or none that reads.
    bool IsHeldElsewhere() const;
    /// Says that its archive is in use, as `Fail`.
    bool InUseElsewhere() const;
    /// Whether its archive is there but cannot be read, where the library says Not In Archive. On a branch the library
    /// takes a head that does not come for a document that has no revision there; its trunk's head comes all the same
    /// from an archive that reads.
    bool IsUnreadableOnBranch() const;
    /// Whether its head is deleted: it was removed or renamed, not added on another branch.
    bool IsGone() const;
    /// Of a document that `IsGone`, or whose copy here comes from another that had its name (`CopyRenamedTo`): whether
    /// it was removed or renamed, and to what; and where the work file holds edits, that they stay, and what to do with
    /// them.
    std::string Fate() const;
    /// Whether the work file is a new file under the old name of a document that was renamed: it came after the
    /// copy of that document went from here, or was never checked out, and holds other bytes. `orvane add` makes a new
    /// document of it.
    bool IsNewUnderOldName() const;
    /// Whether the work file holds edits of a copy of another document than the one that has its name now, which was
    /// renamed (`CopyRenamedTo`).
    bool HoldsEditsOfRenamed() const;
    /// Where its archive is the copy that a rename of another document is making, which has not ended, at work still
    /// or cut short: the work path of that document. The copy is not a document of its own, and no verb takes it for
    /// one, but the same rename run again finishes it.
    std::optional<std::string> UnfinishedRenameFrom() const;
    /// Says so, and how to go on; false, as `Fail`.
    bool RefuseUnfinishedRename(const std::string& from) const;
    /// Whether the work file holds edits that the status does not show: edits made to an older revision, which is
    /// "Updated", or to a document that has since been deleted; or any bytes other than its revision's, which a
    /// check-out would lose.
    bool HoldsHiddenEdits() const;
    /// Whether, beyond that, it is not deleted, and the work file is not a file in the way of it. `overWorkFile`, where
    /// the user has said that the work file may be written over, lets a file in the way pass.
    bool IsAlive(bool overWorkFile = false) const;
    /// Whether the work file is not a copy of the document but a file that stands where its copy would: it holds other
    /// bytes than the head, was never found to hold a revision of it here, and is not locked. Such is a file of the
    /// user's own under a name that another workstation gave a document, by adding or renaming it; no verb takes it
    /// for the document's copy, which would put its bytes over the document at the next check-in.
    bool IsInTheWay() const;
    /// Says that the work file is in the way, and how to go on; false, as `Fail`. `storeAnyway` is added, where the
    /// verb has a way to store it over the document all the same.
    bool RefuseInTheWay(std::string_view storeAnyway = {}) const;
    bool IsNotBlocked() const;
    /// After a lock of CVS with concurrent changes was refused: whether no other user holds one; else it says who.
    bool IsNotEditedElsewhere() const;
    /// Whether the work file holds edits. One that differs from its base only in the values of keywords, as Orvane
    /// writes them, holds none, though the library's byte comparison counts it as edited.
    bool HasEdits() const;
    /// Whether the work file may be deleted or written over without losing a byte: it is just the revision that it
    /// was made from, keywords' values aside (`RCSFile::WorkFileIsItsRevision`). A package whose parts are its
    /// revision's, in other bytes, has no edits, but is not just its revision.
    bool IsJustItsRevision() const;
    /// The status as the user is to see it: a file made from the head that the library finds modified, but that holds
    /// no edits, has the status of its archive.
    RCSStatus Status() const;
    /// Whether the work file can go without loss, or the user has said that it may.
    bool MayDiscardWorkFile(bool force) const;
    /// Makes the work file count as made from the head, as a merge by hand leaves it, keeping every byte of it. False,
    /// after saying why, where that cannot be done.
    bool CountAsMadeFromHead() const;
    /// Whether the work file comes from the head, or can be replaced by it. `storeAnyway` is added to the refusal,
    /// where the verb has a way to store the work file all the same.
    bool CanCatchUp(bool force, std::string_view storeAnyway = {}) const;
    /// Whether the work file is recorded as made from the head, or, without a record, is writable and newer than it.
    bool ComesFromHead() const;
    /// Whether the work file holds, untouched, an older revision than the head: it is out of date, not edited.
    bool IsUntouchedOldRevision() const;
    /// Refuses a work file that was made from an older revision than the head, as `CanCatchUp` does, and says how its
    /// changes and the head's come together: by 'orvane merge', or, where Orvane cannot merge, by hand.
    bool RefuseOlder(std::string_view storeAnyway = {}) const;
    /// Where Orvane cannot merge `changes` (such as "revision 1.1") into the work file: why not, and how the user makes
    /// them by hand, beginning with a look at `revision`. The caller says how the result is then stored.
    std::string MergeByHand(std::string_view changes, std::string_view revision) const;

    /// Whether a revision of it could be stored: where the repository has lost what that needs, it says why, as a
    /// status of it does, after "cannot be " and `done`.
    bool CanStore(std::string_view done) const;
    /// Takes the lock, unless the user has it, and makes sure that the work file comes from the locked head: a check-in
    /// would otherwise undo the revisions between the two. An older work file is replaced. If it holds edits, that
    /// needs `force`; without, a lock that this call took is released. `storedAsItIs`, for a check-in that the user
    /// forced, lets a file in the way pass: its bytes are to become the document's next revision.
    bool Lock(bool force = false, std::string_view storeAnyway = {}, bool storedAsItIs = false) const;
    /// The same for a lock that is to stay, which is announced if it is new.
    bool LockForEditing(bool force = false) const;
    /// Replaces the work file by the head, or by another revision. Only the first says why it fails.
    bool RetrieveHead() const;
    bool Replace(std::string_view revision) const;
    /// Whether the work file is clear of the conflicts that a merge marked in it.
    bool IsResolved() const;
    /// Whether a lock shows in the status. CVS, with concurrent changes, neither reports locks nor wants one.
    bool TracksLocks() const;
};

}  // namespace orvane::cli
