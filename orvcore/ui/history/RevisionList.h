#pragma once

#include <memory>

#include "orvcore/core/history/FileRevisionInfo.h"
#include "orvcore/ui/kit/MDialog.h"
#include "orvcore/ui/kit/MListCtrl.h"

namespace orvane {

/// Shows a history that has just been loaded, with its first revision selected.
class RevisionList : public MListCtrl {
public:
    explicit RevisionList(const std::shared_ptr<CFileRevisionInfo>& history);
};

/// "Revision Report Dialog": which cells of the list's HTML report become links.
class CRevisionReportDlg : public MDialog, public RevisionLinks {
public:
    explicit CRevisionReportDlg(const RevisionLinks& links = {});
};

}  // namespace orvane
