#pragma once

#include <string>
#include <string_view>

#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/core/merge/Version.h"

namespace orvane {

class MergeStatusDlg;
class RCSFile;

class MergeWindows {
public:
    virtual ~MergeWindows() = default;
    /// Shows the dialog until `OnGo` succeeds or the user cancels.
    virtual void ShowMergeStatus(MergeStatusDlg& /*dialog*/) {}
};

/// The "Merge Status" dialog apart from its widgets: the three versions of one document, and what can be done with
/// them. All but `DoModal` works without a display. The four kinds are in MergeVariants.h.
///
///           ancestor
///           /      \            The merge joins the changes down both sides,
///        left ---- right        and its result replaces the work file.
///
/// Whatever needs a revision that cannot be retrieved does not run, and is false.
class MergeStatusDlg {
public:
    /// In the order of the dialog's list.
    enum class Action { VisualMerge, RawMerge, UseOtherVersion, UseOwnVersion };

    struct Texts {
        std::string ancestor;
        std::string left;
        std::string right;
        std::string changeRange;
        std::string_view useOtherVersion;
        std::string_view useOwnVersion;
    };

    virtual ~MergeStatusDlg() = default;

    void DoModal();
    /// Whether the work file was merged, or the conflict settled otherwise.
    bool Merged() const { return merged_; }
    /// Whether a merged work file counts as made from the head.
    virtual bool CatchesUpWithHead() const { return true; }

    // What the window shows and enables.

    RCSFile& File() const { return file_; }
    const std::string& StatusText() const { return statusText_; }
    const std::string& AncestorRevision() const { return ancestor_.Revision(); }
    virtual Texts InitTexts() const = 0;

    bool MergeAllowed() const { return mergeAllowed_; }
    bool MayRun(Action action) const;
    bool MayView() const { return viewerSupported_; }
    virtual bool MayViewAncestor() const { return MayView(); }
    bool MayCompare() const { return diffSupported_; }
    bool MayCompareAncestorRight() const { return MayCompare() && ancestor_.Revision() != right_.Revision(); }

    // Looking. A viewer gets a copy, which stays in the temporary folder; only the work file is opened as it is.

    bool ViewAncestor();
    bool ViewLeft();
    bool ViewRight();
    virtual bool CompareAncestorLeft();
    bool CompareAncestorRight();
    bool CompareLeftRight();

    // Merging.

    /// Runs an action. True, and merged, when it succeeded.
    bool OnGo(Action action);
    /// Shows what the merge would give.
    bool MergeToOutput();
    /// The visual merge: true when the user saved its result over the work file.
    virtual bool MergeToWorkFile();
    /// The raw merge, which marks conflicts in the text. It does not set `Merged`. It fails when the head has moved.
    bool Merge();

protected:
    MergeStatusDlg(RCSFile& file, Version ancestor, Version left, Version right, std::string statusText,
                   bool mergeAllowed);

    virtual bool UseOtherVersion() = 0;
    virtual bool UseOwnVersion() = 0;
    /// The base of the three-way comparison.
    virtual Version& MergeBase() { return ancestor_; }
    /// What the visual merge calls the right version.
    virtual std::string OutputLabel() const;
    virtual bool AllowsManualResolve() const { return true; }

    /// "plan.txt (1.4)"
    std::string Title(std::string_view version) const;
    bool CompareFiles(Version& first, Version& second, std::string_view secondName = {}) const;
    /// Whether the archive's head is, at this moment, one of the two versions that are being joined.
    bool HeadIsUnmoved() const;
    /// Tells the repository that the work file holds the head's changes, which by then it must. CVS takes that to mean
    /// its newest revision, so this fails when there is a newer one than was merged.
    bool RecordMerge();

    RCSFile& file_;
    Version ancestor_;
    Version left_;
    Version right_;
    bool merged_ = false;

private:
    bool Run(Action action);
    bool RunMergeTool(bool save);
    bool ViewFile(Version& version, std::string_view label) const;

    std::string statusText_;
    bool mergeAllowed_;
    bool diffSupported_;
    bool viewerSupported_;
};

}  // namespace orvane
