/*
 * Lists the files of a merge job in the colours of their states and has them merged one at a time.
 * The derived class supplies each file's state and the merging itself. States are kept by position
 * in `files_`, and each row carries that position, which leads from the selection back to the
 * file. After a merge the stored state, the row and the buttons are updated together, and OK is
 * enabled once no row is in conflict.
 */
#include "orvcore/ui/merge/ConfFileList.h"

#include <algorithm>
#include <cstdint>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/DirectLaunches.h"
#include "orvcore/util/text/MergeTexts.h"
#include "platform/Messages.h"

namespace orvane {
namespace {

constexpr int FileMergeTopic = 1590;

// Red sits in the lowest byte of a colour and blue in the highest.
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Grey = 0x808080;

}  // namespace

ConfFileListCtrl::ConfFileListCtrl() {
    SetRegistryName("BranchMergeList");
    reportTitle = Text::MergeListTitle.text;
    // The columns must stand in the order of the enum Field, whose values serve as column numbers.
    SetColumns({ListColumn::Path(Text::MergeListFileName.text),
                ListColumn::Choice(Text::MergeListStatus.text, Text::MergeListStates.text)});
    SortBy(Status);
}

MergeStatus ConfFileListCtrl::StateOf(ItemId item) const {
    return static_cast<MergeStatus>(GetCell(item, Status).number);
}

bool ConfFileListCtrl::HasConflicts() const {
    return std::ranges::any_of(Items(), [this](ItemId item) { return StateOf(item) == MergeStatus::Conflict; });
}

RowColours ConfFileListCtrl::GetDisplayColors(ItemId item) const {
    switch (StateOf(item)) {
    case MergeStatus::Automatic: return {Blue, White};
    case MergeStatus::Conflict: return {Red, White};
    case MergeStatus::Manual: return {Grey, White};
    case MergeStatus::NotNeeded: break;
    }
    return {Black, White};
}

CConfFileList::CConfFileList(const FileList& files) : MDialog("File Merge", FileMergeTopic), files_(files) {
    list_->onSelect = [this] { UpdateButtons(); };
    list_->onContextMenu = [this](QMenu& menu, ItemId item) { DoContextMenu(menu, item); };

    constexpr int Columns = 116;
    SetBody(Row({list_, Column({merge_, status_, Stretch})}), Columns);
}

void CConfFileList::OnLoad() {
    setWindowTitle(ToQt(Format(Text::FileMergeCaption, GetMergeTitle())));
    rows_->DeleteAllItems();
    for (std::size_t position = 0; position < files_.size(); ++position) {
        RCSFile& file = *files_[position];
        // True only for files not yet asked about. With three files the first run fills positions
        // 0 to 2; in a second run the size is 3, so the stored states are used.
        if (position == states_.size()) states_.push_back(GetFileMergeState(file).value_or(MergeStatus::NotNeeded));
        const MergeStatus state = states_[position];
        // Rows can be fewer than files, so the position goes along: if file 0 needs no merge, the
        // first row added carries 1.
        if (state != MergeStatus::NotNeeded) rows_->AddItem({file.WorkFileName(), state}, position);
    }
    list_->SelectFirst();
    UpdateButtons();
}

bool CConfFileList::MayCancel() {
    return Ask(branching_ ? Text::ConfirmCloseBranchMerge : Text::ConfirmCloseFileMerge);
}

RCSFile* CConfFileList::SelectedFile() {
    const ItemId item = list_->Selected();
    return rows_->HasItem(item) ? files_[rows_->GetItemData(item)] : nullptr;
}

bool CConfFileList::CanMerge() {
    RCSFile* file = SelectedFile();
    if (!file) return false;
    if (rows_->StateOf(list_->Selected()) == MergeStatus::Conflict) return true;
    // A binary file with a custom merge may be merged even when it is not in conflict.
    return file->IsBinary() && file->GetExtensionData().IsCustomMerge();
}

void CConfFileList::PerformMerge(bool statusOnly) {
    RCSFile* file = SelectedFile();
    // Looking at the status needs only a selected file; merging also needs CanMerge.
    if (!file || (!statusOnly && !CanMerge())) return;
    const ItemId item = list_->Selected();
    // `direct` lives until the end of this if statement, so it covers MergeFile but not the
    // updates below.
    if (const DirectLaunches direct; !MergeFile(*file, statusOnly)) return;

    file->UpdateStatus(true);
    // Kept besides the cell so that the next OnLoad leaves the file out.
    states_[rows_->GetItemData(item)] = MergeStatus::NotNeeded;
    rows_->SetCell(item, ConfFileListCtrl::Status, MergeStatus::NotNeeded);
    UpdateButtons();
}

void CConfFileList::UpdateButtons() {
    merge_->setEnabled(CanMerge());
    Buttons().button(QDialogButtonBox::Ok)->setEnabled(!rows_->HasConflicts());
}

void CConfFileList::DoContextMenu(QMenu& menu, ItemId item) {
    if (item == NoItem) return;
    // The actions work on the selection, so the row under the menu has to become the selected one
    // first.
    list_->Select(item);
    menu.addAction(ToQt(Text::PerformMerge), [this] { PerformMerge(false); })->setEnabled(CanMerge());
    menu.addAction(ToQt(Text::AnalyzeMerge), [this] { PerformMerge(true); });
}

}  // namespace orvane
