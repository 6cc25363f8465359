/*
 * Describes each numeric option of a project as one table row that ties its mask bit, its key in
 * parameter files and its scope to a getter and a setter. Option makes the rows at compile time
 * from pointers to members, so code that loops over the table handles flags, enumerations and
 * counts alike as int. AllProjectOptions serves such loops, and FindProjectOption picks a row by
 * its mask bit. The table is constant and keeps no project's values; those stay in the
 * ProjectOptions object passed to the accessors.
 */
#include "orvcore/projects/ProjectOptions.h"

#include <algorithm>
#include <type_traits>

namespace orvane {
namespace {

using Fields = ProjectOptions::Fields;
using enum ProjectOption::Scope;

// The member is a template argument and not a parameter, because the lambdas may capture nothing
// if they are to convert to the plain function pointers of ProjectOption.
template <auto Member>
constexpr ProjectOption Option(Fields field, std::string_view key, ProjectOption::Scope scope) {
    return {field, key, scope, [](const ProjectOptions& options) { return static_cast<int>(options.*Member); },
            [](ProjectOptions& options, int value) {
                using Value = std::remove_reference_t<decltype(options.*Member)>;
                // Only 1 is true: what shows a stored 2 as "False" must not act on it as true.
                if constexpr (std::is_same_v<Value, bool>) {
                    options.*Member = value == 1;
                } else {
                    // An int is stored as it is, and an enumeration takes the number of its
                    // enumerator: 2 becomes WorkingMode::ConcurrentChanges.
                    options.*Member = static_cast<Value>(value);
                }
            }};
}

using O = ProjectOptions;

// A new option needs a row here to be inherited or found by its bit. Each field may have only one
// row, since FindProjectOption stops at the first.
constexpr ProjectOption Options[] = {
    Option<&O::askCreateParams>(Fields::AskCreateParams, "askCreateParams", PerUser),
    Option<&O::cacheHeadRevision>(Fields::CacheHeadRevision, "cacheHeadRevision", PerUser),
    Option<&O::keyExpand>(Fields::KeyExpand, "keyExpand", PerUser),
    Option<&O::sharedWorkFolderMode>(Fields::SharedWorkFolderMode, "sharedWorkFolderMode", Project),
    Option<&O::calcOnExpStartup>(Fields::CalcOnExpStartup, "calcOnExpStartup", PerUser),
    Option<&O::symbNameOnCI>(Fields::SymbNameOnCI, "symbNameOnCI", PerUser),
    Option<&O::unixWorkFiles>(Fields::UnixWorkFiles, "unixWorkFiles", PerUser),
    Option<&O::keyExpandLT>(Fields::KeyExpandLT, "keyExpandLT", PerUser),
    Option<&O::displayFnameFromTitle>(Fields::DisplayFnameFromTitle, "displayFnameFromTitle", Project),
    Option<&O::coTimeMode>(Fields::CoTimeMode, "coTimeMode", PerUser),
    Option<&O::ciTimeMode>(Fields::CiTimeMode, "ciTimeMode", PerUser),
    Option<&O::doQuickLock>(Fields::DoQuickLock, "doQuickLock", Project),
    Option<&O::workingMode>(Fields::WorkingMode, "workingMode", Project),
    Option<&O::includeSubFolders>(Fields::IncludeSubFolders, "includeSubFolders", PerUser),
    Option<&O::keywordScanLines>(Fields::KeywordScanLines, "keywordScanLines", Project),
    Option<&O::createBackupFiles>(Fields::CreateBackupFiles, "createBackupFiles", PerUser),
    Option<&O::expandMsWordKeywords>(Fields::ExpandMsWordKeywords, "expandMsWordKeywords", PerUser),
    Option<&O::expandOOWriterKeywords>(Fields::ExpandOOWriterKeywords, "expandOOWriterKeywords", PerUser),
    Option<&O::infoCacheTimeout>(Fields::InfoCacheTimeout, "infoCacheTimeout", PerUser),
    Option<&O::prjSelectMaxFiles>(Fields::PrjSelectMaxFiles, "prjSelectMaxFiles", PerUser),
    Option<&O::useGlobalPrjList>(Fields::UseGlobalPrjList, "useGlobalPrjList", PerUser),
    Option<&O::scanInCi>(Fields::ScanInCi, "scanInCi", PerUser),
    Option<&O::updateStatusOnDocExpActivation>(Fields::UpdateStatusOnDocExpActivation, "updateStatusOnDocExpActivation",
                                               PerUser),
    Option<&O::recalcStatusOnScan>(Fields::RecalcStatusOnScan, "recalcStatusOnScan", PerUser),
    Option<&O::winExpIntegration>(Fields::WinExpIntegration, "winExpIntegration", PerUser),
    Option<&O::exBinaryLock>(Fields::ExBinaryLock, "exBinaryLock", PerUser),
};

}  // namespace

// The span refers to a static table and stays valid for the whole run.
std::span<const ProjectOption> AllProjectOptions() {
    return Options;
}

// The search is needed because a field's number is not its index: KeyExpandLT is bit 5 but stands
// in the row with index 7. The pointer leads into the static table, so callers neither own nor
// free it.
const ProjectOption* FindProjectOption(Fields field) {
    const auto* found = std::ranges::find(Options, field, &ProjectOption::field);
    return found == std::end(Options) ? nullptr : found;
}

}  // namespace orvane
