// Questions that take the archive's whole list of revisions and symbolic names.

#include <algorithm>
#include <vector>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// The member pointer lets the lookups by name and by number share one scan. The first match is
// kept, though the callback still sees the rest of the list. An empty value finds nothing;
// otherwise it would match the first revision whose field is empty.
std::optional<RevisionInfo> FindRevision(RCSFile& file, std::string RevisionInfo::*field, std::string_view value) {
    std::optional<RevisionInfo> found;
    file.GetRevisionInfo([&](const RevisionInfo& revision) {
        if (!found && !value.empty() && revision.*field == value) found = revision;
    });
    return found;
}

// Returns a copy, because callers pass a map inside a temporary that is gone once their statement
// ends.
std::string ValueOrEmpty(const CStrMap<std::string>& map, std::string_view key) {
    const std::string* value = Lookup(map, key);
    return value ? *value : std::string();
}

}  // namespace

bool RCSFile::GetRevisionInfo(const RevisionCallback& onRevision, const SymbolCallback& onSymbol, ArchiveFacts& facts,
                              bool detailed) {
    return Verify(actions_ && actions_->GetRevisionInfo(onRevision, onSymbol, facts, detailed));
}

bool RCSFile::GetRevisionInfo(const RevisionCallback& onRevision, const SymbolCallback& onSymbol) {
    ArchiveFacts facts;
    return GetRevisionInfo(onRevision, onSymbol, facts, false);
}

bool RCSFile::CreateRevisionInfoFile(std::string_view outFile, bool detailed) {
    return actions_ && Succeeded(actions_->CreateRevisionInfoFile(outFile, detailed));
}

std::optional<BranchHeads> RCSFile::GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) {
    return actions_ ? actions_->GetMergeInfo(branch, lastMergeTime) : std::nullopt;
}

std::string RCSFile::GetDescription() {
    ArchiveFacts facts;
    GetRevisionInfo({}, {}, facts, false);
    return facts.description;
}

// Builds both directions in one pass. Names A and B that both stand for 1.3 each keep their entry
// in `revisionOfName`, but `nameOfRevision` holds only the one reported last. A failed read gives
// no maps at all, not partly filled ones.
std::optional<RCSFile::SymbolicNames> RCSFile::GetRevisionSymNames() {
    SymbolicNames names;
    const bool read = GetRevisionInfo({}, [&names](std::string_view name, std::string_view revision) {
        names.revisionOfName[std::string(name)] = revision;
        names.nameOfRevision[std::string(revision)] = name;
    });
    return read ? std::optional(std::move(names)) : std::nullopt;
}

// An empty result means either that the revision has no name or that the archive could not be
// read.
std::string RCSFile::GetSymName(std::string_view revision) {
    return ValueOrEmpty(GetRevisionSymNames().value_or(SymbolicNames{}).nameOfRevision, revision);
}

std::string RCSFile::GetRevNum(std::string_view name) {
    return ValueOrEmpty(GetRevisionSymNames().value_or(SymbolicNames{}).revisionOfName, name);
}

// Turns a revision, a symbolic name or a branch into the number of an existing revision, or an
// empty string. "-r1.4" is taken as "1.4", while a bare "-r" or another option gives an empty
// string.
std::string RCSFile::CheckOutRevisionNumber(std::string_view revision) {
    if (const std::optional<std::string_view> option = AfterPrefix(revision, "-r")) revision = *option;
    if (revision.empty() || revision.starts_with('-')) return {};

    std::string number(revision);
    std::vector<std::string> revisions;
    const bool read = GetRevisionInfo([&](const RevisionInfo& info) { revisions.push_back(info.revision); },
                                      [&](std::string_view name, std::string_view named) {
                                          // Compared with the text asked for, not with `number`,
                                          // so a name is resolved once and its result is never
                                          // taken for another name.
                                          if (name == revision) number = named;
                                      });
    if (!read) return {};
    // A full number must be in the archive's list to be returned; a branch number gives its
    // highest revision by CompareRevNum, or an empty string if it has none.
    if (!IsBranchRev(number)) return std::ranges::count(revisions, number) > 0 ? number : std::string();
    std::string newest;
    for (const std::string& candidate : revisions) {
        if (IsSameBranch(number, candidate) && CompareRevNum(candidate, newest) > 0) newest = candidate;
    }
    return newest;
}

std::optional<RevisionInfo> RCSFile::GetRevisionByName(std::string_view name) {
    return FindRevision(*this, &RevisionInfo::symbolicNames, name);
}

std::optional<RevisionInfo> RCSFile::GetRevisionByNum(std::string_view revision) {
    return FindRevision(*this, &RevisionInfo::revision, revision);
}

std::optional<RevisionInfo> RCSFile::GetRevisionByDate(std::string_view branch, std::time_t date) {
    const std::string line = branch.empty() ? std::string() : GetRevNum(branch);
    // An unknown branch name must stop here, since an empty `line` is what a search without a
    // branch uses.
    if (line.empty() && !branch.empty()) return std::nullopt;

    std::optional<RevisionInfo> latest;
    GetRevisionInfo([&](const RevisionInfo& revision) {
        if (!IsSameBranch(line, revision.revision) || revision.time > date) return;
        // A revision made exactly at `date` counts, and of two with the same time the first
        // reported stays.
        if (!latest || revision.time > latest->time) latest = revision;
    });
    // A dead latest revision gives no result instead of an older live one: with a live revision at
    // 100 and a dead one at 200, date 150 finds the first and date 250 finds nothing.
    return latest && latest->state != SoftDeleteState ? latest : std::nullopt;
}

std::string RCSFile::GetTopRevWithState(int state, bool orHigher, std::string_view start, bool walkBack) {
    CStrMap<int> ranks;
    GetRevisionInfo(
        [&](const RevisionInfo& revision) { ranks[revision.revision] = GetPrm().StrStateToEnum(revision.state); });

    std::string revision = start.empty() ? ReadHeadRevisionNum() : std::string(start);
    // Without `walkBack` only the starting revision is tested. With it, the search goes on through
    // GetPrevRev until a state fits or no revision is left, which returns an empty string. For
    // state 2 with `orHigher`, ranks 1, then 3 stop at the second; without `orHigher` the 3 is
    // passed over too.
    for (; !revision.empty(); revision = walkBack ? GetPrevRev(revision) : std::string()) {
        const int* rank = Lookup(ranks, revision);
        if (rank && (*rank == state || (orHigher && *rank > state))) break;
    }
    return revision;
}

}  // namespace orvane
