// A project's table of milestones and branches.

#include <algorithm>
#include <utility>

#include "orvcore/projects/ProjectData.h"
#include "platform/Dates.h"

namespace orvane {

// Returns a copy, so changes reach the table only through UpdateMilestone. An empty name is turned
// away first, because a search by symbolic name would match any record that has none. That search
// goes through the whole table, while a search by name uses the key.
std::optional<MilestoneData> ProjectData::GetMilestone(std::string_view name, bool bySymName) const {
    if (name.empty()) return std::nullopt;
    const auto hasSymName = [name](const auto& entry) { return entry.second.branchSymName == name; };
    const auto found = bySymName ? std::ranges::find_if(milestones_, hasSymName) : milestones_.find(name);
    return found == milestones_.end() ? std::nullopt : std::optional(found->second);
}

// An unknown milestone gives 0.
std::time_t ProjectData::GetMilestoneTime(std::string_view name, bool bySymName) const {
    const auto record = GetMilestone(name, bySymName);
    return record ? record->GetMilestoneTime() : 0;
}

bool ProjectData::MilestoneExists(std::string_view name) const {
    return milestones_.contains(name);
}

bool ProjectData::AnyBranchDefined() const {
    return std::ranges::any_of(milestones_, [](const auto& entry) { return entry.second.IsBranch(); });
}

std::string ProjectData::GetMilestoneName(std::string_view symName) const {
    const auto record = GetMilestone(symName, true);
    return record ? record->name : "";
}

std::string ProjectData::GetMilestoneSymName(std::string_view name) const {
    const MilestoneData* record = Lookup(milestones_, name);
    return record ? record->branchSymName : "";
}

// The answer is the same kind of name as the question, symbolic or plain. Empty means either that
// there is no such record or that it was defined on the trunk.
std::string ProjectData::GetMilestoneParent(std::string_view name, bool bySymName) const {
    const auto record = GetMilestone(name, bySymName);
    if (!record || IsTrunk(record->DefinedOnBranch())) return {};
    return bySymName ? GetMilestoneSymName(record->DefinedOnBranch()) : record->DefinedOnBranch();
}

// Unlike GetMilestoneParent this returns the trunk's name as well, and it is empty for a milestone
// that is not a branch.
std::string ProjectData::GetTrunk(std::string_view branch) const {
    const MilestoneData* record = Lookup(milestones_, branch);
    return record && record->IsBranch() ? record->DefinedOnBranch() : "";
}

// The record becomes this project's own, whichever project it came from, and replaces one of the
// same name.
bool ProjectData::AddMilestone(MilestoneData milestone, bool save) {
    milestone.ownerProject = projectName_;
    return UpdateMilestone(milestone, save, false);
}

// Records are found by name, so an edit that changes the name would add a second record.
// RenameMilestone is the way to change it.
bool ProjectData::EditMilestone(MilestoneData milestone, bool save) {
    return AddMilestone(std::move(milestone), save);
}

// The table changes before the save, so after a failed save the record is still there in memory.
// Without save the caller has to write the table later.
bool ProjectData::UpdateMilestone(const MilestoneData& milestone, bool save, bool onlyIfNew) {
    // A record without a name would be dropped when the file is next read.
    if (milestone.name.empty() || (onlyIfNew && MilestoneExists(milestone.name))) return false;
    milestones_[milestone.name] = milestone;
    return !save || Save({SaveOptions::Milestones});
}

bool ProjectData::DeleteMilestone(std::string_view name) {
    // Nothing is written if no record was erased.
    return milestones_.erase(std::string(name)) != 0 && Save({SaveOptions::Milestones});
}

bool ProjectData::RenameMilestone(std::string_view oldName, std::string_view newName) {
    auto record = GetMilestone(oldName);
    if (!record || newName.empty()) return false;
    // Gives the copy its new name and erases the old entry in one step. Erasing comes before
    // adding, so renaming a record to its present name does not lose it.
    milestones_.erase(std::exchange(record->name, std::string(newName)));
    return UpdateMilestone(*record, true, false);
}

// For the whole family the time is shifted by the zone bias once, here, and each member gets it
// with thisProjectOnly set, which stores it as it comes. A time of 7200 with a bias of 3600 is
// stored as 10800 in each member.
bool ProjectData::SetMilestoneLastMergeTime(std::string_view name, std::time_t time, bool thisProjectOnly) {
    const std::string branch(name);  // `name` may point into a table that is about to be reloaded.
    if (!thisProjectOnly) {
        const std::time_t shifted = time + GetZoneBias();
        return ForEachInFamily(
            [&](ProjectData& member) { return member.SetMilestoneLastMergeTime(branch, shifted, true); });
    }

    // The table is read anew before the change, so that the save does not write back an outdated
    // one.
    ReloadProject();
    auto record = InitProjectPrm() ? GetMilestone(branch) : std::nullopt;
    if (!record) return false;
    record->SetLastMergeTime(time);
    return UpdateMilestone(*record, true, false);
}

std::time_t ProjectData::GetMilestoneLastMergeTime(std::string_view name, bool bySymName) {
    // Copied for the same reason as in SetMilestoneLastMergeTime: the reload may free the text
    // behind the view.
    const std::string key(name);
    ReloadProject();
    const auto record = GetMilestone(key, bySymName);
    return record ? record->GetLastMergeTime() : 0;
}

void ProjectData::CopyMilestones(const ProjectData& from, bool relocate) {
    // Each record is taken by value, so the changes below leave the source project as it was.
    for (auto [name, record] : from.milestones_) {
        if (!relocate) record.localWorkDir.clear();
        if (!record.localWorkDir.empty()) record.localWorkDir += WorkRootBelow(from);
        // Records that this project already has are kept, and nothing is saved; that is left to
        // the caller.
        UpdateMilestone(record, false, true);
    }
}

bool ProjectData::ForEachInFamily(const std::function<bool(ProjectData&)>& visit) {
    // Chosen beforehand, because a visit may reload this project and with it its components.
    std::vector<ProjectData*> family = AllProjects();
    std::erase_if(family, [this](const ProjectData* project) { return !IsSubProject(*project, false, true); });

    bool all = true;
    // The visit is made even after an earlier one failed, which `&&` would prevent. One failure is
    // enough to make the result false.
    for (ProjectData* member : family) all &= visit(*member);
    return all;
}

}  // namespace orvane
