#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "programs/orvane/Renames.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

/// Whether a file that the user has locked holds an older revision untouched. The library calls that Modified, being a
/// difference from the head under the user's lock; it is out of date, and `lock` brings the head.
bool OutOfDateUnderLock(const Document& document) {
    return document.Status() == RCSStatus::Modified && document.IsUntouchedOldRevision();
}

/// What the host adds to the library's status, in the order shown: where a deleted document went, whether the copy
/// here holds edits that the status does not show, and who else holds the lock.
std::vector<std::string> Notes(const Document& document) {
    RCSFile& file = document.file;
    std::vector<std::string> notes;
    if (const std::optional<std::string> renamed = document.IsGone() ? RenamedTo(file) : CopyRenamedTo(file))
        notes.push_back("renamed to " + ShownBeside(document.target, *renamed));
    if (!document.target.oldSpelling.empty()) notes.push_back("renamed to " + ShownAsRenamed(document.target));
    if (const std::optional<std::string> from = document.UnfinishedRenameFrom())
        notes.push_back(Concat("rename from ", ShownBeside(document.target, *from), " not finished"));
    // A file of the user's own is not the document's copy: the document has none here.
    if (document.IsInTheWay()) {
        notes.emplace_back("in the way");
    } else if (document.IsNewUnderOldName()) {
        notes.emplace_back("new file");
    } else if (document.HoldsHiddenEdits()) {
        notes.emplace_back("edited");
    }
    const bool saysLocker = document.Status() == RCSStatus::Blocked || !file.IsBlocked() || !document.TracksLocks();
    if (!saysLocker) notes.push_back(Format(Text::StatusBlocked, file.GetLocker()));
    return notes;
}

std::string StatusText(const Document& document) {
    std::string text = OutOfDateUnderLock(document) ? Format(Text::StatusUpdated)
                       : document.IsInTheWay()      ? document.file.GetStatus(RCSStatus::New)
                                                    : document.file.GetStatus(document.Status());
    for (const std::string& note : Notes(document)) text += "; " + note;
    return text;
}

/// Where the repository keeps a document's content beside its archive, as for binary documents, why the head's stored
/// copy does not look whole to what its check-in recorded, which costs no reading of it; empty when it does.
std::string WhyHeadIsUnreadable(const Document& document) {
    GnuRcsFileActions* actions = document.file.GetActions();
    return actions ? actions->WhyRevisionIsUnreadable(document.file.GetHeadRevNum()) : std::string();
}

bool Show(const Document& document) {
    RCSFile& file = document.file;
    // What others deleted is no news in a folder here once its copy is gone too.
    if (!document.target.named && document.IsGone() && !files::Exists(file.WorkFileName())) return true;
    if (document.IsUnreadableOnBranch()) {
        Print({file.GetStatus(RCSStatus::Unknown), "\t\t", document.target.shown});
        return document.CannotReadArchive();
    }
    // Another workstation's change is under way, which is news and no failure: a local archive in use reads as it
    // was meanwhile, while the server keeps this one out of reach until the change is done.
    if (document.IsHeldElsewhere()) {
        Print({file.GetStatus(RCSStatus::Unknown), "\t\t", document.target.shown});
        document.InUseElsewhere();
        return true;
    }
    if (file.Status() == RCSStatus::NotInArchive) {
        // Without a work file it belongs to another branch, or was mistyped.
        if (!files::Exists(file.WorkFileName())) return !document.target.named || document.Fail("no such file");
        const bool hidden = file.GetExtensionData().IgnoreType() && !RCSSetup::TheSetup().sysParam.displayIgnoredExt;
        if (hidden && !document.target.named) return true;
    }
    const bool hasHead = file.Status() != RCSStatus::NotInArchive && file.Status() != RCSStatus::Unknown;
    // A head that cannot be read back is as unknown as one in an archive that cannot be read; its number is known.
    const std::string unreadable =
        hasHead && file.Status() != RCSStatus::Deleted ? WhyHeadIsUnreadable(document) : std::string();
    const std::string status = unreadable.empty() ? StatusText(document) : file.GetStatus(RCSStatus::Unknown);
    Print({status, "\t", hasHead ? file.GetHeadRevNum() : "", "\t", document.target.shown});
    if (file.Status() == RCSStatus::Unknown) return document.CannotReadArchive();
    return unreadable.empty() || document.Fail("its head " + unreadable);
}

class Status : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Operands("PATH", paths_, "Files and folders; by default the current folder", Syntax::Presence::Optional);
        syntax.Footer(
            "Prints a line for each file: its status, its head revision and its path, separated by tabs. The status "
            "is one of\n"
            "  Not In Archive             not in the repository; see 'orvane add'\n"
            "  New                        in the repository, with no copy here; see 'orvane checkout'\n"
            "  Archived                   the copy here is the head, unchanged\n"
            "  Updated                    the copy here comes from an older revision\n"
            "  Locked                     you hold the lock, and the copy is unchanged\n"
            "  Modified                   you hold the lock, and the copy has changes\n"
            "  Modified (Unlocked)        the copy has changes, and you do not hold the lock\n"
            "  Modified (Merge Conflict)  a merge marked conflicts in the copy that are not resolved yet\n"
            "  Blocked by USER            USER holds the lock\n"
            "  Deleted                    removed, or renamed, in the repository\n"
            "  Added on Branch            the document was added on a branch\n"
            "  Unknown                    the archive or its head revision cannot be read, or you may not\n"
            "                             read it\n"
            "and after it, each after \"; \", any of\n"
            "  renamed to PATH            the deleted document, or the one that the copy here comes from, lives\n"
            "                             on under that name\n"
            "  edited                     the copy here has changes that are not checked in, made to an older\n"
            "                             revision or to a document since deleted\n"
            "  in the way                 a file here that was never checked out has the document's name; it is\n"
            "                             not taken for a copy of the document, which has none here\n"
            "  new file                   the file here is no copy of the renamed document, but came after it\n"
            "                             went; 'orvane add' makes it a new document\n"
            "  rename from PATH not finished\n"
            "                             a rename of PATH to this name has begun and not ended; run again, the\n"
            "                             same rename finishes it\n"
            "  Blocked by USER            somebody else holds the lock\n"
            "as in \"Updated; edited; Blocked by USER\". A folder leaves out the documents that are deleted and "
            "have no\ncopy here. A name that the repository cannot hold is told and left out, which counts as a "
            "failure.\n\n"
            "An archive that another workstation is changing on an FTP server just now is Unknown until that is\n"
            "done, as a line on standard error says; that is no failure.\n\n"
            "Exit status: 0 when all went well, 1 after a failure, 2 for wrong usage.");
    }

    bool Run(Workspace& workspace) override {
        if (paths_.empty()) paths_ = {"."};
        return workspace.ForEachBelow(paths_, Show);
    }

private:
    std::vector<std::string> paths_;
};

}  // namespace

std::unique_ptr<Verb> MakeStatus() {
    return std::make_unique<Status>();
}

}  // namespace orvane::cli
