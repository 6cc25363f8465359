/*
 * Readies the archive of one part for a revision and checks that revision in. `PreparePart` comes
 * first: it creates a missing archive and, for a branch revision whose branch point is absent, has
 * the whole archive rebuilt with the gaps filled. The history it answers tells `CheckInPart` which
 * revision to lock before "ci" runs; this user's locks are released afterwards, whether or not the
 * check-in succeeded.
 */
#include "runners/rcs/PartArchive.h"

#include <map>
#include <optional>

#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/LockFile.h"
#include "runners/rcs/RevisionText.h"

namespace orvane::rcs {

using namespace runners;

namespace {

/// Adds the missing branch points of `revision`, with empty texts. The stock program can only append to a line, and a
/// gap may lie anywhere, so all revisions are checked into a new archive, which then takes the place of the old.
void SupplyBranchPoints(const StockArchive& archive, const Call& call, std::string_view revision) {
    // Declared outside the lambda so that the lock lasts until the function returns, past the copy
    // at the end.
    std::optional<LockFile> lock;
    const auto acquire = [&] {
        if (auto acquired = LockFile::TryAcquire(archive.Path(), call.suffix)) lock.emplace(std::move(*acquired));
        return lock.has_value();
    };
    if (!RetryWhileInUse(LockFileName(archive.Path(), call.suffix), acquire))
        throw CommandError(InUse(archive.Path(), call.suffix));

    // Read only once the lock is held: a revision that another writer added after an earlier read
    // would be lost when the new archive replaces this one.
    const Archive old = Archive::Read(archive.Path(), Extent::Texts);
    // The order of the map is the order of the check-ins, older numbers first. A null value marks
    // a branch point that has to be made up.
    std::map<std::string_view, const Revision*, decltype(&IsOlder)> plan(IsOlder);
    for (const Revision& existing : old.history.revisions) plan[existing.number] = &existing;
    for (auto point = BranchPoint(revision); !point.empty(); point = BranchPoint(point)) plan.try_emplace(point);

    const Scratch folder = Checked(Scratch::NewFolder("part"), GetSystemTempFolder());
    StockArchive fresh(folder / ("part" + call.suffix), call);
    fresh.Run("frob", {"-q", "-i", "-t-", "-ko", "-U"});
    for (const auto& [number, existing] : plan) {
        const std::string copy = fresh.WorkCopy();
        Checked(files::Write(copy, existing != nullptr ? TextOf(old, *existing) : ""), copy);
        // "-f" checks in even a text that equals the one before, as two empty branch points in a
        // row do. Existing revisions keep their author; new ones get the caller.
        fresh.Run("ci",
                  {"-q", "-m-", Concat("-f", number), "-w" + (existing != nullptr ? existing->author : call.user)});
    }
    fresh.Run("frob", {"-q", "-L"});
    Checked(files::Copy(fresh.Path(), archive.Path(), files::Existing::ReplaceReadOnly), archive.Path());
}

void ReleaseLocks(StockArchive& archive, const Call& call) {
    std::vector<std::string> options;
    for (const Archive::Lock& lock : Archive::Read(archive.Path(), Extent::Header).locks) {
        if (lock.user == call.user) options.push_back("-u" + lock.number);
    }
    // Without a lock of this user the archive is not touched at all.
    if (!options.empty()) archive.Change("frob", options);
}

}  // namespace

History PreparePart(StockArchive& archive, const Call& call, std::string_view revision) {
    if (!files::Exists(archive.Path())) archive.Run("frob", {"-q", "-i", "-t-", "-ko"});
    History history = archive.ReadHistory();
    if (IsOnTrunk(revision) || history.Find(BranchPoint(revision)) != nullptr) return history;
    SupplyBranchPoints(archive, call, revision);
    // The history read above lacks the branch points just added, so it is read anew.
    return archive.ReadHistory();
}

void CheckInPart(StockArchive& archive, const Call& call, std::string_view revision, const History& history,
                 const std::vector<std::string>& options) {
    // With "-M" a lock that another user's interrupted check-in left behind is taken over.
    const Revision* predecessor = history.Tip(IsOnTrunk(revision) ? "" : Stem(revision));
    // The branch has no revision yet, so the new one will follow its branch point. In an archive
    // without revisions this is null too, and nothing is locked.
    if (predecessor == nullptr) predecessor = history.Find(BranchPoint(revision));
    if (predecessor != nullptr && predecessor->locker != call.user) {
        archive.Run("frob", {"-q", "-M", "-l" + predecessor->number});
    }
    try {
        archive.Change("ci", options);
    } catch (const CommandError&) {
        ReleaseLocks(archive, call);
        throw;
    }
    ReleaseLocks(archive, call);
}

}  // namespace orvane::rcs
