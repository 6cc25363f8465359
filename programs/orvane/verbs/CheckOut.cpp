#include <algorithm>
#include <deque>

#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "programs/orvane/Interruption.h"
#include "programs/orvane/Renames.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"
#include "runners/rcs/HeadsAhead.h"

namespace orvane::cli {
namespace {

class CheckOut : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Flag("-l,--lock", lock_, "Lock the file as well");
        syntax.Flag("-f,--force", force_, "Discard changes that are not checked in");
        syntax.Option("-r,--revision", "REV", revision_, "A revision number or symbolic name; by default the head");
        syntax.Option("-o,--output", "OUT", output_,
                      "Write to this file, or with - to standard output, and leave the work file alone");
        syntax.Operands("FILE", files_, "The files. A folder stands for all its files that are missing or out of date");
    }

    std::string_view Misuse() const override {
        return !output_.empty() && files_.size() > 1 ? "-o takes one file" : "";
    }

    bool Run(Workspace& workspace) override {
        if (!output_.empty() && (ToStandardOutput() || !IsSamePath(Resolve(output_), Resolve(files_.front())))) {
            return MayOverwriteOutput(workspace) &&
                   workspace.ForEachFile(files_, [this](const Document& document) { return ToOutput(document); });
        }
        // The heads of a batch of missing work files are read and written on other threads while the batch before
        // is checked out; each is then put in place, and said to be, in its turn.
        rcs::HeadsAhead batch;
        const auto writeAhead = [&](const std::vector<const Document*>& coming) {
            if (lock_ || !revision_.empty()) return;
            if (!coming.empty()) ReadAheadAfter(coming.front()->file.WorkFilePath(), batch);
            if (coming.size() < 2) return;
            std::vector<rcs::HeadsAhead::Wanted> wanted;
            for (const Document* document : coming) {
                RCSFile& file = document->file;
                // Nothing is written for a user who may not read it, even under a scratch name.
                if (file.Status() != RCSStatus::New || !file.GetPrm().IsRawRcsRepository() ||
                    !file.GetProjectData().HasPermission(Right::Read) || document->UnfinishedRenameFrom()) {
                    continue;
                }
                wanted.push_back({.work = file.WorkFileName(),
                                  .archive = file.RcsFileName(),
                                  .revision = file.BranchNum(),
                                  .unixLineEnds = file.GetPrm().unixWorkFiles});
            }
            batch.Write(std::move(wanted));
        };
        // The documents of the next folder are opened while this one is written: their archives are read ahead.
        const auto hear = [this](const std::vector<std::string>& folders) {
            foldersComing_.insert(foldersComing_.begin(), folders.begin(), folders.end());
        };
        const bool walked = workspace.ForEachBelow(
            files_,
            [this, &workspace](const Document& document) {
                // Bringing the heads follows what others did; a revision asked for by name leaves the rest alone.
                if (!document.target.named && revision_.empty() && document.IsGone()) {
                    return Follow(workspace, document);
                }
                if (!document.target.oldSpelling.empty() && revision_.empty()) return TakeNewSpelling(document);
                // A rename that has not finished is making a copy of a document, not a second one.
                if (!document.target.named && document.UnfinishedRenameFrom()) return true;
                // Not even -f writes the document over a file of the user's own met in a folder.
                if (!document.target.named && document.IsInTheWay()) return document.RefuseInTheWay();
                // Edits to a document that was renamed stay, as those of a deleted one do.
                if (!document.target.named && revision_.empty() && document.HoldsEditsOfRenamed()) {
                    return document.Tell(document.Fate());
                }
                return (!document.target.named && !IsWanted(document.file)) || ToWorkFile(document);
            },
            writeAhead, hear);
        return FollowRenames(workspace) && walked;
    }

private:
    /// Has the archives of the folder that comes after this one read ahead. Of the folders that the walk has told of,
    /// those before this one have been passed, but for those below it; and so have those above it.
    void ReadAheadAfter(const std::string& folder, rcs::HeadsAhead& batch) {
        if (const auto here =
                std::ranges::find_if(foldersComing_, [&](const std::string& each) { return IsSamePath(each, folder); });
            here != foldersComing_.end()) {
            const auto passed = std::remove_if(foldersComing_.begin(), here + 1, [&](const std::string& each) {
                return !PathStartsWith(each, folder) || IsSamePath(each, folder);
            });
            foldersComing_.erase(passed, here + 1);
        }
        while (!foldersComing_.empty() && PathStartsWith(folder, foldersComing_.front())) foldersComing_.pop_front();
        if (foldersComing_.empty() || foldersComing_.front() == readAhead_) return;
        readAhead_ = foldersComing_.front();
        batch.ReadAhead(RCSFile::GetRCSPath(JoinPath(readAhead_, "any")).folder,
                        RCSSetup::TheSetup().sysParam.rcsSuffix);
    }

    /// A copy of a document that has been removed goes, and that of one renamed makes way for the new name; unless
    /// it holds edits, which stay where they are. Nothing else is lost: what goes is the text of a revision.
    bool Follow(Workspace& workspace, const Document& document) {
        RCSFile& file = document.file;
        const std::optional<files::Info> copy = files::Examine(file.WorkFileName());
        if (!copy) return true;
        if (document.HoldsHiddenEdits()) return document.Tell(document.Fate());
        // Where a file of the user's own has the new name, the copy here is all there is of the document for now.
        if (const std::optional<std::string> renamed = RenamedTo(file); renamed && IsInTheWay(workspace, *renamed)) {
            const std::string shown = ShownBeside(document.target, *renamed);
            return document.Tell(Concat("renamed to ", shown, ", but ", shown,
                                        " here is another file, in the way; the copy here stays until that file "
                                        "is moved aside"));
        }
        // A copy that is written to meanwhile is no longer the one that was found untouched.
        const auto untouched = [&copy](const files::Info& now) {
            return now.modified == copy->modified && now.size == copy->size;
        };
        if (!files::ForceDeleteIf(file.WorkFileName(), untouched)) {
            return document.Fail("cannot be deleted here: " + files::LastErrorText());
        }
        // A file that comes under the name later is no copy of the document.
        file.MarkWorkfileSame(file.GetHeadRevNum());
        const std::optional<std::string> renamed = RenamedTo(file);
        if (!renamed) return document.Tell("removed; the copy here went with it");
        const std::string shown = ShownBeside(document.target, *renamed);
        renamedTo_.push_back(shown);
        return document.Tell(Concat("renamed to ", shown, "; the copy here went with it"));
    }

    /// Whether a file that is not the document's copy has the work path.
    static bool IsInTheWay(Workspace& workspace, const std::string& work) {
        if (!files::Exists(work)) return false;
        bool inTheWay = false;
        workspace.With({.work = work, .shown = DisplayPath(work), .named = false}, [&](const Document& document) {
            inTheWay = document.IsInTheWay();
            return true;
        });
        return inTheWay;
    }

    /// A rename that changed only the letter case or the normal form of a name moved the archive, and left the copy
    /// here under the spelling that no document has now: it takes the new one, with all that it holds, and is then
    /// brought up to date as any other copy.
    bool TakeNewSpelling(const Document& document) {
        RCSFile& file = document.file;
        const std::string shown = ShownAsRenamed(document.target);
        const std::string copy = JoinPath(GetFolderOfPath(file.WorkFileName()), document.target.oldSpelling);
        if (!files::Move(copy, file.WorkFileName(), files::Existing::Keep))
            return document.Fail(Concat("cannot be renamed to ", shown, " here: ", files::LastErrorText()));
        if (IsWanted(file)) respelled_.push_back(shown);
        return document.Tell(Concat("renamed to ", shown, "; the copy here went with it"));
    }

    /// The new names that the walk has not brought already.
    bool FollowRenames(Workspace& workspace) {
        // A copy that took its document's new spelling is there, but may be out of date.
        std::vector<std::string> missing = respelled_;
        for (const std::string& shown : renamedTo_) {
            if (!files::Exists(Resolve(shown))) missing.push_back(shown);
        }
        if (missing.empty() || Interruption::Requested()) return true;
        return workspace.ForEachFile(missing, [this](const Document& document) { return ToWorkFile(document); });
    }

    bool IsWanted(const RCSFile& file) const {
        if (file.Status() == RCSStatus::NotInArchive || file.Status() == RCSStatus::Deleted) return false;
        if (lock_ || !revision_.empty() || file.Status() == RCSStatus::Unknown) return true;
        return file.Status() == RCSStatus::New || file.Status() == RCSStatus::Updated || (force_ && file.IsModified());
    }

    bool ToWorkFile(const Document& document) const {
        RCSFile& file = document.file;
        if (!force_ && document.IsInTheWay()) return document.RefuseInTheWay();
        if (!(revision_.empty() ? document.IsAlive(force_) : document.IsArchived())) return false;
        // A work file that is missing is looked up once: it has no edits to lose.
        bool exists = files::Exists(file.WorkFileName());
        const bool mayHoldEdits = exists || files::LastError() != files::Error::NotFound;
        if (mayHoldEdits && !force_ && !document.IsJustItsRevision()) {
            // Edits made to an older revision than the head can still be merged into it.
            if (exists && revision_.empty() && !document.ComesFromHead()) return document.RefuseOlder();
            return document.MayDiscardWorkFile(false);
        }
        if (lock_ && !document.LockForEditing(force_)) return false;
        // A lock may have brought the head.
        if (lock_) exists = files::Exists(file.WorkFileName());

        if (!revision_.empty()) {
            if (!document.Replace(revision_)) return NoSuchRevision(document);
            return document.Tell("checked out " + revision_);
        }
        // CVS may still hold a file with the head's text to a revision that was named before.
        const bool upToDate = exists && !file.WorkfileIsDiff() && !file.IsCvsRepository() && !file.WorkFileHasEdits();
        return (upToDate || document.RetrieveHead()) &&
               document.Tell(Concat("checked out ", file.GetHeadRevNum(), lock_ ? ", locked" : ""));
    }

    /// As for other programs, "-" is standard output.
    bool ToStandardOutput() const { return output_ == "-"; }

    /// The output may itself be a document with edits.
    bool MayOverwriteOutput(Workspace& workspace) const {
        const Target output{Resolve(output_), output_};
        if (force_ || ToStandardOutput() || !files::IsFile(output.work) || !IsInProject(output.work)) return true;
        return workspace.With(output, [](const Document& document) {
            return document.file.Status() == RCSStatus::NotInArchive || document.MayDiscardWorkFile(false);
        });
    }

    bool ToOutput(const Document& document) const {
        RCSFile& file = document.file;
        if (!document.IsArchived() || (lock_ && !document.LockForEditing(force_))) return false;
        if (ToStandardOutput()) return ToStandardOutput(document);
        std::string output = Resolve(output_);
        if (output.empty()) return document.Fail("cannot be written to " + output_);
        return Succeeded(file.RetrieveTmpRevision(revision_, output, file.GetPrm().keyExpand)) ||
               NoSuchRevision(document);
    }

    /// Into a scratch file first, where the store checks the revision whole: a damaged one writes nothing.
    bool ToStandardOutput(const Document& document) const {
        RCSFile& file = document.file;
        const Scratch copy = Scratch::NewFile("out");
        std::string path = copy.Path();
        if (!Succeeded(file.RetrieveTmpRevision(revision_, path, file.GetPrm().keyExpand))) {
            return NoSuchRevision(document);
        }
        const std::optional<std::string> bytes = files::Read(copy.Path());
        if (!bytes) return document.Fail("cannot be read back: " + files::LastErrorText());
        Write(*bytes);
        return FlushOutput();
    }

    bool NoSuchRevision(const Document& document) const {
        const std::string to = output_.empty()      ? std::string()
                               : ToStandardOutput() ? std::string(" to standard output")
                                                    : " into " + output_;
        const std::string why = TakeUnsaidRefusal();
        return document.IsReadable() && (!why.empty() || !document.SaysWhereRevisionIsMissing(revision_)) &&
               document.Fail(Concat("cannot retrieve ", revision_.empty() ? "the head" : "revision ", revision_, to,
                                    why.empty() ? "" : ": ", why));
    }

    bool lock_ = false;
    bool force_ = false;
    std::string revision_;
    std::string output_;
    std::vector<std::string> files_;
    std::deque<std::string> foldersComing_;
    std::vector<std::string> renamedTo_;
    std::vector<std::string> respelled_;
    std::string readAhead_;
};

}  // namespace

std::unique_ptr<Verb> MakeCheckOut() {
    return std::make_unique<CheckOut>();
}

}  // namespace orvane::cli
