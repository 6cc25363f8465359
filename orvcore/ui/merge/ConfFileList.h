#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvcore/core/file/FileList.h"
#include "orvcore/core/merge/MergeStatus.h"
#include "orvcore/setup/VHListCtrl.h"
#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/kit/MListCtrl.h"

namespace orvane {

/// The files of a merge job that need merging, each with its state. `NotNeeded` reads "Merged" here.
class ConfFileListCtrl : public VHListCtrl {
public:
    enum Field { FileName, Status };

    ConfFileListCtrl();

    MergeStatus StateOf(ItemId item) const;
    bool HasConflicts() const;
    RowColours GetDisplayColors(ItemId item) const override;
};

/// "File Merge": offers the files of a merge job one by one, and cannot be confirmed while any is in conflict.
/// A program derives from it to say what merging a file means. Run again, it lists the files that are still unmerged.
class CConfFileList : public MDialog {
public:
    /// `files` must outlive the dialog.
    explicit CConfFileList(const FileList& files);

    /// The files come from a branch, which makes cancelling a graver matter.
    void SetIsBranching(bool branching) { branching_ = branching; }

protected:
    virtual std::string GetMergeTitle() = 0;
    /// Asked once for each file. One that needs no merge, or gets no answer, is not listed.
    virtual std::optional<MergeStatus> GetFileMergeState(RCSFile& file) = 0;
    /// Merges the file or, with `statusOnly`, shows how that would go. Either way, true when it ended up merged.
    virtual bool MergeFile(RCSFile& file, bool statusOnly) = 0;

    void OnLoad() override;
    bool MayCancel() override;

private:
    /// Null when there is none.
    RCSFile* SelectedFile();
    bool CanMerge();
    void PerformMerge(bool statusOnly);
    void UpdateButtons();
    void DoContextMenu(QMenu& menu, ItemId item);

    const FileList& files_;
    std::vector<MergeStatus> states_;  ///< Of the files that have been asked about, by position.
    bool branching_ = false;

    std::shared_ptr<ConfFileListCtrl> rows_ = std::make_shared<ConfFileListCtrl>();
    MListCtrl* list_ = Make<MListCtrl>("Files", rows_);
    QPushButton* merge_ = Button("Merge...", [this] { PerformMerge(false); });
    QPushButton* status_ = Button("Merge Status...", [this] { PerformMerge(true); });
};

}  // namespace orvane
