/*
 * Keeps the record of how a branch stands against its parent line, and moves the underlying heads
 * through an archive or a small text file. Update fetches the heads when the archive's time no
 * longer vouches for the record, then derives the change kind and from that the status, in this
 * order because FindStatus reads `changeKind`. The archive time doubles as the mark of a valid
 * record.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

bool IsDead(const HeadInfo& head) {
    return head.state == RCSFile::SoftDeleteState;
}

}  // namespace

void BranchMergeInfo::Invalidate() {
    archiveTime = 0;
    // With both revisions empty, the next heads that Update gets count as moved, so kind and
    // status are worked out afresh.
    branchHead.revision.clear();
    parentHead.revision.clear();
    Reset();
}

void BranchMergeInfo::Update(RCSFile& file, std::string_view branch) {
    const std::time_t time = file.GetArchiveTime();
    if (time == ArchiveTime::NoArchive || (time > 0 && time == archiveTime)) return;
    // An archive that is read in the second of its last change can change again and keep its time.
    const bool settled = time > 0 && time < Now();

    std::optional<BranchHeads> heads =
        file.GetMergeInfo(branch, file.GetProjectData().GetMilestoneLastMergeTime(branch, true));
    if (!heads) {
        Invalidate();
        return;
    }
    // This has to be compared before the new heads overwrite the old ones. If neither head moved,
    // the kind and status found earlier still hold.
    const bool moved =
        heads->branchHead.revision != branchHead.revision || heads->parentHead.revision != parentHead.revision;
    static_cast<BranchHeads&>(*this) = std::move(*heads);
    archiveTime = settled ? time : ArchiveTime::MustBeRead;
    if (!moved) return;

    changeKind = FindChangeKind(file);
    status = FindStatus(file);
}

BranchMergeInfo::ChangeKind BranchMergeInfo::FindChangeKind(const RCSFile& file) const {
    using enum ChangeKind;
    const bool apart = branchHead.revision != parentHead.revision;
    const bool branchChanged = apart && branchHead.revision != mergeBase;
    const bool parentChanged = apart && parentHead.revision != parentBase;

    // A dead head is dealt with before the ordinary comparison: a file deleted on the branch is
    // reported as such even if the parent has changed.
    if (IsDead(branchHead)) return IsDead(parentHead) ? None : DeletedOnBranch;
    if (IsDead(parentHead)) {
        if (file.IsAddedOnBrRev(parentHead.revision)) return AddedOnBranch;
        return branchChanged ? BranchOnly : None;
    }
    if (branchChanged) return parentChanged ? Both : BranchOnly;
    return parentChanged ? ParentOnly : None;
}

MergeStatus BranchMergeInfo::FindStatus(RCSFile& file) const {
    using enum ChangeKind;
    if (changeKind == None || changeKind == ParentOnly) return MergeStatus::NotNeeded;
    if (changeKind == AddedOnBranch || changeKind == DeletedOnBranch) return MergeStatus::Automatic;
    if (IsDead(parentHead)) return MergeStatus::Manual;
    // This comes before the binary test on purpose: if the parent has not moved, no texts need
    // joining, and a binary file can be taken over as well.
    if (FirstBranchMerge()) return MergeStatus::Automatic;
    if (file.IsBinary()) return MergeStatus::Manual;
    return file.CalcMergeStatus(branchHead.revision, parentHead.revision, mergeBase, {});
}

bool BranchMergeInfo::FirstBranchMerge() const {
    return changeKind != ChangeKind::Both && !parentBase.empty() && mergeBase.starts_with(parentBase);
}

void BranchMergeInfo::Serialize(CArchive& archive) {
    // The time goes first because it tells whether the other fields follow.
    archive.Exchange(archiveTime);
    if (!IsValid()) {
        Invalidate();
        return;
    }
    branchHead.Serialize(archive);
    parentHead.Serialize(archive);
    archive.Exchange(parentBase);
    archive.Exchange(mergeBase);
    archive.Exchange(changeKind);
    archive.Exchange(status);
}

bool BranchMergeInfo::PackMergeInfoToFile(std::string_view path, const BranchHeads& heads) {
    // The order of these four lines must agree with the `Line` enumeration in
    // UnPackMergeInfoFromFile.
    return files::WriteText(path, Concat(heads.mergeBase, "\n", heads.parentBase, "\n", heads.branchHead.Pack(), "\n",
                                         heads.parentHead.Pack(), "\n"));
}

std::optional<BranchHeads> BranchMergeInfo::UnPackMergeInfoFromFile(std::string_view path) {
    const std::optional<std::string> text = files::ReadText(path);
    if (!text) return std::nullopt;
    ForceDeleteFile(path);

    enum Line { MergeBase, ParentBase, BranchHead, ParentHead, LineCount };
    constexpr std::size_t MaxLineLength = 499;
    std::vector<std::string_view> lines = Split(*text, '\n');
    // Missing lines become empty and surplus ones are dropped. Empty bases are accepted, empty
    // heads are not.
    lines.resize(LineCount);
    const auto tooLong = [](std::string_view line) { return line.size() > MaxLineLength; };
    if (lines[BranchHead].empty() || lines[ParentHead].empty() || std::ranges::any_of(lines, tooLong)) {
        return std::nullopt;
    }
    return BranchHeads{.branchHead = HeadInfo::Unpack(lines[BranchHead]),
                       .parentHead = HeadInfo::Unpack(lines[ParentHead]),
                       .mergeBase = std::string(lines[MergeBase]),
                       .parentBase = std::string(lines[ParentBase])};
}

}  // namespace orvane
