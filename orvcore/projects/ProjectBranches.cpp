// Which branch a user works on, and how they choose it.

#include <utility>

#include "orvcore/projects/ItemTree.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectWindows.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/WorkflowTexts.h"
#include "platform/Registry.h"
#include "platform/Seam.h"

namespace orvane {
namespace {

constexpr std::string_view CurrentBranchValue = "CurrentBranch";

enum class MenuOf { Everything, Branches };

/// The trunk, with each record below the branch on which it was defined.
void FillMenu(ItemTree& tree, const CStrMap<MilestoneData>& table, MenuOf content) {
    const std::string_view trunk = ProjectData::GetTrunkName();
    tree.ResetItems();
    tree.InitItem(trunk);
    for (const auto& [name, record] : table) {
        // Reserved workflow names, such as the pseudo-record that `ReadMilestones` adds, are never
        // offered. In a branch menu, milestones are left out as well.
        if (WorkflowData::IsWorkflowName(name) || (content == MenuOf::Branches && !record.IsBranch())) continue;
        const std::string_view parent = record.DefinedOnBranch();
        // A record with a time criterion may have no branch noted and then hangs below the trunk.
        // Records come in the order of the table, so a child can be added before its parent.
        tree.InitItem(name, parent.empty() ? trunk : parent);
    }
}

}  // namespace

// Asks the cache, then the registry, then the definition, and falls back to the trunk. On a web
// server the registry step is skipped. An empty string counts as no answer at each stage.
std::string ProjectData::GetCurrentBranch() const {
    if (IsNull()) return MilestoneData::GetTrunkName();  // Shared by all threads, so it caches nothing.
    if (currentBranch_.empty() && !RCSSetup::InvokedFromIis()) {
        currentBranch_ = GetRegistry().GetString(CurrentBranchValue);
    }
    if (currentBranch_.empty()) {
        const std::string* stored = Lookup(userBranches_, prm.CurrentUserName());
        currentBranch_ = stored && !stored->empty() ? *stored : MilestoneData::GetTrunkName();
    }
    return currentBranch_;
}

bool ProjectData::SetCurrentBranch(std::string_view branch) {
    // Copied because the view may point into `currentBranch_` or `userBranches_`, which
    // `ReloadProject` clears or replaces before the name is stored.
    const std::string chosen(branch);
    // The registry of a web server is not its users'.
    const bool inRegistry = SaveCurrentBranchOnReg() && !RCSSetup::InvokedFromIis();
    const bool stored = inRegistry ? StoreBranchInRegistry(chosen) : StoreBranchInDefinition(chosen);

    // After a failure the cache is emptied rather than restored, so the next `GetCurrentBranch`
    // looks up what is really stored. The cached work root belongs to the old branch and has to go
    // too.
    currentBranch_ = stored ? chosen : "";
    workstationWorkRoot_.clear();
    // The server lists only the documents of the user's branch.
    if (prm.IsIisRepository()) prm.GetFileCachePrm().InvalidateAll();
    return stored;
}

bool ProjectData::StoreBranchInRegistry(const std::string& branch) {
    if (!GetRegistry().SetString(CurrentBranchValue, branch)) return false;

    // The registry is asked first, so an entry that cannot be taken out of the definition does no harm.
    const std::string user = prm.CurrentUserName();
    if (userBranches_.contains(user)) {
        // Reloading first takes in the branches that other users have saved, which this save would
        // otherwise overwrite.
        ReloadProject();
        userBranches_.erase(user);
        Save({SaveOptions::Definition});
    }
    return true;
}

bool ProjectData::StoreBranchInDefinition(const std::string& branch) {
    ReloadProject();
    const std::string user = prm.CurrentUserName();
    // Indexing creates a missing entry, so `previous` is then empty. If the save fails, an empty
    // entry is left, which `GetCurrentBranch` treats like none.
    const std::string previous = std::exchange(userBranches_[user], branch);
    if (Save({SaveOptions::Definition})) return true;
    userBranches_[user] = previous;
    return false;
}

bool ProjectData::SetBranch(std::string_view project, std::string_view branch) {
    // An empty name becomes the trunk's name, so that it can be compared with `GetCurrentBranch`,
    // which returns the trunk by name.
    const std::string chosen(IsTrunk(branch) ? GetTrunkName() : branch);
    ProjectData* top = GetProjectPtr(project, true, true);
    if (!top) return false;
    // Ends without visiting the family when the project itself is already on that branch.
    if (top->GetCurrentBranch() == chosen) return true;

    const MilestoneData* record = Lookup(top->milestones_, chosen);
    // Existence is checked once, in the table of the chosen project. `SetCurrentBranch` does not
    // check it again for the members. A plain milestone of that name is refused.
    if (!IsTrunk(chosen) && !(record && record->IsBranch())) return false;
    return top->ForEachInFamily([&chosen](ProjectData& member) { return member.SetCurrentBranch(chosen); });
}

std::string ProjectData::GetCurrentBranchSymName() const {
    const std::string branch = GetCurrentBranch();
    return IsTrunk(branch) ? "" : GetMilestoneSymName(branch);
}

std::optional<std::string> ProjectData::GetBranchSymName(std::string_view path) {
    // The milestones are there only after activation, and borrowed ones come from the masters.
    InitProjectPrm();
    // An unset folder has to be ruled out, because every path starts with an empty string.
    const auto liesIn = [path](std::string_view folder) { return !folder.empty() && PathStartsWith(path, folder); };

    // The current branch is tried first, so it wins when several branches share a folder. If its
    // record is missing, the answer is nothing, and the other folders are not searched.
    if (!IsNull() && !IsMasterPrj() && liesIn(CurrentWorkstationWorkRoot())) {
        const std::string branch = GetCurrentBranch();
        if (IsTrunk(branch)) return "";
        const MilestoneData* record = Lookup(milestones_, branch);
        return record ? std::optional(record->branchSymName) : std::nullopt;
    }
    if (liesIn(CalcWorkstationWorkRoot(GetTrunkName()))) return "";
    // Branches may have nested or equal folders. The first match in the table's order decides, not
    // the longest.
    for (const auto& [name, record] : milestones_) {
        if (record.IsBranch() && liesIn(record.localWorkDir)) return record.branchSymName;
    }
    return std::nullopt;
}

void ProjectData::InitMilestoneMenu(ItemTree& tree, std::string_view selected) {
    std::string selection(selected);  // It may point into `tree`, or into a table that is about to be reloaded.
    FillMenu(tree, GetMilestoneMap(true), MenuOf::Everything);
    tree.selected = std::move(selection);
}

void ProjectData::InitBranchMenu(ItemTree& tree, std::string& selected) {
    FillMenu(tree, GetMilestoneMap(true), MenuOf::Branches);
    // Asked after the menu was filled, because the reload there clears the cached branch and this
    // call then reads it anew.
    if (selected.empty()) selected = GetCurrentBranch();
    tree.selected = selected;
}

void ProjectData::InitBranchMenu(std::string_view project, ItemTree& tree, std::string& selected) {
    if (ProjectData* found = GetProjectPtr(project, true, true)) found->InitBranchMenu(tree, selected);
}

bool ProjectData::SelectBranch(std::string& branch) {
    TreeSelection selection{.title = std::string(Text::SelectBranchTitle.text)};
    // Fills an empty `branch` with the current one, and this stays even when the function returns
    // false. Choosing the preselected entry therefore counts as no change.
    InitBranchMenu(selection.tree, branch);
    const auto chosen = Installed<ProjectWindows>().SelectFromTree(selection);
    if (!chosen || chosen->empty() || *chosen == branch) return false;
    branch = *chosen;
    return true;
}

bool ProjectData::SelectBranch(std::string_view project, std::string& branch) {
    ProjectData* found = GetProjectPtr(project, true, true);
    return found && found->SelectBranch(branch);
}

}  // namespace orvane
