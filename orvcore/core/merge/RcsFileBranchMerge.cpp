// Merging a branch with the line it grows from.

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/core/merge/Version.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/MergeTexts.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

/// The head that is the merged text as it stands, because the other line has nothing to add. Empty when both have.
std::string_view HeadThatHoldsAll(const BranchMergeInfo& record) {
    // ParentOnly is tested first and so decides even if FirstBranchMerge would hold too.
    if (record.changeKind == BranchMergeInfo::ChangeKind::ParentOnly) return record.parentHead.revision;
    return record.FirstBranchMerge() ? record.branchHead.revision : std::string_view();
}

// Writes either one head as a whole or the result of a three-way merge to `target`. False means
// that `target` was not replaced.
bool WriteMergedText(RCSFile& file, const BranchMergeInfo& record, std::string_view target) {
    if (const std::string_view head = HeadThatHoldsAll(record); !head.empty()) {
        return PutInPlace(Version::LikeWorkFile(file, head).Path(), target);
    }
    // This comes after the whole-head case because a binary document can still be copied, though
    // its two sides cannot be joined as text.
    if (file.IsBinary()) return false;
    // The merge goes to a scratch file first, so a result that needs manual work never reaches
    // `target`.
    const Scratch text(RCSFile::GetScratchName("mrg", {}));
    const MergeStatus status =
        file.CalcMergeStatus(record.branchHead.revision, record.parentHead.revision, record.mergeBase, text.Path());
    // Conflict passes as success: the text is put in place and the caller has to look at the
    // record's status. Only Manual is refused here.
    return status != MergeStatus::Manual && PutInPlace(text.Path(), target);
}

// False means that no custom tool took over, and the caller then falls back to its own display. A
// revision that cannot be retrieved counts as that too.
bool RunMergeTool(RCSFile& file, const BranchMergeInfo& record) {
    const ExtensionData type = file.GetExtensionData();
    if (!type.IsCustomMerge()) return false;
    Version base = Version::Archived(file, GetTrunkOfBranch(record.branchHead.revision, false));
    Version branch = Version::Archived(file, record.branchHead.revision);
    Version parent = Version::Archived(file, record.parentHead.revision);
    // The paths are checked before the first Release, so that on failure the copies already made
    // are still deleted with their Version objects. After Release the files stay for the tool.
    if (base.Path().empty() || branch.Path().empty() || parent.Path().empty()) return false;
    return type.DisplayCustomeMerge(base.Release(), branch.Release(), parent.Release());
}

}  // namespace

// One record is kept, for the branch asked for last. Asking for another branch invalidates it, so
// that Update cannot carry over results of the former one. The reference is to that shared record:
// a later call for a different branch changes what an earlier caller sees.
const BranchMergeInfo& RCSFile::GetBranchMergeInfo(std::string_view branch) {
    if (branch != merges_->branchName) {
        merges_->branchName = branch;
        merges_->branch.Invalidate();
    }
    merges_->branch.Update(*this, branch);
    return merges_->branch;
}

void RCSFile::InvalidateBranchInfo(std::string_view branch) {
    if (branch == merges_->branchName) merges_->branch.Invalidate();
}

std::optional<RCSFile::BranchChange> RCSFile::GetBranchChangeData(std::string_view branch) {
    const BranchMergeInfo& record = GetBranchMergeInfo(branch);
    if (!record.IsValid()) return std::nullopt;
    return BranchChange{record.branchHead.revision, record.parentHead.revision};
}

RCSFile::BranchSplit RCSFile::GetBranchSplitRevs(std::string_view revision) {
    return {GetTrunkOfBranch(revision, false), GetBranchAnchor(revision)};
}

// The three Version temporaries live until the whole call ends, so their copies exist while
// GetMergeStatus reads them. The numbers go along with the paths to name each side.
MergeStatus RCSFile::CalcMergeStatus(std::string_view first, std::string_view second, std::string_view base,
                                     std::string_view output) {
    return MergeInfo::GetMergeStatus({.base = {Version::Archived(*this, base).Path(), base},
                                      .first = {Version::Archived(*this, first).Path(), first},
                                      .second = {Version::Archived(*this, second).Path(), second}},
                                     output);
}

OperationReturnState RCSFile::DoMerge(std::string_view branch, std::string_view output) {
    const BranchMergeInfo& record = GetBranchMergeInfo(branch);
    if (!record.IsValid()) return OperationReturnState::Failure;

    // An empty `output` stands for the work file, and so does the work file's own path spelled
    // out. Both must take the branch below that refreshes the status.
    const bool toWorkFile = output.empty() || IsSamePath(output, workFile_);
    if (!WriteMergedText(*this, record, toWorkFile ? workFile_ : output)) {
        // The caller's output file is removed so that no stale or empty one passes for a result.
        // The work file is left alone.
        if (!toWorkFile) ForceDeleteFile(output);
        return OperationReturnState::Failure;
    }
    if (toWorkFile) {
        // Read before UpdateStatus, because `record` refers to shared state that a status update
        // may change.
        const bool conflicts = record.status == MergeStatus::Conflict;
        UpdateStatus(false);
        // Has to follow UpdateStatus: it tests the fresh status and then overwrites it with the
        // conflict.
        KeepMergeConflict(conflicts);
    }
    return OperationReturnState::Success;
}

bool RCSFile::DisplayMergeDiffs(std::string_view branch, bool toBranch) {
    const BranchMergeInfo& record = GetBranchMergeInfo(branch);
    if (!record.IsValid()) return false;
    if (RunMergeTool(*this, record)) return true;

    // The dialog is the default; the built-in comparison needs the key set to 0. The true below
    // says that there was a valid record, not that the user merged.
    if (RCSSetup::GetUserKey("UseNewBranchMergeAnalyze", 1) != 0) {
        ShowBranchMergeDlg(true, toBranch, branch);
    } else {
        BuiltinDisplayMergeDiffs(branch, toBranch);
    }
    return true;
}

bool RCSFile::BuiltinDisplayMergeDiffs(std::string_view branch, bool toBranch) {
    Scratch merged(GetTempName("mrg"));
    // Without an output file the merge would go to the work file.
    if (!merged || !Succeeded(DoMerge(branch, merged.Path()))) return false;

    // DoMerge has just brought this record up to date for `branch`, so it can be read directly.
    const BranchMergeInfo& record = merges_->branch;
    const std::string revision = (toBranch ? record.branchHead : record.parentHead).revision;
    std::string copy = GetRevTempFileName(revision);
    if (!Succeeded(RetrieveTmpRevision(revision, copy, false))) return false;

    // Both files are temporary. Release gives up the merged one, and RemoveCode::Both leaves the
    // deletion of the two to the viewer.
    DisplayDiffs({.file1 = copy,
                  .file2 = merged.Release(),
                  .title1 = RevTitle(revision, true),
                  .title2 = toBranch ? Format(Text::MergedFromTrunk)
                                     : Format(Text::MergedBetween, record.parentBase, record.branchHead.revision),
                  .remove = ExtensionData::RemoveCode::Both,
                  .merge = true});
    return true;
}

}  // namespace orvane
