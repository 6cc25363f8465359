/*
 * Keeps each payload as a zip with a single entry, and restores a revision by starting from the
 * whole file at the end of its run and applying deltas back down to it. A check-in stages the new
 * file whole, then rebuilds its predecessor and stages that as a delta. It writes only to staged
 * paths, so it belongs between BeginCheckIn and EndCheckIn of the store.
 */
#include "orvcore/core/binary/ZippedDeltas.h"

#include <optional>
#include <string>
#include <vector>

#include "orvcore/core/binary/RevisionStore.h"
#include "orvcore/pack/BinDiff.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "platform/Zip.h"

namespace orvane {
namespace {

constexpr BinFilesMode Mode = BinFilesMode::StoreZippedDelta;

std::optional<std::string> ReadPayload(const RevisionStore& store, std::string_view revision) {
    const std::string zip = store.GetRevDataFile(revision, Mode);
    const auto names = ListZip(zip);
    // The entry is taken by position, since a whole payload is named after the document and a
    // delta is named "delta".
    auto bytes = names && names->size() == 1 ? ReadZipEntry(zip, names->front()) : std::nullopt;
    if (!bytes) TraceEvent("UnZipping Failed!!!!!!!!!!!", zip);
    return bytes;
}

bool StagePayload(const RevisionStore& store, std::string_view revision, std::string_view name,
                  std::string_view bytes) {
    const Scratch folder = Scratch::NewFolder("bin");
    const std::string zip = store.GetStagedDataFile(revision, Mode);
    if (files::Write(folder / name, bytes) && ZipFile(zip, folder / name) && IsZipFileOk(zip)) return true;
    TraceEvent("Zipping Failed!!!!!!!!!!!", zip);
    return false;
}

std::optional<std::string> Apply(std::string_view original, std::string_view delta) {
    try {
        return COXBinDiffCalculator().ApplyDiff(original, delta);
    } catch (const BinDiffError& error) {
        TraceAssertion(error.what());
        return std::nullopt;
    }
}

std::optional<std::string> Rebuild(const RevisionStore& store, std::string_view revision) {
    // If 1.3 is wanted and 1.5 is the newest, the run is 1.3, 1.4, 1.5. The whole 1.5 is read, the
    // delta of 1.4 turns it into 1.4, and the delta of 1.3 turns that into 1.3.
    std::vector<std::string> run{std::string(revision)};
    while (store.DependsOnNext(run.back(), Mode)) run.push_back(GetNextRev(run.back()));

    auto content = ReadPayload(store, run.back());
    for (auto older = run.rbegin() + 1; content && older != run.rend(); ++older) {
        const auto delta = ReadPayload(store, *older);
        content = delta ? Apply(*content, *delta) : std::nullopt;
    }
    return content;
}

}  // namespace

bool CheckInStoreZippedDelta(const RevisionStore& store, std::string_view revision, std::string_view file) {
    const auto content = files::Read(file);
    if (!content || !StagePayload(store, revision, GetNameOfPath(file), *content)) return false;

    const std::string predecessor = store.PredecessorInMode(revision, Mode);
    if (predecessor.empty()) return true;
    // The new payload is only staged and its revision is not in the store's history, so the run
    // ends at the predecessor, whose installed payload is still whole.
    const auto previous = Rebuild(store, predecessor);
    if (!previous) return false;
    const std::string delta = COXBinDiffCalculator().CreateDiff(*content, *previous);
    // The delta is about to become the only copy of a revision, so it is tried first.
    return Verify(Apply(*content, delta) == previous) && StagePayload(store, predecessor, "delta", delta);
}

bool CheckOutStoreZippedDelta(const RevisionStore& store, std::string_view revision, std::string_view outFile) {
    const TraceFunction trace("BinRcsFileActions::CheckOutStoreZippedDelta");
    // Everything is rebuilt in memory before `outFile` is touched.
    const auto content = Rebuild(store, revision);
    return content && files::Replace(outFile, *content);
}

}  // namespace orvane
