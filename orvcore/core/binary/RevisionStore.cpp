/*
 * Ties a binary document's archive to the files in its side folder, and lets the archive's list of
 * revisions decide whether staged files count. Opening a store settles what an earlier check-in
 * left behind. A new check-in calls BeginCheckIn, writes to the staged paths, has the revision put
 * into the archive, and ends with EndCheckIn. The lookups use history_, which is read once in
 * Open, so a revision checked in through this object stays unknown to them.
 */
#include "orvcore/core/binary/RevisionStore.h"

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/RevisionNumber.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/LockFile.h"

namespace orvane {
namespace {

// The mode's number is part of the name, so payloads of one revision in different modes do not
// collide: 1.4 in a mode numbered 2 gives 1.4_2.
std::string PayloadName(std::string_view revision, BinFilesMode mode) {
    return Concat(revision, "_", std::to_string(static_cast<int>(mode)));
}

std::string FingerprintName(std::string_view revision) {
    return Concat(revision, ".sum");
}

}  // namespace

std::optional<runners::History> ReadHistory(std::string_view archive) {
    // Only a definite NotFound counts as an empty history. Were other errors treated alike,
    // EndCheckIn could drop staged files whose revision is in the archive.
    if (!files::Exists(archive) && files::LastError() == files::Error::NotFound) return runners::History();
    try {
        return rcs::Archive::Read(archive, rcs::Extent::Revisions).history;
    } catch (const runners::CommandError& error) {
        TraceAssertion(error.what());
        return std::nullopt;
    }
}

std::optional<RevisionStore> RevisionStore::Open(std::string_view archive, bool create) {
    RevisionStore store(archive, create);
    const std::string staged = store.folder_.StagedRevision();
    // A writer that died while it held the archive left its lock file, left by now, and decided nothing.
    const std::string lockFile = rcs::LockFileName(archive, RCSSetup::TheSetup().sysParam.rcsSuffix);
    // Tested before the history is read. In the other order a check-in could finish in between,
    // and its revision would be missing from the history with no lock file left to show why.
    const bool inUse = !staged.empty() && files::Exists(lockFile) && !rcs::IsLeft(lockFile);

    auto history = ReadHistory(archive);
    if (!history) return std::nullopt;
    store.history_ = std::move(*history);
    if (store.history_.Find(staged))
        store.folder_.InstallStaged(staged);
    else
        store.outcomeIsOpen_ = inUse;
    return store;
}

std::optional<Descriptor> RevisionStore::DescriptorOf(std::string_view revision) const {
    const Scratch text = Scratch::NewFile("dsc");
    if (!text ||
        !Succeeded(RCSSetup::CallGnu({"co", "-q", "-f", Concat("-r", revision), "-O" + text.Path(), archive_})))
        return std::nullopt;
    return Descriptor::Read(text.Path());
}

std::string RevisionStore::GetRevDataFile(std::string_view revision, BinFilesMode mode) const {
    return folder_.Locate(PayloadName(revision, mode));
}

std::string RevisionStore::GetStagedDataFile(std::string_view revision, BinFilesMode mode) const {
    return folder_.Staged(PayloadName(revision, mode));
}

std::optional<Fingerprint> RevisionStore::FingerprintOf(std::string_view revision) const {
    if (!history_.Find(revision)) return std::nullopt;
    const std::string file = folder_.Locate(FingerprintName(revision));
    const auto text = files::Read(file);
    if (!text) return std::nullopt;
    auto fingerprint = Fingerprint::Parse(*text);
    if (!fingerprint) TraceEvent("Unreadable record of a revision", file);
    return fingerprint;
}

bool RevisionStore::StageFingerprint(std::string_view revision, const Fingerprint& fingerprint) const {
    return files::Write(folder_.Staged(FingerprintName(revision)), fingerprint.Format());
}

std::string RevisionStore::PredecessorInMode(std::string_view revision, BinFilesMode mode) const {
    const std::string previous = GetPrevRev(revision);
    return history_.Find(previous) && files::Exists(GetRevDataFile(previous, mode)) ? previous : std::string();
}

bool RevisionStore::DependsOnNext(std::string_view revision, BinFilesMode mode) const {
    const std::string next = GetNextRev(revision);
    // The file test comes first because DescriptorOf has to run co. An unreadable descriptor
    // counts as dependence, so a reader fails on the missing payload instead of returning a delta.
    if (files::Exists(GetRevDataFile(next, mode))) return true;
    if (!history_.Find(next)) return false;
    // The next payload may have been lost, and a delta must never pass for the document.
    const auto descriptor = DescriptorOf(next);
    return !descriptor || descriptor->mode == mode;
}

bool RevisionStore::BeginCheckIn(std::string_view revision) {
    // BeginStaging comes last because it deletes what is staged, which must not happen while
    // outcomeIsOpen_ is set.
    return !history_.Find(revision) && !outcomeIsOpen_ && folder_.BeginStaging(revision);
}

void RevisionStore::EndCheckIn(std::string_view revision, bool reportedSuccess) {
    if (reportedSuccess) return folder_.InstallStaged(revision);

    const auto history = ReadHistory(archive_);
    // With the archive unreadable the files stay staged, and the next Open decides.
    if (!history) return;
    if (history->Find(revision)) return folder_.InstallStaged(revision);
    folder_.DropStaged();
    if (history->revisions.empty()) folder_.RemoveIfEmpty();
}

}  // namespace orvane
