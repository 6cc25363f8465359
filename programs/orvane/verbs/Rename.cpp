#include <filesystem>
#include <system_error>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/Targets.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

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

    /// Whether an archive may stay at the new name is for the library to say.
    bool IsFree(const Document& document) {
        if (files::Exists(document.file.WorkFileName())) return document.Fail("exists already");
        newNameHasHistory_ = document.file.Status() != RCSStatus::NotInArchive;
        return document.Permits(Right::Create);
    }

    bool Leave(const Document& document, const Target& target) {
        RCSFile& file = document.file;
        if (!document.Permits(Right::Rename) || !document.IsAlive() || !document.IsNotBlocked()) return false;
        if (document.HasEdits()) return document.Fail("has changes; check them in first");
        if (!alike_.empty() && !CanMoveArchive(file.GetPrm())) {
            return document.Fail(Concat("cannot be renamed to ", new_, ", which ", alike_,
                                        ": a CVS server cannot move an archive; a CVS administrator can, on a "
                                        "repository reached as :local:"));
        }
        std::error_code missing;
        mode_ = std::filesystem::status(ToHostPath(file.WorkFileName()).value_or(""), missing).permissions();
        if (Succeeded(file.Rename(target.work, true))) return document.Tell("renamed to " + new_);
        return document.CannotBe(
            Concat("renamed to ", new_, newNameHasHistory_ ? ", which has a history of its own" : ""));
    }

    /// A name alike is the archive's own to the repository, and so the archive itself must take the new name.
    static bool CanMoveArchive(const ProjectPrm& prm) {
        return !prm.IsCvsRepository() || (prm.cvs.GetMode() == CvsUtils::ServerMode::Local && prm.cvs.AdminSupported());
    }

    /// The archive does not know that a work file was executable, or private.
    bool Arrive(const Document& document) const {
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
    bool newNameHasHistory_ = false;
    std::filesystem::perms mode_ = std::filesystem::perms::unknown;
    std::string old_;
    std::string new_;
};

}  // namespace

std::unique_ptr<Verb> MakeRename() {
    return std::make_unique<Rename>();
}

}  // namespace orvane::cli
