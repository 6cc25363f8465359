// Comparing revisions with each other and with the work file.

#include <utility>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

using RemoveCode = ExtensionData::RemoveCode;

// Shows two files in a diff tool or writes a report on them, where each side is a revision's copy
// or the work file. WorkfileDiffs and FileDiffs fill in a Comparison, and DisplayDiffs swaps its
// sides if asked and passes it to the tool for the file's type. The remove code travels with it
// and may name only temporary copies, or the user's work file or the cached head would be lost.
// CreateDiffReport cleans up through Scratch instead.
RemoveCode Removing(bool first, bool second) {
    if (first) return second ? RemoveCode::Both : RemoveCode::First;
    return second ? RemoveCode::Second : RemoveCode::None;
}

RCSFile::Comparison Swapped(RCSFile::Comparison comparison) {
    std::swap(comparison.file1, comparison.file2);
    std::swap(comparison.title1, comparison.title2);
    // The code must follow the files to their new sides, or the wrong one would be removed. Both
    // and None mean the same either way round.
    if (comparison.remove == RemoveCode::First || comparison.remove == RemoveCode::Second) {
        comparison.remove = comparison.remove == RemoveCode::First ? RemoveCode::Second : RemoveCode::First;
    }
    return comparison;
}

}  // namespace

bool RCSFile::DiffSupported() {
    return !IsBinary() || GetExtensionData().diffTool != DiffToolType::Binary;
}

bool RCSFile::MergeSupported() {
    return !IsBinary() || GetExtensionData().IsCustomMerge();
}

void RCSFile::DisplayDiffs(const Comparison& comparison) {
    std::string key;
    ExtensionData type = RCSSetup::TheSetup().getExtensionData(workFile_, key);
    if (type.CheckExtTool(key)) type = GetExtensionData();

    // Judged by the sides as given, before any swap. The tool may edit only the work file itself,
    // and only as the second side.
    const bool editable = !comparison.swap && comparison.file2 == workFile_;
    const Comparison shown = comparison.swap ? Swapped(comparison) : comparison;
    type.DisplayDiffs(shown.file1, shown.file2, shown.title1, shown.title2, shown.remove, shown.merge, shown.wait,
                      editable);
}

void RCSFile::WorkfileDiffs(std::string_view file, bool removeFile, bool merge) {
    const std::string head = GetHeadRevision();
    if (head.empty()) return;
    // A cached head stays, and so does the work file: with caching on, removeFile set and no
    // `file`, the code is None. In status Updated the sides are swapped, so the work file comes
    // first.
    DisplayDiffs({.file1 = head,
                  .file2 = file.empty() ? workFile_ : file,
                  .title1 = RevTitle(head_.revision, true),
                  .title2 = WorkTitle(),
                  .remove = Removing(!GetPrm().cacheHeadRevision, removeFile && !file.empty()),
                  .swap = status_ == RCSStatus::Updated,
                  .merge = merge});
}

void RCSFile::FileDiffs(std::string_view revision1, std::string_view revision2) {
    const bool withWorkFile = revision2.empty();
    const auto retrieve = [&](std::string_view revision) {
        std::string copy = GetRevTempFileName(revision);
        // Keywords are expanded only against a work file that has them expanded too. Between two
        // revisions they stay unexpanded, so that their values do not show up as differences.
        Verify(Succeeded(RetrieveTmpRevision(revision, copy, withWorkFile && GetPrm().keyExpand)));
        return copy;
    };
    DisplayDiffs({.file1 = retrieve(revision1),
                  .file2 = withWorkFile ? workFile_ : retrieve(revision2),
                  .title1 = RevTitle(revision1, true),
                  .title2 = withWorkFile ? WorkTitle() : RevTitle(revision2, true),
                  .remove = Removing(true, !withWorkFile)});
}

bool RCSFile::CreateDiffReport(std::string_view revision1, std::string_view revision2, std::string_view report,
                               bool reverse, bool raw, int context) {
    // Both must live until the report is written, as the code below keeps only their paths.
    const Scratch oldCopy(GetScratchName("hlh"));
    const Scratch newCopy(GetScratchName("hlh"));
    const auto retrieve = [this](std::string_view revision, const Scratch& copy) {
        return copy && Succeeded(RetrieveRevision(revision, copy.Path())) ? copy.Path() : std::string();
    };

    // An empty first revision means the head. The cached copy is used if there is one, and no
    // Scratch owns it, so it survives; otherwise the head is retrieved like any other revision.
    std::string base = revision1.empty() ? GetCacheHeadName(true) : std::string();
    if (base.empty()) base = retrieve(revision1, oldCopy);
    std::string modified = revision2.empty() ? workFile_ : retrieve(revision2, newCopy);
    if (base.empty() || modified.empty()) return false;

    const auto side = [](std::string_view revision, std::string_view none) {
        return revision.empty() ? std::string(none) : Concat("revision ", revision);
    };
    ReportSides sides{GetNameOfPath(workFile_), side(revision1, "the head"), side(revision2, "the work file")};
    // Paths and labels are swapped together, so that each label stays with its file.
    if (reverse) {
        std::swap(base, modified);
        std::swap(sides.base, sides.modified);
    }
    return GetExtensionData().CreateDiffReport(base, modified, report, raw, context, sides);
}

bool RCSFile::CreateDiffReportToPrev(std::string_view revision, std::string_view report, bool raw, int context) {
    // The first revision has none before it, so the result is false and no report is written.
    const std::string previous = GetPrevRev(revision);
    return !previous.empty() && CreateDiffReport(previous, revision, report, false, raw, context);
}

}  // namespace orvane
