#include "orvcore/core/binary/BinRcsFileActions.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "orvcore/core/binary/PackageDeltas.h"
#include "orvcore/core/binary/RevisionStore.h"
#include "orvcore/core/binary/ZippedDeltas.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RevisionNumber.h"
#include "orvcore/util/text/BinaryTexts.h"
#include "platform/Files.h"
#include "platform/FreeSpace.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "platform/Zip.h"

namespace orvane {
namespace {

/// Less than this counts as no room: what a failed write left is gone before the volume is looked at.
constexpr std::uint64_t LeastRoom = 64 * 1024;

/// After a check-out that failed: the folder, of the scratch copies' and that of `outFile`, whose disk is full; empty
/// when the failure was not for want of room.
std::string FullFolderOf(std::string_view outFile) {
    const std::string full = files::FullestFolder({GetFolderOfPath(outFile), GetSystemTempFolder()});
    const bool noRoom = !full.empty() && (files::LastError() == files::Error::DiskFull ||
                                          files::FreeSpace(full).value_or(LeastRoom) < LeastRoom);
    return noRoom ? full : std::string();
}

constexpr OperationReturnState Failure = OperationReturnState::Failure;

/// As RCS will write it: 1.04 is 1.4.
std::string WithoutLeadingZeros(std::string_view number) {
    std::vector<std::string> fields;
    for (const std::string_view field : Split(number, '.')) fields.push_back(std::to_string(LeadingInt64(field)));
    return Join(fields, ".");
}

/// The number of the revision that a check-in makes when it names a revision, a line or nothing; empty when it can make
/// none. The check-in is then given this very number, so that payload and revision cannot part.
std::string RevisionToCheckIn(const runners::History& history, std::string_view named, std::string_view initial) {
    if (named.empty() && history.revisions.empty()) return std::string(initial);
    const auto resolved = history.NumberOf(named);
    if (!resolved) return {};
    std::string number = WithoutLeadingZeros(*resolved);
    if (!runners::IsLine(number)) return number;
    const runners::Revision* tip = history.Tip(number);
    return tip ? GetNextRev(tip->number) : number + ".1";
}

bool Duplicate(std::string_view from, std::string_view to) {
    TraceEvent(Concat("Duplicating File '", from, "' to '", to, "'!"));
    if (files::Copy(from, to, files::Existing::ReplaceReadOnly)) return true;
    TraceEvent("DupFile failed! Problematic file", from);
    return false;
}

bool ZipPayload(std::string_view file, std::string_view zip) {
    TraceEvent(Concat("Zipping File '", file, "' to '", zip, "' !"));
    const bool zipped = ZipFile(zip, file);
    if (zipped && IsZipFileOk(zip)) return true;
    TraceEvent(zipped ? "Zip file not Ok!!!!!!!!!!!" : "Zipping Failed!!!!!!!!!!!", zip);
    return false;
}

bool UnzipPayload(std::string_view zip, std::string_view file) {
    const bool unzipped = UnzipSingleFile(zip, file);
    TraceEvent(unzipped ? "UnZipped" : "UnZipping Failed!!!!!!!!!!!", zip);
    return unzipped;
}

bool DoCheckOut(const RevisionStore& store, std::string_view revision, std::string_view outFile, BinFilesMode mode) {
    const TraceFunction trace("BinRcsFileActions::DoCheckOut", revision);
    switch (mode) {
    case BinFilesMode::StoreCompleteRevision: return Duplicate(store.GetRevDataFile(revision, mode), outFile);
    case BinFilesMode::StoreZippedRevision: return UnzipPayload(store.GetRevDataFile(revision, mode), outFile);
    case BinFilesMode::StoreZippedDelta: return CheckOutStoreZippedDelta(store, revision, outFile);
    case BinFilesMode::StoreZippedXmlsDelta: return CheckOutStoreZippedXmlsDelta(store, revision, outFile);
    case BinFilesMode::None: break;
    }
    return false;
}

/// A document that was deleted for good leaves its side folder, whose payloads a new one must not take for its own.
bool MoveStaleSideFolderAside(std::string_view archive) {
    const std::string folder = SideFolder(archive, false).Path();
    if (!files::Exists(folder) || files::Exists(archive)) return true;
    return files::LastError() == files::Error::NotFound && files::Move(folder, UnusedPath(folder + ".old"));
}

/// Whether the newest revision is a descriptor, whose content the side folder holds; not where it is the content.
bool HeadIsDescriptor(std::string_view archive, const runners::History& history) {
    const runners::Revision* head = history.Tip(history.DefaultLine());
    const std::optional<RevisionStore> store = head ? RevisionStore::Open(archive) : std::nullopt;
    const std::optional<Descriptor> descriptor = store ? store->DescriptorOf(head->number) : std::nullopt;
    return descriptor && descriptor->mode != BinFilesMode::None;
}

}  // namespace

OperationReturnState BinRcsFileActions::CreateArchive(bool binary, bool force) {
    return MoveStaleSideFolderAside(GetArchiveName()) ? RawRcsFileActions::CreateArchive(binary, force) : Failure;
}

OperationReturnState BinRcsFileActions::CheckIn(const CheckInRequest& request, bool newArchive) {
    const TraceFunction trace("BinRcsFileActions::CheckIn", GetWorkName());
    const auto work = files::Examine(GetWorkName());
    if (!work || !MoveStaleSideFolderAside(GetArchiveName())) return Failure;
    if (const std::string folder = SideFolder::PathOf(GetArchiveName()); !files::Exists(folder)) {
        // Revisions without a side folder are whole, as stock tools write them. Such an archive stays so, for those
        // tools to read every revision, unless the user converts it. One whose head is a descriptor has lost its
        // folder, and a whole revision beside the descriptors would hide that.
        const std::optional<runners::History> history = ReadHistory(GetArchiveName());
        const bool holdsRevisions = history && !history->revisions.empty();
        if (holdsRevisions && HeadIsDescriptor(GetArchiveName(), *history)) {
            ShowError(Text::SideFolderMissing, GetWorkName(), folder);
            return Failure;
        }
        if (mode_ == BinFilesMode::None || holdsRevisions) return RawRcsFileActions::CheckIn(request, newArchive);
    }
    if (mode_ == BinFilesMode::StoreZippedDelta && work->size > LargestFileForDeltas)
        mode_ = BinFilesMode::StoreZippedRevision;

    auto store = RevisionStore::Open(GetArchiveName(), true);
    if (!store) return Failure;
    const std::string_view named = request.revision.empty() ? GetBranch() : request.revision;
    const std::string revision = RevisionToCheckIn(store->History(), named, GetProjectData().InitialRevNum());
    TraceEvent(request.revision.empty() ? "New RCS File data ReadHeadRevisionNum" : "New RCS File data Input",
               revision);
    if (revision.empty()) return Failure;
    if (!store->BeginCheckIn(revision)) return TellNotStored();

    CheckInRequest numbered = request;
    numbered.revision = revision;
    OperationReturnState result = Failure;
    if (mode_ == BinFilesMode::None)
        result = RawRcsFileActions::CheckIn(numbered, newArchive);
    else if (const auto descriptor = DoCheckIn(*store, revision))
        result = CheckInDescriptor(*descriptor, numbered, newArchive);
    else
        TellNotStored(&*store, revision);
    store->EndCheckIn(revision, Succeeded(result));
    return result;
}

OperationReturnState BinRcsFileActions::TellNotStored(const RevisionStore* store, std::string_view revision) const {
    // Only a package, or the revision that the new one builds on, can go wrong before anything is written; all else
    // is the file system's doing. Its word is taken first, as the others ask the file system again.
    const std::string systemError = files::LastErrorText();
    const bool diskFull = files::LastError() == files::Error::DiskFull;
    std::string why = mode_ == BinFilesMode::StoreZippedXmlsDelta ? WhyNotUnpackable(GetWorkName()) : std::string();
    if (why.empty() && store) why = WhyBaseIsUnreadable(*store, revision);
    // The scratch copies are written on the workstation's own disk, which may be the one that is full, rather than
    // the repository's.
    const std::string full = why.empty() && diskFull
                                 ? files::FullestFolder({GetFolderOfPath(GetArchiveName()), GetSystemTempFolder()})
                                 : std::string();
    if (!full.empty()) {
        ShowError(Text::NoRoomToStore, GetWorkName(), full);
        return Failure;
    }
    if (why.empty()) why = systemError;
    ShowError(Text::RevisionNotStored, GetWorkName(), SideFolder::PathOf(GetArchiveName()), why);
    return Failure;
}

std::string BinRcsFileActions::WhyBaseIsUnreadable(const RevisionStore& store, std::string_view revision) const {
    if (mode_ != BinFilesMode::StoreZippedDelta && mode_ != BinFilesMode::StoreZippedXmlsDelta) return {};
    const std::string base = store.PredecessorInMode(revision, mode_);
    const Scratch rebuilt = Scratch::NewFile("out");
    if (base.empty() || !rebuilt) return {};
    if (DoCheckOut(store, base, rebuilt.Path(), mode_) && IsWhole(store, base, rebuilt.Path(), mode_)) return {};
    return Format(Text::BaseRevisionDamaged, base);
}

std::optional<Descriptor> BinRcsFileActions::DoCheckIn(const RevisionStore& store, std::string_view revision) const {
    const TraceFunction trace("BinRcsFileActions::DoCheckIn", revision);
    // What is stored and what is recorded of it come from one copy: the work file might be saved again meanwhile.
    const Scratch folder = Scratch::NewFolder("bin");
    const std::string work = folder / GetNameOfPath(GetWorkName());
    if (!folder || !files::Copy(GetWorkName(), work)) return std::nullopt;

    const std::string payload = store.GetStagedDataFile(revision, mode_);
    std::optional<Descriptor> descriptor;
    switch (mode_) {
    case BinFilesMode::StoreCompleteRevision:
        if (Duplicate(work, payload)) descriptor = Descriptor{mode_};
        break;
    case BinFilesMode::StoreZippedRevision:
        if (ZipPayload(work, payload)) descriptor = Descriptor{mode_};
        break;
    case BinFilesMode::StoreZippedDelta:
        if (CheckInStoreZippedDelta(store, revision, work)) descriptor = Descriptor{mode_};
        break;
    case BinFilesMode::StoreZippedXmlsDelta: descriptor = CheckInStoreZippedXmlsDelta(store, revision, work); break;
    default: TraceEvent("not supported!");
    }
    return descriptor && StageFingerprint(store, revision, work, *descriptor) ? descriptor : std::nullopt;
}

bool BinRcsFileActions::StageFingerprint(const RevisionStore& store, std::string_view revision, std::string_view work,
                                         const Descriptor& descriptor) {
    // Only a package stored part by part comes back in other bytes than it went in.
    std::vector<std::string> texts;
    for (const Descriptor::Part& part : descriptor.parts) texts.push_back(part.path);
    const bool byParts = descriptor.mode == BinFilesMode::StoreZippedXmlsDelta;
    const auto fingerprint = Fingerprint::Of(work, byParts ? &texts : nullptr);
    if (fingerprint && store.StageFingerprint(revision, *fingerprint)) return true;
    TraceEvent("Recording the revision failed", revision);
    return false;
}

OperationReturnState BinRcsFileActions::CheckInDescriptor(const Descriptor& descriptor, const CheckInRequest& request,
                                                          bool newArchive) {
    // It stands in for the work file, so it takes its name and its time.
    const Scratch folder = Scratch::NewFolder("dsc");
    const std::string file = folder / GetNameOfPath(GetWorkName());
    if (!files::Write(file, descriptor.Format()) || !files::SetModifiedTime(file, files::ModifiedTime(GetWorkName())))
        return Failure;
    return CheckInArchive(file, request, newArchive);
}

OperationReturnState BinRcsFileActions::CheckOut(const CheckOutRequest& request) {
    const TraceFunction trace("BinRcsFileActions::CheckOut", GetWorkName());
    const auto store = RevisionStore::Open(GetArchiveName());
    const std::string revision = store ? RevisionToCheckOut(*store, request.revision) : std::string();
    const std::string_view outFile = request.outFile.empty() ? GetWorkName() : request.outFile;
    const Scratch text = Scratch::NewFile("dsc");
    if (revision.empty()) return Failure;
    if (!text) {
        TellIfNoRoom(revision, outFile, request.remakeable);
        return Failure;
    }

    CheckOutRequest ofText = request;
    ofText.revision = revision;
    ofText.outFile = text.Path();
    ofText.unixLineEnds = false;
    if (const OperationReturnState status = RawRcsFileActions::CheckOut(ofText); !Succeeded(status)) {
        TraceEvent("CO Fail. Status");
        TellIfNoRoom(revision, outFile, request.remakeable);
        return status;
    }

    const std::time_t time = files::ModifiedTime(text.Path());
    const auto descriptor = Descriptor::Read(text.Path());
    if (!descriptor || !CreateFolderOfFile(outFile)) return Failure;
    const bool isContent = descriptor->mode == BinFilesMode::None;
    if (isContent) TraceEvent("NativeRcs");
    if (isContent && !MoveFileOver(text.Path(), outFile)) {
        TellIfNoRoom(revision, outFile, request.remakeable);
        return Failure;
    }
    if (!isContent && !ReadBack(*store, revision, outFile, descriptor->mode, request.remakeable)) return Failure;
    Verify(files::SetModifiedTime(outFile, time));
    Verify(files::SetReadOnly(outFile, !(request.changeLock && request.lock)));
    return OperationReturnState::Success;
}

bool BinRcsFileActions::TellIfNoRoom(std::string_view revision, std::string_view outFile, bool quiet) const {
    const std::string full = FullFolderOf(outFile);
    if (!full.empty() && !quiet) ShowError(Text::NoRoomToCheckOut, revision, GetWorkName(), full);
    return !full.empty();
}

bool BinRcsFileActions::ReadBack(const RevisionStore& store, std::string_view revision, std::string_view outFile,
                                 BinFilesMode mode, bool quiet) {
    const Scratch rebuilt = Scratch::NewFile("out");
    const bool built = rebuilt && DoCheckOut(store, revision, rebuilt.Path(), mode);
    // A revision that could not be written out for want of room is no damaged one.
    if (!built && TellIfNoRoom(revision, outFile, quiet)) return false;
    if (!built || !IsWhole(store, revision, rebuilt.Path(), mode)) {
        // A status, a comparison and a check-out may each read the same revision in one go.
        if (std::exchange(reportedDamage_, std::string(revision)) == revision) return false;
        if (!files::Exists(store.Folder().Path())) {
            ShowError(Text::SideFolderMissing, GetWorkName(), store.Folder().Path());
            return false;
        }
        std::string why = WhyStoredCopyIsUnreadable(store, revision, mode);
        // Each copy looks whole, but what they give is not the revision.
        if (why.empty()) why = Format(Text::RevisionCopiesDamaged, revision, store.Folder().Path());
        ShowError(Text::DamagedRevision, GetWorkName(), why);
        return false;
    }
    reportedDamage_.clear();
    if (files::Move(rebuilt.Path(), outFile, files::Existing::ReplaceReadOnly)) return true;
    TellIfNoRoom(revision, outFile, quiet);
    return false;
}

bool BinRcsFileActions::IsWhole(const RevisionStore& store, std::string_view revision, std::string_view file,
                                BinFilesMode mode) {
    if (const auto recorded = store.FingerprintOf(revision)) {
        if (recorded->IsHeldBy(file)) return true;
        TraceEvent("Revision differs from its record", revision);
        return false;
    }
    // Of a revision stored before records were kept, unpacking has tested the zips, and a package its own entries.
    return mode != BinFilesMode::StoreZippedXmlsDelta || ZipEntriesAreWhole(file);
}

std::optional<bool> BinRcsFileActions::HoldsRevision(std::string_view file, std::string_view revision) {
    const auto store = RevisionStore::Open(GetArchiveName());
    if (!store) return std::nullopt;
    if (const auto recorded = store->FingerprintOf(revision)) return recorded->IsHeldBy(file);

    // A package stored part by part before records were kept comes back in other bytes: its parts must tell.
    const auto descriptor = store->DescriptorOf(revision);
    const Scratch rebuilt = Scratch::NewFile("out");
    if (!descriptor || descriptor->mode != BinFilesMode::StoreZippedXmlsDelta || !rebuilt ||
        !ReadBack(*store, revision, rebuilt.Path(), descriptor->mode, true))
        return std::nullopt;
    std::vector<std::string> texts;
    for (const Descriptor::Part& part : descriptor->parts) texts.push_back(part.path);
    const auto made = Fingerprint::Of(rebuilt.Path(), &texts);
    return made ? std::optional(made->IsHeldBy(file)) : std::nullopt;
}

std::optional<bool> BinRcsFileActions::HoldsRevisionBytes(std::string_view file, std::string_view revision) {
    const auto store = RevisionStore::Open(GetArchiveName());
    const auto recorded = store ? store->FingerprintOf(revision) : std::nullopt;
    if (!recorded) return std::nullopt;
    // A package given back part by part comes back in other bytes than were checked in, and so than were recorded.
    const bool same = recorded->HasTheBytesOf(file);
    if (same || recorded->parts.empty()) return same;
    return std::nullopt;
}

std::string BinRcsFileActions::WhyRevisionIsUnreadable(std::string_view revision) {
    const auto store = RevisionStore::Open(GetArchiveName());
    if (!store || !store->History().Find(revision)) return {};
    // The name of a stored copy tells its mode, which spares reading the descriptor.
    for (const BinFilesMode mode : {BinFilesMode::StoreCompleteRevision, BinFilesMode::StoreZippedRevision,
                                    BinFilesMode::StoreZippedDelta, BinFilesMode::StoreZippedXmlsDelta}) {
        if (files::Exists(store->GetRevDataFile(revision, mode)))
            return WhyStoredCopyIsUnreadable(*store, revision, mode);
    }
    // Content that the archive holds itself is the archive's to tell.
    const std::optional<Descriptor> descriptor = store->DescriptorOf(revision);
    if (!descriptor || descriptor->mode == BinFilesMode::None) return {};
    if (!files::Exists(store->Folder().Path()))
        return Format(Text::RevisionFolderMissing, revision, store->Folder().Path());
    return Format(Text::RevisionCopyMissing, revision, store->GetRevDataFile(revision, descriptor->mode));
}

std::string BinRcsFileActions::WhyNothingCanBeStored() {
    const std::string folder = SideFolder::PathOf(GetArchiveName());
    if (files::Exists(folder)) return {};
    // Revisions without a side folder are whole, as stock tools write them, and the next is stored so too.
    const std::optional<runners::History> history = ReadHistory(GetArchiveName());
    if (!history || history->revisions.empty() || !HeadIsDescriptor(GetArchiveName(), *history)) return {};
    const runners::Revision* head = history->Tip(history->DefaultLine());
    return Format(Text::RevisionFolderMissing, head ? head->number : history->revisions.front().number, folder);
}

std::string BinRcsFileActions::WhyStoredCopyIsUnreadable(const RevisionStore& store, std::string_view revision,
                                                         BinFilesMode mode) {
    const std::string copy = store.GetRevDataFile(revision, mode);
    const std::optional<files::Info> info = files::Examine(copy);
    if (!info) return Format(Text::RevisionCopyMissing, revision, copy);
    const bool isDelta = (mode == BinFilesMode::StoreZippedDelta || mode == BinFilesMode::StoreZippedXmlsDelta) &&
                         store.DependsOnNext(revision, mode);
    // Of the content itself only its length is recorded; a difference to the next revision has a length of its own.
    const std::optional<Fingerprint> recorded = isDelta ? std::nullopt : store.FingerprintOf(revision);
    const bool zipped = mode != BinFilesMode::StoreCompleteRevision;
    const auto entries = zipped ? ListZipEntries(copy) : std::nullopt;
    const bool oneEntry = mode == BinFilesMode::StoreZippedRevision || mode == BinFilesMode::StoreZippedDelta;
    bool damaged = zipped && (!entries || (oneEntry && entries->size() != 1));
    if (!damaged && recorded) {
        const std::uint64_t length = oneEntry ? entries->front().size : info->size;
        damaged = length != recorded->length;
    }
    if (damaged) return Format(Text::RevisionCopyDamaged, revision, copy);
    if (!isDelta) return {};
    return WhyStoredCopyIsUnreadable(store, GetNextRev(revision), mode);
}

/// Empty when there is no such revision.
std::string BinRcsFileActions::RevisionToCheckOut(const RevisionStore& store, std::string_view wanted) {
    const runners::History& history = store.History();
    const runners::Revision* revision = nullptr;
    if (wanted.starts_with("-d")) {
        // Only RCS knows all its forms of dates. The time that it gives the file tells which revision it chose.
        const Scratch text = Scratch::NewFile("dsc");
        const CheckOutRequest byDate{.revision = wanted, .outFile = text.Path(), .timeMode = TimeMode::ArchiveTime};
        if (text && Succeeded(RawRcsFileActions::CheckOut(byDate)))
            revision = history.Tip(history.DefaultLine(), files::ModifiedTime(text.Path()));
    } else if (wanted.starts_with("-r")) {
        revision = history.Select(wanted.substr(2));
    } else {
        revision = history.Select(wanted.empty() ? GetBranch() : wanted);
    }
    return revision ? revision->number : std::string();
}

OperationReturnState BinRcsFileActions::Rename(std::string_view newWork, bool move) {
    if (!move) return RawRcsFileActions::Rename(newWork, move);

    const std::string newArchive = RCSFile::GetRCSName(newWork);
    if (!MoveStaleSideFolderAside(newArchive)) return Failure;
    const SideFolder folder(GetArchiveName(), false);
    const std::string newFolder = SideFolder::PathOf(newArchive);
    const bool hasFolder = files::Exists(folder.Path());
    if (!folder.IsSettled() || (hasFolder && !files::Move(folder.Path(), newFolder))) return Failure;
    const OperationReturnState result = RawRcsFileActions::Rename(newWork, move);
    if (hasFolder && !Succeeded(result)) Verify(files::Move(newFolder, folder.Path()));
    return result;
}

bool BinRcsFileActions::HoldsSameRevisions(std::string_view other) {
    const auto store = RevisionStore::Open(GetArchiveName());
    return store && store->Folder().HoldsSameAs(SideFolder::PathOf(other)) &&
           RawRcsFileActions::HoldsSameRevisions(other);
}

bool BinRcsFileActions::CopyArchiveTo(std::string_view newArchive) {
    if (!MoveStaleSideFolderAside(newArchive)) return false;
    const auto store = RevisionStore::Open(GetArchiveName());
    if (!store) return false;
    const std::string& folder = store->Folder().Path();
    if (!files::Exists(folder)) return RawRcsFileActions::CopyArchiveTo(newArchive);

    // The folder goes first, so that an archive is never without its payloads, and under a name of its own, so that
    // a copy that fails takes nothing else with it.
    const std::string newFolder = SideFolder::PathOf(newArchive);
    const Scratch copy(MarkedScratchName(GetFolderOfPath(newArchive), ".copy"));
    if (!files::DirectoryCopy(folder, copy.Path()) || !files::Move(copy.Path(), newFolder)) return false;
    if (RawRcsFileActions::CopyArchiveTo(newArchive)) return true;
    files::RemoveDirectory(newFolder);
    return false;
}

void BinRcsFileActions::RemoveArchiveCopy(std::string_view newArchive) {
    RawRcsFileActions::RemoveArchiveCopy(newArchive);
    if (!files::Exists(newArchive)) files::RemoveDirectory(SideFolder::PathOf(newArchive));
}

}  // namespace orvane
