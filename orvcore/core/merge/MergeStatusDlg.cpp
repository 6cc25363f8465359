/*
 * Does the work behind the merge status window: it opens and compares the three versions of a file
 * and carries out the action that the user picks. OnGo passes the action to Run, which merges
 * through a tool, merges straight into the work file or takes one of the versions, and `merged_`
 * keeps whether that succeeded. The direct merge checks that the archive's head is still one of
 * the compared versions before it touches the work file. The texts and labels come from InitTexts,
 * which is asked anew for each operation.
 */
#include "orvcore/core/merge/MergeStatusDlg.h"

#include <optional>
#include <utility>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/MergeFiles.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/SafeFileName.h"
#include "orvcore/util/text/MergeTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/ViewFileButton.h"

namespace orvane {
namespace {

/// "Archived Revision: 1.4" gives "ArchivedRevision_1.4.txt", which is what the viewer's title bar will say.
std::string NameForViewing(std::string_view label, std::string_view source) {
    std::string name = ReplaceAll(Concat(label, ".", GetFileExtension(source)), ":", "_");
    std::erase(name, ' ');
    return RCSFile::TempPath + SafeFileName(name);
}

bool CopyForViewing(std::string_view source, std::string_view copy) {
    // A copy from an earlier viewing has the same name and may be read-only, so it is replaced all
    // the same. The attribute is cleared before Touch, which has to change the file. The first
    // step that fails ends the chain.
    return CreateFolderOfFile(copy) && files::Copy(source, copy, files::Existing::ReplaceReadOnly) &&
           files::SetReadOnly(copy, false) && files::Touch(copy);
}

}  // namespace

MergeStatusDlg::MergeStatusDlg(RCSFile& file, Version ancestor, Version left, Version right, std::string statusText,
                               bool mergeAllowed)
    : file_(file),
      ancestor_(std::move(ancestor)),
      left_(std::move(left)),
      right_(std::move(right)),
      statusText_(std::move(statusText)),
      mergeAllowed_(mergeAllowed),
      diffSupported_(file.DiffSupported()),
      viewerSupported_(file.ViewerSupported()) {}

void MergeStatusDlg::DoModal() {
    Installed<MergeWindows>().ShowMergeStatus(*this);
}

// `mergeAllowed_` rules out every action. Beyond that, a visual merge needs a tool for the file
// and a raw merge needs text, while taking over either version has no further condition.
bool MergeStatusDlg::MayRun(Action action) const {
    if (!mergeAllowed_) return false;
    if (action == Action::VisualMerge) return file_.MergeSupported();
    return action != Action::RawMerge || !file_.IsBinary();
}

std::string MergeStatusDlg::Title(std::string_view version) const {
    return Concat(file_.TitleName(), " (", version, ")");
}

std::string MergeStatusDlg::OutputLabel() const {
    return Title("Working Copy");
}

bool MergeStatusDlg::ViewAncestor() {
    return ViewFile(ancestor_, InitTexts().ancestor);
}

bool MergeStatusDlg::ViewLeft() {
    return ViewFile(left_, InitTexts().left);
}

bool MergeStatusDlg::ViewRight() {
    return ViewFile(right_, InitTexts().right);
}

bool MergeStatusDlg::ViewFile(Version& version, std::string_view label) const {
    const std::string& source = version.Path();
    if (source.empty()) return false;
    // The work file is opened itself, not as a copy, so that edits made in the viewer reach it.
    if (source == file_.WorkFileName()) return RCSSetup::GetOpenHandler(source).DoAction();

    const std::string copy = NameForViewing(label, source);
    if (!CopyForViewing(source, copy)) ShowError("Unable to backup file for viewing");
    return RCSSetup::GetOpenHandler(copy).DoAction();
}

bool MergeStatusDlg::CompareAncestorLeft() {
    // MergeBase() is also what both merges start from, so this shows the left side's changes as
    // the merge will count them.
    return CompareFiles(MergeBase(), left_);
}

bool MergeStatusDlg::CompareAncestorRight() {
    return CompareFiles(ancestor_, right_);
}

bool MergeStatusDlg::CompareLeftRight() {
    return CompareFiles(left_, right_);
}

bool MergeStatusDlg::CompareFiles(Version& first, Version& second, std::string_view secondName) const {
    if (first.Path().empty() || second.Path().empty()) return false;
    // The result tells that both files were there to be shown, not whether they differ.
    file_.GetExtensionData().DisplayDiffs(first.Path(), second.Path(), Title(first.Revision()),
                                          Title(secondName.empty() ? second.Revision() : secondName));
    return true;
}

bool MergeStatusDlg::OnGo(Action action) {
    if (!Run(action)) return false;
    // Merge does not set this itself, unlike the merges through a tool.
    merged_ = true;
    return true;
}

bool MergeStatusDlg::Run(Action action) {
    switch (action) {
    case Action::VisualMerge: return MergeToWorkFile();
    case Action::RawMerge: return Merge();
    case Action::UseOtherVersion: return UseOtherVersion();
    case Action::UseOwnVersion: return UseOwnVersion();
    }
    return false;
}

bool MergeStatusDlg::MergeToOutput() {
    // Nothing waits for the display here, so a save that the user makes in it later is not seen.
    // That is why there is no warning as in MergeToWorkFile.
    merged_ = RunMergeTool(false);
    return merged_;
}

bool MergeStatusDlg::MergeToWorkFile() {
    merged_ = RunMergeTool(true);
    if (!merged_) ShowWarning(Text::MergeNotSaved);
    return merged_;
}

bool MergeStatusDlg::RunMergeTool(bool save) {
    const Texts texts = InitTexts();
    return RCSFile::MergeFiles({.inputs = {.base = {MergeBase().Path(), texts.changeRange},
                                           .first = {left_.Path(), texts.left},
                                           .second = {right_.Path(), OutputLabel()}},
                                .target = file_.WorkFileName(),
                                .remove = ExtensionData::RemoveCode::Second,
                                .wait = save,
                                .allowManualResolve = AllowsManualResolve()});
}

bool MergeStatusDlg::Merge() {
    if (file_.IsBinary() || !HeadIsUnmoved()) return false;
    const Texts texts = InitTexts();
    const Scratch text(RCSFile::GetScratchName("mrg", {}));
    const MergeStatus status = MergeInfo::GetMergeStatus({.base = {MergeBase().Path(), texts.changeRange},
                                                          .first = {left_.Path(), texts.left},
                                                          .second = {right_.Path(), Title(right_.Revision())}},
                                                         text.Path());
    // Only Manual stops here, as it leaves no merged text. A merge with conflicts goes into the
    // work file with its marks. The merge is recorded last, once the text is in place.
    return status != MergeStatus::Manual && PutInPlace(text.Path(), file_.WorkFileName()) && RecordMerge();
}

bool MergeStatusDlg::HeadIsUnmoved() const {
    const std::optional<HeadInfo> head = file_.ReadHeadRevisionInfo();
    // If 1.4 and 1.6 were compared and 1.7 has been checked in since, the answer is false. A head
    // that cannot be read counts as moved too.
    return head && (head->revision == left_.Revision() || head->revision == right_.Revision());
}

bool MergeStatusDlg::RecordMerge() {
    // A merge that does not bring the work file up to the head has nothing to record and succeeds.
    // Otherwise the head is read once more, since it can move while the merge runs.
    return !CatchesUpWithHead() || (HeadIsUnmoved() && file_.SetMerged());
}

}  // namespace orvane
