#include "orvcore/core/backend/ArchiveNameClaim.h"
#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Claim.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/Ftp.h"
#include "programs/orvane/Interruption.h"
#include "programs/orvane/Renames.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"
#include "runners/rcs/Writer.h"

namespace orvane::cli {
namespace {

class Add : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Option("-m,--message", "TEXT", message_, "The log message");
        syntax.Operands("PATH", paths_, "Files, or folders to add all new files from. A deleted file is restored");
    }

    bool Run(Workspace& workspace) override {
        // The archives of a batch of new documents are written first and wait for the disk together; each is then
        // made, and said to be, in its turn. One document alone waits as it would anyway.
        rcs::NewArchives batch;
        const auto writeAhead = [&](const std::vector<const Document*>& coming) {
            if (coming.size() < 2) return;
            for (const Document* document : coming) {
                // Each may have to ask, and the user has already said to stop.
                if (Interruption::Requested()) return;
                if (MayCreate(document->file)) document->file.StageCreate(RequestFor(document->file));
            }
            batch.MakeDurable();
        };
        return workspace.ForEachBelow(
            paths_,
            [this](const Document& document) {
                RCSFile& file = document.file;
                if (document.IsUnreadableOnBranch()) return document.CannotReadArchive();
                if (file.Status() == RCSStatus::NotInArchive || WasBeingMade(file)) return Create(document);
                if (!document.IsArchived()) return false;
                if (!document.target.named) return true;
                if (file.Status() == RCSStatus::Deleted) return Restore(document);
                return document.IsAlive() && document.Fail("has been added already");
            },
            writeAhead);
    }

private:
    CreateRequest RequestFor(RCSFile& file) const {
        return {.message = message_, .useFileTime = file.GetPrm().ciTimeMode == TimeMode::ArchiveTime};
    }

    /// An archive that the status could not read, as it held no revision yet, and that reads now: another
    /// workstation's add at work on a server, or one that stopped before its first revision. On an FTP server the
    /// other add may hold the archive locked while it puts the first revision in, and no read gets it meanwhile.
    /// `Create` tells which.
    static bool WasBeingMade(RCSFile& file) {
        if (file.Status() != RCSStatus::Unknown) return false;
        if (file.ReadHeadRevisionInfo().has_value()) return true;
        return file.GetPrm().IsFtpRepository() && FtpArchiveAtWork(file.WorkFileName()) == FtpArchiveWork::Adding;
    }

    /// What `Create` would go on to create, asked without a word to the user.
    static bool MayCreate(RCSFile& file) {
        ProjectData& project = file.GetProjectData();
        return file.Status() == RCSStatus::NotInArchive && files::IsFile(file.WorkFileName()) &&
               !file.GetExtensionData().IgnoreType() && project.HasPermission(Right::Read) &&
               project.HasPermission(Right::Create);
    }

    bool Create(const Document& document) const {
        RCSFile& file = document.file;
        if (!files::IsFile(file.WorkFileName())) return !document.target.named || document.Fail("no such file");
        if (file.GetExtensionData().IgnoreType()) {
            return !document.target.named || document.Fail("files of this type are ignored");
        }
        if (!document.Permits(Right::Create)) return false;

        if (!Succeeded(file.Create(RequestFor(file)))) return CannotCreate(document);
        // A server may hide the archive for a moment while another workstation looks into it.
        if (file.GetHeadRevNum().empty()) {
            file.InvalidateStatus();
            file.UpdateStatus(false);
        }
        document.Announce(Event::Create, message_);
        return document.Tell("added as " + file.GetHeadRevNum());
    }

    /// Why an add of a name that had no document failed: mostly another workstation's add of it, or of a name alike,
    /// at the same moment.
    static bool CannotCreate(const Document& document) {
        RCSFile& file = document.file;
        const std::string stored = StoredName(file.WorkFileName());
        if (!stored.empty() && stored != file.TitleName()) {
            TakeUnsaidRefusal();  // That the other's claim on the name was in use says less.
            return document.Fail(DiffersOnlyIn(file.TitleName(), stored));
        }
        if (!file.IsTrunk() && file.GetArchiveTime() > 0)
            return document.Fail("cannot be added: another line has a document of this name");
        std::optional<HeadInfo> head;
        if (!stored.empty()) {
            head = file.ReadHeadRevisionInfo();
            if (IsJustAdded(document, head)) return false;
        }
        if (file.GetPrm().IsFtpRepository()) {
            // The other add still makes its archive: it is there without a revision, on its way up, or locked while
            // the first revision goes in.
            const FtpArchiveWork work = FtpArchiveAtWork(file.WorkFileName());
            if (head || work == FtpArchiveWork::Adding) {
                return document.Fail(
                    "cannot be added: another workstation is adding a document of this name just now; your file is "
                    "left as it was");
            }
            if (work == FtpArchiveWork::Held) return document.InUseElsewhere();
            // Or it has just ended, since the archive was last looked at.
            file.GetActions()->InvalidateFile(false);
            if (IsJustAdded(document, file.ReadHeadRevisionInfo())) return false;
        }
        const std::string archive = file.RcsFileName();
        if (const std::optional<ClaimHolder> holder =
                file.GetPrm().IsRawRcsRepository() ? ArchiveNameClaim::HolderOf(archive) : std::nullopt) {
            TakeUnsaidRefusal();  // The same, as it was when the claim was met.
            return document.Fail(Concat("cannot be added: ", DisplayPath(archive), " is in use",
                                        Claim::Describe(*holder, GetNameOfPath(archive))));
        }
        return document.CannotBe("added");
    }

    /// Whether another workstation's add has given the archive its first revision, which is then said.
    static bool IsJustAdded(const Document& document, const std::optional<HeadInfo>& head) {
        if (!head || head->revision.empty()) return false;
        // This says more than whose claim on the name kept the add out.
        TakeUnsaidRefusal();
        document.Fail(Concat("cannot be added: ", head->author, " has just added a document of this name, as ",
                             head->revision, "; your file is left as it was"));
        return true;
    }

    /// With what the work file holds, or else with what it held when it was deleted. A new file under the old name of a
    /// renamed document is a new document, which goes into the same archive, after the revision that renamed it; but
    /// edits of a copy of the renamed one belong to it, under its new name, not to a second document beside it.
    bool Restore(const Document& document) const {
        RCSFile& file = document.file;
        const bool isNew = document.IsNewUnderOldName();
        if (!isNew && document.HoldsHiddenEdits() && RenamedTo(file)) return document.Fail(document.Fate());
        if (!document.Permits(Right::Create)) return false;
        if (document.IsJustItsRevision()) {
            if (!Succeeded(file.SoftDelete(false, message_))) return document.CannotBe("restored");
        } else if (file.IsCvsRepository()) {
            // CVS brings it back by adding it anew, after the revision that removed it.
            if (!Succeeded(file.Create(RequestFor(file)))) return document.CannotBe("restored");
        } else if (!Succeeded(file.SetLock(true, false))) {
            return document.CannotBe("locked");
        } else if (!Succeeded(file.CheckIn({.message = message_}))) {
            file.SetLock(false, false);
            return document.CannotBe("restored");
        }
        document.Announce(Event::Create, message_);
        return document.Tell(Concat(isNew ? "added as " : "restored as ", file.GetHeadRevNum()));
    }

    std::string message_;
    std::vector<std::string> paths_;
};

}  // namespace

std::unique_ptr<Verb> MakeAdd() {
    return std::make_unique<Add>();
}

}  // namespace orvane::cli
