#include "orvcore/core/merge/MergeInfo.h"

#include "orvcore/util/text/FileTexts.h"
#include "platform/CArchive.h"
#include "platform/Messages.h"

namespace orvane {

std::string MergeInfo::MergeStatusStr(MergeStatus status) {
    switch (status) {
    case MergeStatus::NotNeeded: return Format(Text::MergeNotNeeded);
    case MergeStatus::Automatic: return Format(Text::AutoMerge);
    case MergeStatus::Conflict: return Format(Text::MergeConflict);
    case MergeStatus::Manual: return Format(Text::ManualMerge);
    }
    return Format(Text::StatusUnknown);
}

void CvsMergeInfo::Invalidate() {
    workTime = 0;
    Reset();
}

void BranchMergeInfo::Invalidate() {
    archiveTime = 0;
    branchHead.revision.clear();
    parentHead.revision.clear();
    Reset();
}

void BranchMergeInfo::Serialize(CArchive& archive) {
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

}  // namespace orvane
