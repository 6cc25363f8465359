// The "View Revision" dialog, and what the user can choose in it.

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/history/HistoryWindows.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/HistoryTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/ViewFileButton.h"

namespace orvane {
namespace {

using Viewer = ViewRevisionChoice::Viewer;

/// Edits that were made to an older revision are not overwritten: they need a merge.
bool CheckOutLocked(RCSFile& file) {
    return !file.WorkFileHasEdits() && Succeeded(file.CheckOut({.changeLock = true, .lock = true}));
}

bool MakeEditable(RCSFile& file) {
    file.UpdateStatus(false);
    if (file.Status() == RCSStatus::Updated) return CheckOutLocked(file);
    if (!Succeeded(file.EnsureRetrieveHeadRevision())) return false;

    const bool needsLock = file.GetWorkingMode() != WorkingMode::ConcurrentChanges && !file.IsLocked();
    if (!needsLock) return files::SetReadOnly(file.WorkFileName(), false);
    // Someone may have checked in just before the lock was taken.
    return Succeeded(file.SetLock(true, true)) && (file.Status() != RCSStatus::Updated || CheckOutLocked(file));
}

void Edit(RCSFile& file) {
    const RCSFile::EditAnswer answer = RCSFile::MayEdit(file.WorkFileName());
    if (answer == RCSFile::EditAnswer::No) return;
    if (answer == RCSFile::EditAnswer::AfterCheckOut && !MakeEditable(file)) {
        ShowError(Text::UnableToLockFile, file.WorkFileName());
        return;
    }
    RCSFile::GetOpenHandler(file.WorkFileName()).DoAction();
}

void ShowBreakdown(RCSFile& file, std::string_view revision, AnnotateColumns columns) {
    if (!columns.author && !columns.revision && !columns.date && !Ask(Text::NoAnnotationValues)) return;
    const std::string page = RCSFile::GetTempName("ann", "htm");
    if (file.Annotate(page, revision, columns)) ViewFileButton(page).DoAction();
}

/// The work file if it holds the revision, or else `copy`, made read-only. Empty when the revision cannot be had.
std::string FileToShow(RCSFile& file, std::string_view revision, const std::string& copy) {
    const bool isHead = revision == file.GetHeadRevNum();
    if (isHead && files::Exists(file.WorkFileName()) && !file.WorkfileIsDiff() && !file.WorkFileHasEdits()) {
        return file.WorkFileName();
    }
    // A file that has this name already may be from another document of the same name.
    const std::string cached = isHead ? file.GetCacheHeadName(true) : std::string();
    const bool made = (!cached.empty() && files::Copy(cached, copy, files::Existing::Keep)) ||
                      Succeeded(file.RetrieveRevision(revision, copy));
    return made && files::SetReadOnly(copy, true) ? copy : std::string();
}

void View(RCSFile& file, std::string_view revision, const ViewRevisionChoice& choice, const std::string& copy) {
    const std::string shown = FileToShow(file, revision, copy);
    if (shown.empty()) return;

    const ViewFileButton viewer(shown, choice.viewer == Viewer::User ? choice.userViewer : std::string());
    if ((choice.viewer != Viewer::BuiltIn && viewer.DoAction()) || file.IsBinary()) return;
    if (shown != copy && !files::Copy(shown, copy, files::Existing::ReplaceReadOnly)) return;
    RCSSetup::TheSetup().LaunchUtility("RevisionHistory", {copy, file.RevTitle(revision, false)});
}

}  // namespace

void RCSFile::DoViewRevision(std::string_view requested) {
    RCSSetup::VerifySetup();
    if (!VerifyProject(false)) return;

    const std::string revision(requested.empty() ? head_.revision : requested);
    const bool editable =
        revision == head_.revision && archiveStatus_ != RCSStatus::Blocked && archiveStatus_ != RCSStatus::Deleted;
    const auto choice = Installed<HistoryWindows>().AskViewRevision(*this, revision, editable);
    if (!choice) return;

    const bool shortName = choice->viewer == Viewer::User && !GetExtensionData().viewerLongNamesTag;
    switch (choice->action) {
    case ViewRevisionChoice::Action::Edit: Edit(*this); break;
    case ViewRevisionChoice::Action::View: View(*this, revision, *choice, RevisionCopyName(revision, shortName)); break;
    case ViewRevisionChoice::Action::Breakdown: ShowBreakdown(*this, revision, choice->columns); break;
    }
}

}  // namespace orvane
