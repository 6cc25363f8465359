#include <algorithm>
#include <filesystem>
#include <system_error>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/backend/RenameJournal.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/Renames.h"
#include "programs/orvane/Targets.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

/// What tells one history from another: a copy of an archive holds the same, whoever has locked what since.
struct Revision {
    std::string number;
    std::time_t time = 0;
    std::string author;
    std::string state;
    std::string message;
    bool operator==(const Revision&) const = default;
};

std::vector<Revision> HistoryOf(RCSFile& file) {
    std::vector<Revision> history;
    file.GetRevisionInfo([&](const RevisionInfo& each) {
        history.push_back({each.revision, each.time, each.author, each.state, each.description});
    });
    return history;
}

class Rename : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Operand("OLD", old_, "A file without changes that are not checked in");
        syntax.Operand("NEW", new_, "A path that no document has, or had");
    }

    bool Run(Workspace& workspace) override {
        // The name as typed: on disk it may be the old one, in another letter case.
        const Target target{JoinPath(GetFolderOfPath(Resolve(new_)), GetNameOfPath(TypedPath(new_))), new_};
        const bool caseOnly = Resolve(new_) == Resolve(old_);
        alike_ = caseOnly ? DiffersOnlyIn(GetNameOfPath(TypedPath(new_)), GetNameOfPath(Resolve(old_))) : "";
        if (target.work == Resolve(old_)) return Fail(new_ + ": is the name that the file has");
        if (new_.ends_with('/')) return Fail(new_ + ": a file's new name must follow the folder");
        if (!caseOnly && !workspace.With(target, [this](const Document& document) { return IsFree(document); })) {
            return false;
        }
        const bool renamed = workspace.ForEachFile({old_}, [&](const Document& document) {
            return Leave(document, target);
        }) && workspace.With(target, [this](const Document& document) { return Arrive(document); });
        if (renamed && !caseOnly) workspace.With(TypedTarget(old_), LetGo);
        return renamed;
    }

private:
    /// The copy here went with the document, so that a file that comes under the old name later is a new one.
    static bool LetGo(const Document& document) {
        if (document.IsGone()) document.file.MarkWorkfileSame(document.file.GetHeadRevNum());
        return true;
    }

    /// Whether an archive may stay at the new name is for the library to say. A work file there is kept; it may be
    /// the copy that a rename to this name, cut short, brought already.
    bool IsFree(const Document& document) {
        RCSFile& file = document.file;
        newWork_ = !files::Exists(file.WorkFileName())        ? NewWork::None
                   : document.Status() == RCSStatus::Archived ? NewWork::HeadCopy
                                                              : NewWork::Other;
        if (file.Status() != RCSStatus::NotInArchive) {
            newHistory_ = HistoryOf(file);
            newArchive_ = file.RcsFileName();
        }
        return document.Permits(Right::Create);
    }

    /// Whether the repository has this rename already, as one that was cut short after the old document ended leaves
    /// it: then what is left is to be done here.
    bool WentAlready(const Document& document, const Target& target) const {
        if (!document.IsGone()) return false;
        const std::optional<std::string> renamed = RenamedTo(document.file);
        return renamed && *renamed == target.work && newWork_ != NewWork::Other;
    }

    /// The copy here goes with the document, as a check-out that follows the rename takes it, unless it holds edits.
    bool Follow(const Document& document) {
        RCSFile& file = document.file;
        if (files::Exists(file.WorkFileName())) {
            if (document.HoldsHiddenEdits()) return document.Fail(document.Fate());
            KeepModeOf(file);
            if (!ForceDeleteFile(file.WorkFileName())) return document.CannotBe("deleted: " + files::LastErrorText());
        }
        following_ = true;
        renamer_ = HeadAuthor(file);
        return document.Tell("renamed to " + new_);
    }

    void KeepModeOf(const RCSFile& file) {
        std::error_code missing;
        mode_ = std::filesystem::status(ToHostPath(file.WorkFileName()).value_or(""), missing).permissions();
    }

    bool Leave(const Document& document, const Target& target) {
        RCSFile& file = document.file;
        if (!document.Permits(Right::Rename)) return false;
        if (WentAlready(document, target)) return Follow(document);
        if (newWork_ != NewWork::None) return cli::Fail(new_ + ": exists already");
        if (!document.IsAlive() || !document.IsNotBlocked()) return false;
        if (document.HasEdits()) return document.Fail("has changes; check them in first");
        if (!alike_.empty() && !CanMoveArchive(file.GetPrm())) {
            return document.Fail(Concat("cannot be renamed to ", new_, ", which ", alike_,
                                        ": a CVS server cannot move an archive; a CVS administrator can, on a "
                                        "repository reached as :local:"));
        }
        KeepModeOf(file);
        if (Succeeded(file.Rename(target.work, true))) return document.Tell("renamed to " + new_);
        return document.CannotBe(Concat("renamed to ", new_, WhatTheNewNameHolds(file)));
    }

    /// Of a new name that has an archive: whose history that is. A rename that was cut short left a copy of the
    /// document's own, which the next rename takes up.
    std::string WhatTheNewNameHolds(RCSFile& file) const {
        if (!newHistory_) return {};
        const std::vector<Revision> history = HistoryOf(file);
        // The same numbers, dates and logs are not enough: another document added in the same second has them.
        const bool copy = std::ranges::all_of(*newHistory_,
                                              [&](const Revision& revision) {
                                                  return std::ranges::find(history, revision) != history.end();
                                              }) &&
                          (!file.GetPrm().IsRawRcsRepository() ||
                           RenameJournal::HoldsOnlyRevisionsOf(newArchive_, file.RcsFileName()));
        return copy ? ", where a rename of it that was cut short left a copy of it"
                    : ", which has a history of its own";
    }

    /// A name alike is the archive's own to the repository, and so the archive itself must take the new name.
    static bool CanMoveArchive(const ProjectPrm& prm) {
        return !prm.IsCvsRepository() || (prm.cvs.GetMode() == CvsUtils::ServerMode::Local && prm.cvs.AdminSupported());
    }

    /// The archive does not know that a work file was executable, or private.
    bool Arrive(const Document& document) const {
        // The old document has ended, so a note that a rename killed just after that left goes.
        if (GnuRcsFileActions* actions = document.file.GetActions(); following_ && actions) actions->EndRenamedFrom();
        // A rename cut short after the copy came here had said so.
        if (following_ && newWork_ == NewWork::HeadCopy) return true;
        // Another user's rename was announced when it was made.
        if (!following_ || renamer_ == document.file.GetPrm().CurrentUserName())
            document.Announce(Event::Rename, "Renamed from " + GetNameOfPath(Resolve(old_)));
        if (!document.RetrieveHead()) return false;
        if (mode_ == std::filesystem::perms::unknown) return true;
        std::error_code unsupported;
        std::filesystem::permissions(ToHostPath(document.file.WorkFileName()).value_or(""), mode_, unsupported);
        document.file.SetWorkFileRwMode(false, false);
        return true;
    }

    /// How the new name differs from the old, where only in letter case or normal form.
    std::string alike_;
    enum class NewWork { None, HeadCopy, Other };
    NewWork newWork_ = NewWork::None;
    /// The history of the new name's archive, where it has one.
    std::optional<std::vector<Revision>> newHistory_;
    std::string newArchive_;
    /// The document had gone to the new name already, and its copy here follows it.
    bool following_ = false;
    std::string renamer_;
    std::filesystem::perms mode_ = std::filesystem::perms::unknown;
    std::string old_;
    std::string new_;
};

}  // namespace

std::unique_ptr<Verb> MakeRename() {
    return std::make_unique<Rename>();
}

}  // namespace orvane::cli
