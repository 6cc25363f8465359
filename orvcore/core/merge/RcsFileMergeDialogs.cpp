// The merges that go through a "Merge Status" dialog, shown or not.

#include <string>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/DirectLaunches.h"
#include "orvcore/core/merge/MergeVariants.h"
#include "platform/Files.h"

namespace orvane {
namespace {

// `show` wins over `toWorkFile`. The result is Merged, not the return value of the step that ran,
// so a dialog that was merely looked at gives false.
bool Run(MergeStatusDlg&& dialog, bool show, bool toWorkFile) {
    const DirectLaunches direct;
    if (show) {
        dialog.DoModal();
    } else if (toWorkFile) {
        dialog.MergeToWorkFile();
    } else {
        dialog.MergeToOutput();
    }
    // An unshelved file that was behind the head keeps its old revision here. Moving to the head
    // recalculates the status, which is why the callers mark conflicts after this function.
    if (dialog.Merged() && dialog.CatchesUpWithHead()) dialog.File().SetWorkingOnHead();
    return dialog.Merged();
}

}  // namespace

bool RCSFile::ShowCvsMergeDlg(bool show, bool toWorkFile) {
    const CvsMergeInfo& record = merges_->cvs;
    if (!record.IsValid()) return false;
    // The text has to be read before the merge overwrites it; comparing the two tells new conflict
    // marks from old ones.
    const std::optional<std::string> before = files::Read(workFile_);
    const bool merged =
        Run(CvsMergeStatusDlg(*this, toWorkFile, CvsMergeInfo::BaseOf(*this), head_.revision, record.MergeStatusStr()),
            show, toWorkFile);
    KeepMergeConflict(merged && toWorkFile && AddedConflictMarks(before));
    return merged;
}

bool RCSFile::ShowBranchMergeDlg(bool show, bool toWorkFile, std::string_view branch) {
    const BranchMergeInfo& record = GetBranchMergeInfo(branch);
    const std::optional<std::string> before = files::Read(workFile_);
    // Validity is tested first because the dialog's constructor already uses the record's
    // revisions.
    const bool merged = record.IsValid() && Run(BranchMergeStatusDlg(*this, record, toWorkFile), show, toWorkFile);
    KeepMergeConflict(merged && toWorkFile && AddedConflictMarks(before));
    return merged;
}

// The undo data is gathered from `file` but kept in this object, where ShowUndoMergeDlg and
// DoUndoRawMerge look for it.
void RCSFile::InitUndoMergeInfo(RCSFile& file, std::string_view revision) {
    merges_->undo.Init(file, revision);
}

bool RCSFile::ShowUndoMergeDlg(bool show, bool toWorkFile, bool reverse) {
    const std::string& revision = merges_->undo.revision;
    const std::optional<std::string> before = files::Read(workFile_);
    // An empty revision means that no undo was prepared, and then no dialog is built.
    const bool merged =
        !revision.empty() && Run(UndoMergeStatusDlg(*this, toWorkFile, revision, reverse), show, toWorkFile);
    KeepMergeConflict(merged && toWorkFile && AddedConflictMarks(before));
    return merged;
}

bool RCSFile::DoUndoRawMerge(bool reverse) {
    const std::string& revision = merges_->undo.revision;
    const DirectLaunches direct;
    const std::optional<std::string> before = files::Read(workFile_);
    // Merge does not set Merged, so its own result decides and Run cannot be used. It still joins
    // with the head, hence the move to the head afterwards.
    if (revision.empty() || !UndoMergeStatusDlg(*this, true, revision, reverse).Merge()) return false;
    SetWorkingOnHead();
    KeepMergeConflict(AddedConflictMarks(before));
    return true;
}

// The dialog is shown in every case. `mergeAllowed` also decides whether the work file is searched
// for new conflict marks.
bool RCSFile::ShowUnShelvedMergeDlg(bool mergeAllowed, std::string_view shelvedFile, std::string_view base,
                                    std::string_view statusText) {
    const std::optional<std::string> before = files::Read(workFile_);
    const bool merged =
        Run(UnshelveMergeStatusDlg(*this, mergeAllowed, base, head_.revision, std::string(statusText), shelvedFile),
            true, mergeAllowed);
    KeepMergeConflict(merged && mergeAllowed && AddedConflictMarks(before));
    return merged;
}

}  // namespace orvane
