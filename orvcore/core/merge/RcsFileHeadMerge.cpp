// Merging the head with a work file that was changed at the same time.

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/core/merge/Version.h"
#include "orvcore/util/text/MergeTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/TempFiles.h"

namespace orvane {

bool RCSFile::IsCvsAutoMerge() {
    merges_->cvs.Update(*this);
    return merges_->cvs.IsMergeable();
}

// `output` works both ways: an empty one receives a new temporary name, and the file is then the
// caller's. Without `onlyAutomatic` a merge with conflicts can succeed as well, so CvsMergeToWork
// still looks at the status.
OperationReturnState RCSFile::DoCvsMerge(std::string& output, bool onlyAutomatic) {
    if (output.empty()) output = GetTempName("mrg");
    CvsMergeInfo& record = merges_->cvs;
    record.Update(*this, output);
    return SuccessIf(onlyAutomatic ? record.IsAutoMerge() : record.IsMergeable());
}

bool RCSFile::DisplayCvsMergeDiffs() {
    if (CvsMergeInfo::DisplayCustomeMerge(*this)) return true;
    std::string merged;
    if (!Succeeded(DoCvsMerge(merged, false))) return false;

    // Only the second file is temporary. The first is the user's work file and must survive the
    // viewer.
    DisplayDiffs({.file1 = workFile_,
                  .file2 = merged,
                  .title1 = WorkTitle(),
                  .title2 = Format(Text::MergedBetween, BaseRevision(), head_.revision),
                  .remove = ExtensionData::RemoveCode::Second,
                  .merge = true});
    return true;
}

OperationReturnState RCSFile::CvsMergeToWork() {
    if (!project_) return OperationReturnState::Failure;
    if (IsCvsRepository()) {
        // An update by CVS is a merge. It tells of conflicts only on its terminal; their marks are in the file.
        const std::optional<std::string> before = files::Read(workFile_);
        if (!Succeeded(DoCheckOut({.changeLock = true}, false))) return OperationReturnState::Failure;
        SetWorkingOnHead();
        KeepMergeConflict(AddedConflictMarks(before));
    } else {
        // DoCvsMerge keeps a path that is not empty, so it writes to the file that `merged`
        // deletes on return.
        std::string path = GetScratchName("mrg");
        const Scratch merged(path);
        if (!Succeeded(DoCvsMerge(path, false)) || !PutInPlace(path, workFile_)) return OperationReturnState::Failure;
        // Taken before SetWorkingOn, whose status update may change the record.
        const bool conflicts = merges_->cvs.status == MergeStatus::Conflict;
        // The head may have moved on since the merge read it; what the work file holds now is that revision's.
        SetWorkingOn(merges_->cvs.headRevision);
        KeepMergeConflict(conflicts);
    }
    return OperationReturnState::Success;
}

// A work file that could not be read before counts as empty, so that the marks found afterwards
// are taken as new.
bool RCSFile::AddedConflictMarks(const std::optional<std::string>& before) const {
    const std::optional<std::string> after = files::Read(workFile_);
    return after && MergeInfo::HasConflictMarks(*after, before.value_or(""));
}

// Call this after the status and the checked-out revision are settled, since it reads both. False
// for `conflicts` changes nothing; it does not clear an earlier conflict.
void RCSFile::KeepMergeConflict(bool conflicts) {
    const bool edited = IsModified() || status_ == RCSStatus::Updated;
    if (!conflicts || !edited || IsBinary()) return;
    const std::optional<std::string> text = files::Read(workFile_);
    // This cheap test spares most files the retrieval of their base revision.
    if (!text || !MergeInfo::HasConflictMarks(*text)) return;
    Version base = Version::LikeWorkFile(*this, checkedOutRevision_);
    // Marks that the checked-out revision already had are no conflict. If that revision cannot be
    // retrieved, its text counts as empty and the marks in the work file do count.
    const std::optional<std::string> own = base.Path().empty() ? std::nullopt : files::Read(base.Path());
    if (!MergeInfo::HasConflictMarks(*text, own.value_or(""))) return;
    status_ = RCSStatus::ModifiedMerge;
    merges_->cvs.status = MergeStatus::Conflict;
}

void RCSFile::SetWorkingOnHead() {
    SetWorkingOn(head_.revision);
}

void RCSFile::SetWorkingOn(std::string_view revision) {
    // On the same revision the status is not recalculated either.
    if (checkedOutRevision_ == revision) return;
    SetCoNum(revision);
    workTime_.Doubt();
    InvalidateStatus();
    UpdateStatus(false);
}

bool RCSFile::SetMerged() {
    return actions_ && actions_->SetMerged();
}

}  // namespace orvane
