#pragma once

#include <string>
#include <string_view>

#include "orvcore/core/merge/MergeStatusDlg.h"

// The four kinds of "Merge Status" dialog. Without `mergeAllowed`, one only views and compares.
namespace orvane {

/// Joins the head (left) with a work file (right) that was changed at the same time.
class CvsMergeStatusDlg : public MergeStatusDlg {
public:
    CvsMergeStatusDlg(RCSFile& file, bool mergeAllowed, std::string_view base, std::string_view head,
                      std::string statusText);

    Texts InitTexts() const override;
    bool MergeToWorkFile() override;

private:
    bool UseOtherVersion() override;
    bool UseOwnVersion() override;
};

/// Joins the head of a branch (left) with that of its parent line (right). The work file's own text takes no part.
///
/// The ancestor is the parent line's base. After an earlier merge the branch has a base of its own, from which its
/// changes are then counted.
class BranchMergeStatusDlg : public MergeStatusDlg {
public:
    BranchMergeStatusDlg(RCSFile& file, const BranchMergeInfo& record, bool mergeAllowed);

    Texts InitTexts() const override;
    bool MayViewAncestor() const override { return MayView() && similar_; }
    bool CompareAncestorLeft() override;

private:
    bool UseOtherVersion() override;
    bool UseOwnVersion() override;
    Version& MergeBase() override { return similar_ ? ancestor_ : branchBase_; }
    std::string OutputLabel() const override { return Title(right_.Revision()); }
    bool AllowsManualResolve() const override { return false; }

    Version branchBase_;
    bool similar_;  ///< The two bases have one text.
};

/// Takes the change of one revision out of the head (right) or, without `reverse`, makes it again. The work file's own
/// text takes no part.
class UndoMergeStatusDlg : public MergeStatusDlg {
public:
    UndoMergeStatusDlg(RCSFile& file, bool mergeAllowed, const std::string& revision, bool reverse);

    Texts InitTexts() const override;

private:
    bool UseOtherVersion() override;
    bool UseOwnVersion() override;
};

/// Brings the changes of a shelved copy (left), which were made to `base`, back into the work file (right).
class UnshelveMergeStatusDlg : public MergeStatusDlg {
public:
    UnshelveMergeStatusDlg(RCSFile& file, bool mergeAllowed, std::string_view base, std::string_view head,
                           std::string statusText, std::string_view shelvedFile);

    Texts InitTexts() const override;
    bool CompareAncestorLeft() override { return CompareFiles(ancestor_, left_, "Shelved"); }
    /// The shelf brings nothing of the head with it, so a work file that was behind stays behind.
    bool CatchesUpWithHead() const override { return !wasBehind_; }

private:
    bool UseOtherVersion() override;
    bool UseOwnVersion() override;

    bool wasBehind_;
};

}  // namespace orvane
