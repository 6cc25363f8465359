/*
 * Merges changes into work files: without a branch each file takes in its own head through
 * MergeHead, with one it takes in that branch's changes through MergeBranch. Both first turn away
 * files whose state rules a merge out, then settle the cases that need no merging of text, and
 * merge last. The outcome of each file is reported and returned in one step, and the result is
 * left for the user to check in.
 */
#include "orvcore/core/merge/MergeInfo.h"
#include "orvcore/projects/ProjectData.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "programs/orvane/Branches.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

/// Conflicts count as a failure, so that a script does not go on to check their marks in.
bool TellMerged(const Document& document, std::string_view revision, bool conflicts) {
    if (!conflicts) return document.Tell(Concat("merged ", revision));
    return document.Fail(Concat("merged ", revision, " with conflicts; resolve those marked in the file"));
}

/// What Orvane cannot merge, the user merges by hand; a check-in then stores the result.
bool FailAsManual(const Document& document, std::string_view revision) {
    return document.Fail(Concat(document.MergeByHand(Concat("revision ", revision), revision),
                                ", then store the result with 'orvane checkin -f ", document.target.shown, "'"));
}

bool FailAsManual(const Document& document, std::string_view branch, std::string_view revision) {
    return document.Fail(
        Concat(document.MergeByHand(Concat("the branch '", branch, "'"), revision), ", then check the result in"));
}

bool MergeHead(const Document& document) {
    RCSFile& file = document.file;
    if (!document.IsAlive() || !document.IsResolved()) return false;
    // Both conditions count. A file based on 1.4 with head 1.4 is up to date, but if its work file
    // is missing it must go on to the steps below to be fetched.
    if (files::Exists(file.WorkFileName()) && CvsMergeInfo::BaseOf(file) == file.GetHeadRevNum()) {
        return document.Tell("up to date");
    }
    // A work file with nothing of the user's own in it needs no merge, so the head simply takes
    // its place.
    if (document.IsJustItsRevision()) {
        return document.RetrieveHead() && document.Tell("checked out " + file.GetHeadRevNum());
    }
    if (!file.IsCvsAutoMerge()) return FailAsManual(document, file.GetHeadRevNum());
    if (!Succeeded(file.CvsMergeToWork())) return document.CannotBe("merged");
    // The head may have moved on meanwhile. The work file now counts as made from the revision that was merged.
    return TellMerged(document, file.CheckedOutRevision(), file.Status() == RCSStatus::ModifiedMerge);
}

class Merge : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Option("-b,--branch", "BRANCH", branch_,
                      "Take this branch's changes into an unchanged file on the line that it grew from");
        syntax.Operands("FILE", files_, "The files. Without -b, each takes in the changes of its head");
    }

    bool Run(Workspace& workspace) override {
        if (branch_.empty()) return workspace.ForEachFile(files_, MergeHead);
        return workspace.ForEachFile(files_, [this](const Document& document) { return MergeBranch(document); });
    }

private:
    bool MergeBranch(const Document& document) const {
        RCSFile& file = document.file;
        // The branch is looked up in the file's own project, so the lookup is repeated for each
        // file and one name may be found for some files and not for others.
        const std::optional<MilestoneData> branch = FindBranch(file.GetProjectData(), branch_);
        if (!branch || !MayTakeIn(document, *branch)) return false;

        const BranchMergeInfo record = file.GetBranchMergeInfo(branch->branchSymName);
        // This refers into the record, which therefore has to outlive every use of it below.
        const std::string& revision = record.branchHead.revision;
        if (!record.IsValid()) return document.Fail(Concat("is not on the branch '", branch_, "'"));
        if (record.status == MergeStatus::NotNeeded) {
            return document.Tell(Concat("up to date: it has every change of the branch '", branch_, "'"));
        }
        if (record.status == MergeStatus::Manual) return FailAsManual(document, branch_, revision);
        // The deletion is not carried out here: the file counts as failed, and the message names
        // the command that does it.
        if (record.changeKind == BranchMergeInfo::ChangeKind::DeletedOnBranch) {
            return document.Fail("was deleted on the branch; 'orvane remove' deletes it here");
        }

        // A file that the branch added has no head on this line to fetch first, and after the
        // merge it still has to be added here.
        const bool added = record.changeKind == BranchMergeInfo::ChangeKind::AddedOnBranch;
        // The merged text builds on the head, and the file's record has to say so.
        const bool behind = file.Status() == RCSStatus::Updated || !files::Exists(file.WorkFileName());
        // The head must be in place before DoMerge. MayTakeIn has already refused files with
        // edits, so fetching it overwrites none of them.
        if (behind && !added && !document.RetrieveHead()) return false;
        if (!Succeeded(file.DoMerge(branch->branchSymName, {}))) return document.CannotBe("merged");
        if (added) return document.Tell(Concat("merged ", revision, "; 'orvane add' adds it here"));
        return TellMerged(document, revision, record.status == MergeStatus::Conflict);
    }

    static bool MayTakeIn(const Document& document, const MilestoneData& branch) {
        RCSFile& file = document.file;
        if (!document.Permits(Right::MergeBranch) || !document.IsArchived()) return false;
        const std::string& parent = branch.DefinedOnBranch();
        const bool fromTrunk = ProjectData::IsTrunk(parent);
        // The file has to be on the line that the branch grew from. A parent other than the trunk
        // is translated to its symbolic name for the comparison, while the message shows the name
        // that the user knows.
        if (file.BranchNum() != (fromTrunk ? "" : file.GetProjectData().GetMilestoneSymName(parent))) {
            return document.Fail(Concat("is not on the line that '", branch.name, "' grew from; see 'orvane switch ",
                                        fromTrunk ? "trunk" : parent, "'"));
        }
        // Checked last, so a file on the wrong line is told about that first, whether or not it
        // has edits.
        return !document.HasEdits() || document.Fail("has changes that are not checked in");
    }

    std::string branch_;
    std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<Verb> MakeMerge() {
    return std::make_unique<Merge>();
}

}  // namespace orvane::cli
