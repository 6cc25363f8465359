// Loading a file's revisions, and walking through them.

#include "orvcore/core/history/FileRevisionInfo.h"

#include <algorithm>
#include <stdexcept>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/BinaryTexts.h"
#include "orvcore/util/text/FileTexts.h"
#include "orvcore/util/text/HistoryTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

struct Load {
    std::vector<RevisionInfo> revisions;
    std::vector<std::string> lockers;
};
thread_local Load lastLoad;

void NoteLocker(const std::string& user) {
    if (!user.empty() && std::ranges::count(lastLoad.lockers, user) == 0) lastLoad.lockers.push_back(user);
}

/// 1.5.2 and 1.5 for revision 1.5.2.3.
std::string BranchOf(std::string_view revision) {
    return GetTrunkOfBranch(revision, true);
}
std::string BranchPointOf(std::string_view revision) {
    return GetTrunkOfBranch(revision, false);
}

bool StartsBranch(std::string_view revision) {
    return AnalyzeRev(revision).depth > 0 && revision.ends_with(".1");
}

}  // namespace

CFileRevisionInfo::CFileRevisionInfo() : displayAnchor_(ProductKey(Hive::User).GetBool("DisplayAnchor")) {}

void CFileRevisionInfo::SetRepLimits(std::string_view base, std::string_view head) {
    Verify(head.empty() || CompareRevNum(base, head) <= 0);
    baseLimit_ = base;
    headLimit_ = head;
}

bool CFileRevisionInfo::IsWithinLimits(std::string_view revision) const {
    if (baseLimit_.empty() && headLimit_.empty()) return true;
    const std::string point = BranchPointOf(baseLimit_);
    if (point == BranchPointOf(headLimit_) && point != BranchPointOf(revision)) return false;
    return (baseLimit_.empty() || CompareRevNum(baseLimit_, revision) <= 0) &&
           (headLimit_.empty() || CompareRevNum(revision, headLimit_) <= 0);
}

bool CFileRevisionInfo::InitRevisionInfo(RCSFile& file, bool withSymbolicNames) {
    lastLoad = {};
    anchors_.clear();
    file_ = &file;
    ProjectPrm& prm = file.GetPrm();
    if (quiet_ && prm.IsRawRcsRepository() && !files::Exists(file.RcsFileName())) return true;

    const RevisionCallback onRevision = [this](const RevisionInfo& revision) { revisionInfoHandler(revision); };
    const SymbolCallback onSymbol = [this](auto name, auto revision) { symnameInfoHandler(name, revision); };
    const bool loaded = file.GetRevisionInfo(onRevision, withSymbolicNames ? onSymbol : nullptr, facts_, true);
    if (!loaded && prm.IsVssRepository()) {
        ShowError(Text::VssRevisionsUnreadable, file.WorkFileName(), facts_.description);
    } else if (!loaded) {
        ShowError(Text::RevisionsUnreadable, file.WorkFileName(), file.RcsFileName());
    }

    if (prm.IsCvsRepository() && file.GetWorkingMode() != WorkingMode::ConcurrentChanges) {
        lastLoad.lockers.clear();
        NoteLocker(prm.cvs.GetLocker(file.WorkFileName()));
    }
    return loaded;
}

void CFileRevisionInfo::revisionInfoHandler(const RevisionInfo& revision) {
    NoteLocker(revision.locker);
    if (IsAnchor(revision.revision)) {
        anchors_.push_back(revision.revision);
        if (!displayAnchor_ && revision.description.starts_with(RCSFile::GetBranchAnchorDscr())) return;
    }
    std::vector<RevisionInfo>& revisions = lastLoad.revisions;
    if (avoidDuplicate_ && !revisions.empty() && revisions.back().revision == revision.revision) return;
    if (IsWithinLimits(revision.revision)) revisions.push_back(revision);
}

void CFileRevisionInfo::symnameInfoHandler(std::string_view name, std::string_view revision) {
    nameOfRevision_[std::string(revision)] = name;
    revisionOfName_[std::string(name)] = revision;
}

const std::vector<RevisionInfo>& CFileRevisionInfo::Revisions() {
    return lastLoad.revisions;
}

void CFileRevisionInfo::ForgetRevisions() {
    lastLoad.revisions = std::vector<RevisionInfo>();
}

const RevisionInfo& CFileRevisionInfo::GetRevInfo(std::string_view revision) {
    const auto found = std::ranges::find(Revisions(), revision, &RevisionInfo::revision);
    if (found == Revisions().end()) throw std::out_of_range(Concat("no revision ", revision));
    return *found;
}

void CFileRevisionInfo::SortRev() {
    const auto below = [](std::string_view a, std::string_view b) { return CompareRevNum(a, b) < 0; };
    std::ranges::stable_sort(lastLoad.revisions, below, &RevisionInfo::revision);
}

int CFileRevisionInfo::CompareByNum(std::size_t a, std::size_t b) {
    return CompareRevNum(GetRevInfo(a).revision, GetRevInfo(b).revision);
}

std::string CFileRevisionInfo::GetLocker() {
    return Join(lastLoad.lockers, " ; ");
}

std::string CFileRevisionInfo::GetSymName(std::string_view revision) const {
    const std::string* name = Lookup(nameOfRevision_, revision);
    return name ? *name : std::string();
}

std::string CFileRevisionInfo::GetRevNum(std::string_view name) const {
    const std::string* revision = Lookup(revisionOfName_, name);
    return revision ? *revision : std::string();
}

std::string CFileRevisionInfo::GetBranchSymName(std::string_view revision) const {
    const std::string branch = BranchOf(revision);
    const std::string name = GetSymName(branch);
    return name.empty() && branch.ends_with(".1") ? GetSymName(BranchPointOf(revision)) : name;
}

bool CFileRevisionInfo::LoopAllRevisions() {
    // A copy, because the two hooks may load another history.
    const std::vector<RevisionInfo> revisions = Revisions();
    const std::string work = file_ ? file_->WorkFileName() : std::string();

    for (auto next = revisions.begin(); next != revisions.end();) {
        if (StartsBranch(next->revision)) {
            const std::string branch = BranchOf(next->revision);
            const std::string name = GetBranchSymName(next->revision);
            if (name.empty()) {
                Message(Severity::Information, Text::UnnamedBranchSkipped, branch, work).Silenceable().Show();
                while (next != revisions.end() && BranchOf(next->revision) == branch) ++next;
                continue;
            }
            if (!CreateBranch(next->revision, name)) {
                ShowError(Text::CannotCreateBranch, work, "Unknown");
                return false;
            }
        }
        if (!HandleRev(*next++)) return false;
    }
    return true;
}

void CFileRevisionInfo::EnableLoopRevisionMessages() {
    EnableMessage(Text::UnnamedBranchSkipped);
}

bool CFileRevisionInfo::HandleRev(const RevisionInfo&) {
    TraceAssertion("HandleRev is not overridden");
    return false;
}

bool CFileRevisionInfo::CreateBranch(std::string_view, std::string_view) {
    TraceAssertion("CreateBranch is not overridden");
    return false;
}

}  // namespace orvane
