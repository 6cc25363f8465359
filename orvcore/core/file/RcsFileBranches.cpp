// Branches begin with an anchor: a revision ".0" that holds the content of the revision they grow from.

#include <utility>

#include <fmt/format.h>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"

namespace orvane {

// Grows branches in an archive and returns the revision to continue from, or an empty string on
// failure. CreateBranch checks the base out to a scratch folder, has CheckInAnchor store that copy
// under a free branch number, and then ties the name to the number; for CVS it sets a tag instead.
// CreateBranchChain does this for the parent branches first. GrowOwnBranch runs the chain for a
// new archive and makes the work file match the branch's head.
OperationReturnState RCSFile::CreateBranch(std::string_view from, std::string_view name, bool lock) {
    return SuccessIf(!CreateBranch(from, name, lock, GetBranchAnchorDscr(), false).empty());
}

std::string RCSFile::CreateBranch(std::string_view from, std::string_view name, bool lock, std::string_view message,
                                  bool useRevisionTime) {
    std::string base(from);
    if (IsBranchRev(base)) return base;
    const std::optional<SymbolicNames> names = GetRevisionSymNames();
    if (!names || !IsValidSymName(name)) return {};
    // The name may already stand for a branch of this base, which is then used again: base 1.2 and
    // number 1.2.2 give 1.2.2.0. The dot keeps base 1.2 from matching 1.20.2.
    if (const std::string* number = Lookup(names->revisionOfName, name); number && number->starts_with(base + '.')) {
        return IsCvsRepository() ? base : Concat(*number, BranchAnchorRevNum);
    }

    const auto fail = [this](const std::string& step) {
        ShowError(Text::CannotCreateBranch, archive_, step);
        return std::string();
    };
    if (IsCvsRepository()) {
        // CVS has no anchors, and commits nothing but work files: its branch is a tag on the branch point.
        if (!GetPrm().cvs.SetCvsMileStoneByName(WorkFilePath(), {.tag = name, .branch = true, .file = TitleName()},
                                                base)) {
            return fail(CvsUtils::GetLastError());
        }
        if (lock) SetLock(true, false);
        return base;
    }

    // RCS wants the file that it checks in to have the document's name.
    const Scratch folder = Scratch::NewFolder("brn", TempPath);
    const std::string content = folder / TitleName();
    // The copy gets the revision's time here, and useFileTime below passes it on to the anchor.
    // Either one alone would lose the old time.
    const std::optional<TimeMode> time = useRevisionTime ? std::optional(TimeMode::ArchiveTime) : std::nullopt;
    if (!folder || !Succeeded(CheckOut({.revision = base, .outFile = content, .timeMode = time}))) {
        return fail(fmt::format("CheckOut({}, {})", base, DisplayPath(content)));
    }

    // Branching from a revision releases the user's lock on it.
    const bool relock = IsLocked() && base == head_.revision;
    const std::string number =
        CheckInAnchor(base, content, *names, {.lock = lock, .message = message, .useFileTime = useRevisionTime});
    if (number.empty()) return fail("Too many branches; rev = " + base);
    if (relock) Verify(Succeeded(SetLock(base, true, false)));
    // The name is moved, not just set, since it may still belong to a branch of another base.
    if (!Succeeded(SetRevSymName(number, name, true))) return fail(fmt::format("SetRevSymName({}, {})", number, name));
    return Concat(number, BranchAnchorRevNum);
}

std::string RCSFile::CheckInAnchor(std::string_view from, std::string_view content, const SymbolicNames& names,
                                   CheckInRequest request) {
    // CheckIn stores whatever workFile_ names, so the scratch copy takes its place for the loop.
    // standIn_ keeps DoCheckIn from taking this for the first revision of a new archive. Both must
    // be put back before returning.
    const std::string work = std::exchange(workFile_, std::string(content));
    standIn_ = true;

    std::string made;
    for (int count = 1; count <= MaxSingleBranchNum && made.empty(); ++count) {
        const std::string number = fmt::format("{}.{}", from, count * BranchStep);
        const std::string anchor = Concat(number, BranchAnchorRevNum);
        request.revision = anchor;
        // Numbers that have a name are passed over without a try. A branch without a name shows
        // only when the check-in fails, and then the next number is tried.
        if (!names.nameOfRevision.contains(number) && Succeeded(CheckIn(request))) made = number;
    }

    standIn_ = false;
    workFile_ = work;
    return made;
}

std::string RCSFile::CreateBranchChain(std::string_view from, std::string_view branch, std::string_view message) {
    const std::string parent = GetProjectData().GetMilestoneParent(branch, true);
    // The recursion ends at a branch without a parent, which grows from `from` itself. The
    // caller's message goes to the last branch only; parents get the standard anchor text.
    const std::string base =
        parent.empty() ? std::string(from) : CreateBranchChain(from, parent, GetBranchAnchorDscr());
    if (base.empty()) return {};
    std::string anchor = CreateBranch(base, branch, false, message, false);
    if (!anchor.empty()) Verify(Succeeded(SetRevState(anchor, SoftDeleteState)));
    return anchor;
}

OperationReturnState RCSFile::GrowOwnBranch(const CreateRequest& request, std::string_view trunkRevision) {
    const std::string_view message = request.message.empty() ? GetInitialRevisionDscr() : request.message;
    const std::string anchor = CreateBranchChain(trunkRevision, std::string(branch_), message);
    // The chain leaves its anchors soft-deleted, and the trunk's first revision was stored that
    // way too. Only the anchor of the file's own branch is brought to life.
    if (anchor.empty() || !Succeeded(SetRevState(anchor, GetNormalState()))) return OperationReturnState::Failure;

    InvalidateStatus();
    GetRcsStatus(false);
    // The work file counts as the head only if the head just read is still this anchor, and not a
    // revision that came on top.
    AdoptWorkFileAsHead(head_.revision == anchor, false);
    if (request.lock) return SetLock(true, true);
    SetWorkFileRwMode(false, false);
    return OperationReturnState::Success;
}

}  // namespace orvane
