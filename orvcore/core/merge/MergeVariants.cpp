/*
 * Fills in what sets the four merge dialogs apart: which versions stand at ancestor, left and
 * right, how they are labelled, and what settling without a merge does to the work file. The
 * constructors hand three versions to MergeStatusDlg, whose shared code works on them and calls
 * back into the overrides here. An undo is an ordinary three-way merge with the undone revision as
 * ancestor and its predecessor as left, so that the step between them is the change in reverse.
 * Returning true from UseOtherVersion or UseOwnVersion means that the conflict counts as settled.
 */
#include "orvcore/core/merge/MergeVariants.h"

#include <utility>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/MergeTexts.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

// The second argument is only a name. With no RCSFile behind it, this Version gives out the work
// file's own path and has no copy to delete.
Version WorkFileOf(const RCSFile& file) {
    return Version::InFile(file.WorkFileName(), "WorkFile");
}

std::string BaseLabel(const Version& base) {
    return Format(Text::BaseRevisionLabel, base.Revision());
}

}  // namespace

// ---- Concurrent changes

CvsMergeStatusDlg::CvsMergeStatusDlg(RCSFile& file, bool mergeAllowed, std::string_view base, std::string_view head,
                                     std::string statusText)
    : MergeStatusDlg(file, Version::LikeWorkFile(file, base), Version::LikeWorkFile(file, head), WorkFileOf(file),
                     std::move(statusText), mergeAllowed) {}

MergeStatusDlg::Texts CvsMergeStatusDlg::InitTexts() const {
    return {.ancestor = BaseLabel(ancestor_),
            .left = Format(Text::ArchivedRevisionLabel, left_.Revision()),
            .right = Format(Text::WorkFileLabel),
            .changeRange = BaseLabel(ancestor_),
            .useOtherVersion = Text::UseArchivedVersion.text,
            .useOwnVersion = Text::UseWorkVersion.text};
}

// The head is checked first, so that nobody merges against a stale left side. RecordMerge has to
// come last, when the saved text holds the head's changes. If it fails, `merged_` ends up false
// although the work file already has the new text.
bool CvsMergeStatusDlg::MergeToWorkFile() {
    if (!HeadIsUnmoved()) return false;
    merged_ = MergeStatusDlg::MergeToWorkFile() && RecordMerge();
    return merged_;
}

// The order matters: a "no" or a moved head ends the chain before the work file is replaced, and
// the repository is told only after the retrieval succeeded.
bool CvsMergeStatusDlg::UseOtherVersion() {
    return Ask(Text::ConfirmArchivedVersion) && HeadIsUnmoved() && Succeeded(file_.RetrieveHeadRevision()) &&
           RecordMerge();
}

// No file is written. Recording alone makes the user's text count as containing the head's
// changes.
bool CvsMergeStatusDlg::UseOwnVersion() {
    return Ask(Text::ConfirmIgnoreRepository) && RecordMerge();
}

// ---- A branch

BranchMergeStatusDlg::BranchMergeStatusDlg(RCSFile& file, const BranchMergeInfo& record, bool mergeAllowed)
    : MergeStatusDlg(file, Version::Archived(file, record.parentBase),
                     Version::Archived(file, record.branchHead.revision),
                     Version::Archived(file, record.parentHead.revision), record.MergeStatusStr(), mergeAllowed),
      branchBase_(Version::Archived(file, record.mergeBase.empty() ? record.parentBase : record.mergeBase)),
      similar_(SimilarRevisions(ancestor_.Revision(), branchBase_.Revision())) {}

// After an earlier merge the two bases can differ. With a parent base of 1.2 and a merge base of
// 1.4, the ancestor text is the label of 1.4 followed by " / 1.2", while the change range names
// 1.4 alone.
MergeStatusDlg::Texts BranchMergeStatusDlg::InitTexts() const {
    return {.ancestor = similar_ ? BaseLabel(ancestor_) : Concat(BaseLabel(branchBase_), " / ", ancestor_.Revision()),
            .left = Format(Text::BranchRevisionLabel, left_.Revision()),
            .right = Format(Text::TrunkRevisionLabel, right_.Revision()),
            .changeRange = BaseLabel(branchBase_),
            .useOtherVersion = Text::UseBranchVersion.text,
            .useOwnVersion = Text::UseTrunkVersion.text};
}

bool BranchMergeStatusDlg::CompareAncestorLeft() {
    return CompareFiles(branchBase_, left_);
}

// `left_` was made without keyword expansion, so a second Version with the work file's setting is
// used here. It lives until the return expression is done, which keeps its copy on disk while
// PutInPlace reads it. A failed retrieval gives an empty path, which PutInPlace refuses.
bool BranchMergeStatusDlg::UseOtherVersion() {
    return PutInPlace(Version::LikeWorkFile(file_, left_.Revision()).Path(), file_.WorkFileName());
}

bool BranchMergeStatusDlg::UseOwnVersion() {
    return Succeeded(file_.RetrieveHeadRevision());
}

// ---- Undoing a revision

UndoMergeStatusDlg::UndoMergeStatusDlg(RCSFile& file, bool mergeAllowed, const std::string& revision, bool reverse)
    : MergeStatusDlg(file, Version::Archived(file, reverse ? revision : GetPrevRev(revision)),
                     Version::Archived(file, reverse ? GetPrevRev(revision) : revision),
                     Version::Archived(file, file.GetHeadRevNum()),
                     MergeInfo::MergeStatusStr(file.GetUndoMergeStatus()), mergeAllowed) {}

MergeStatusDlg::Texts UndoMergeStatusDlg::InitTexts() const {
    return {.ancestor = Format(Text::IncludingChange),
            .left = Format(Text::ChangeUndone),
            .right = Format(Text::ArchivedRevisionLabel, right_.Revision()),
            .changeRange = Format(Text::IncludingChange),
            .useOtherVersion = Text::UseArchivedVersion.text,
            .useOwnVersion = Text::UseWorkVersion.text};
}

bool UndoMergeStatusDlg::UseOtherVersion() {
    return Ask(Text::ConfirmArchivedVersion) && Succeeded(file_.RetrieveHeadRevision());
}

bool UndoMergeStatusDlg::UseOwnVersion() {
    return Ask(Text::ConfirmIgnoreRepository);
}

// ---- A shelved copy

UnshelveMergeStatusDlg::UnshelveMergeStatusDlg(RCSFile& file, bool mergeAllowed, std::string_view base,
                                               std::string_view head, std::string statusText,
                                               std::string_view shelvedFile)
    : MergeStatusDlg(file, Version::LikeWorkFile(file, base), Version::InFile(shelvedFile, head), WorkFileOf(file),
                     std::move(statusText), mergeAllowed),
      wasBehind_(CvsMergeInfo::BaseOf(file) != head) {}

MergeStatusDlg::Texts UnshelveMergeStatusDlg::InitTexts() const {
    return {.ancestor = BaseLabel(ancestor_),
            .left = Format(Text::ShelvedFileLabel),
            .right = Format(Text::WorkFileLabel),
            .changeRange = BaseLabel(ancestor_),
            .useOtherVersion = Text::UseShelvedVersion.text,
            .useOwnVersion = Text::UseWorkVersion.text};
}

// `left_` is the shelved file itself. Its content is copied, so the shelf keeps its file.
bool UnshelveMergeStatusDlg::UseOtherVersion() {
    return Ask(Text::ConfirmShelvedVersion) && PutInPlace(left_.Path(), file_.WorkFileName());
}

bool UnshelveMergeStatusDlg::UseOwnVersion() {
    return Ask(Text::ConfirmIgnoreShelved);
}

}  // namespace orvane
