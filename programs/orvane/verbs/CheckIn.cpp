#include "orvcore/projects/ProjectData.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "programs/orvane/Editor.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

class CheckIn : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Flag("-f,--force", force_,
                    "Store the work file even where it was made from an older revision than the head, or is a copy "
                    "of one, over that head");
        syntax.Flag("-l,--lock", keepLock_, "Keep the lock");
        syntax.Option("-m,--message", "TEXT", typedMessage_,
                      "The log message. Without it, on a terminal, $VISUAL or $EDITOR opens for it");
        syntax.Option("-s,--state", "STATE", state_, "The workflow state of the new revision");
        syntax.Operands("FILE", files_, "The files. An unchanged one gets a revision only with -s");
    }

    bool Run(Workspace& workspace) override {
        if (typedMessage_) {
            message_ = *typedMessage_;
        } else if (OnTerminal()) {
            const std::optional<std::string> written = EditMessage(files_);
            if (!written) return false;
            message_ = *written;
        }
        return workspace.ForEachFile(files_, [&](const Document& document) {
            if (!document.Permits(Right::Modify)) return false;
            if (!force_ && document.IsInTheWay()) return document.RefuseInTheWay(StoreItAnyway);
            if (!document.IsAlive(force_)) return false;
            if (!files::IsFile(document.file.WorkFileName())) return document.Fail("there is no work file");
            if (!document.IsResolved()) return false;
            // What the user stores on purpose becomes the work on the head, which it then replaces.
            if (force_ && !document.CountAsMadeFromHead()) return false;
            // Only the archive can tell that nothing is to be stored: a cached copy may be damaged.
            const bool unchanged = state_.empty() && !document.HasEdits() && document.file.ArchiveHoldsWorkFile();
            // An old revision, as a backup brings back, would undo the revisions since.
            if (unchanged && !document.ComesFromHead()) return document.RefuseOlder(StoreAnyway);
            return unchanged ? SkipUnchanged(document) : Store(workspace, document);
        });
    }

private:
    bool SkipUnchanged(const Document& document) const {
        RCSFile& file = document.file;
        if (keepLock_) return document.LockForEditing() && document.Tell("unchanged");
        if (file.IsLocked()) {
            if (!Succeeded(file.SetLock(false, true))) return document.CannotBe("unlocked");
            document.Announce(Event::UnLock);
        }
        return document.Tell("unchanged");
    }

    bool Store(Workspace& workspace, const Document& document) const {
        RCSFile& file = document.file;
        const std::string state = file.GetPrm().StateNameToAbbr(state_).value_or(state_);
        if (!state.empty() && !MaySet(document, state)) return false;

        // RCS wants a lock for the length of a check-in, whatever the project's mode.
        const bool held = file.IsLocked();
        if (document.TracksLocks() ? !document.Lock(false, {}, force_) : !document.CanCatchUp(false)) return false;
        // A check-in killed once the archive has the revision leaves this record, with what the check-in set out to
        // store, which then tells that the revision is the user's own, made from here.
        const bool useFileTime = file.GetPrm().ciTimeMode == TimeMode::ArchiveTime;
        if (Succeeded(file.CheckIn({.lock = keepLock_,
                                    .message = message_,
                                    .state = state,
                                    .useFileTime = useFileTime,
                                    .beforeStoring = [&] { workspace.SaveRecordOf(file); }}))) {
            document.Announce(Event::CheckIn, message_);
            if (!state.empty()) document.announcements.AddState(file, state, message_);
            return document.Tell("checked in as " + file.CheckedOutRevision());
        }
        if (!held && document.TracksLocks()) file.SetLock(false, true);
        return document.CannotBe("checked in");
    }

    static bool MaySet(const Document& document, const std::string& state) {
        ProjectData& project = document.file.GetProjectData();
        if (project.prm.IsCvsRepository()) return document.Fail("a check-in to CVS cannot set a state");
        if (!project.prm.StateExists(state)) return document.Fail(Concat("the project has no state '", state, "'"));
        return state == document.file.GetNormalState() || !project.PermitSetStateAction(state, true).denied ||
               document.Fail(Concat("you may not set the state '", state, "'"));
    }

    static constexpr std::string_view StoreAnyway = "store them over it with 'checkin -f'";
    static constexpr std::string_view StoreItAnyway = "store it over the document with 'checkin -f'";

    bool force_ = false;
    bool keepLock_ = false;
    std::optional<std::string> typedMessage_;
    std::string message_;
    std::string state_;
    std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<Verb> MakeCheckIn() {
    return std::make_unique<CheckIn>();
}

}  // namespace orvane::cli
