#include "orvcore/core/backend/RawRcsFileActions.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

#include <fmt/format.h>

#include "orvcore/core/backend/ArchiveNameClaim.h"
#include "orvcore/core/backend/RenameJournal.h"
#include "orvcore/core/backend/ReplyReader.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/RcsDate.h"
#include "orvcore/util/text/BinaryTexts.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Claim.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FreeSpace.h"
#include "platform/Messages.h"
#include "platform/ReplySlot.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"
#include "runners/rcs/LockFile.h"
#include "runners/rcs/RevisionText.h"
#include "runners/rcs/Runner.h"
#include "runners/rcs/StoredTexts.h"

namespace orvane {
namespace {

using Arguments = RCSSetup::Arguments;

std::atomic<bool> useImprovedCheckTime = true;

/// Adds `option` followed by `value`, unless there is no value.
void AddIfGiven(Arguments& arguments, std::string_view option, std::string_view value) {
    if (!value.empty()) arguments.push_back(Concat(option, value));
}

/// Any other option could send the text somewhere else, or take a lock.
bool SelectsRevision(std::string_view option) {
    return option.starts_with("-r") || option.starts_with("-d");
}

std::time_t ExamineArchive(std::string_view archive, std::optional<std::uint64_t>& size) {
    const std::optional<files::Info> info = files::Examine(archive);
    size = info ? std::optional(files::Stamp(*info)) : std::nullopt;
    if (info) return info->modified;
    return files::LastError() == files::Error::NotFound ? ArchiveTime::NoArchive : ArchiveTime::CannotTell;
}

/// The stock program writes an archive's next form into its lock file and then renames that over the archive, so what
/// is read meanwhile is the form that is about to go. A check-in whose `orvane` was killed goes on so, alone. While the
/// stock program that an Orvane command runs holds its lock file, or a lock file that no Orvane command speaks for has
/// changed within the last few seconds, its writer is taken to be at work, and is waited for; one that stays still so
/// long is left to the writers' rules. True when there was one to wait for.
bool AwaitedStockWriter(const std::string& lockFile) {
    using namespace std::chrono_literals;
    constexpr std::time_t StillFor = 5;
    constexpr auto Patience = 30000ms, LongestPause = 100ms;
    const auto writing = [&] {
        const std::optional<ClaimHolder> holder = Claim::HolderOf(lockFile);
        if (!holder) return false;
        if (holder->kind == ClaimHolder::Kind::Running) return !holder->program.empty();
        return holder->kind == ClaimHolder::Kind::Foreign && std::abs(Now() - holder->since) < StillFor;
    };
    if (!writing()) return false;
    auto waited = 0ms;
    for (auto pause = 2ms; waited < Patience && writing(); pause = std::min(pause * 2, LongestPause)) {
        Sleep(pause);
        waited += pause;
    }
    return true;
}

/// Whether the lock file of `archive` may lie beside it, looked for without a listing. The stock program spells its
/// lock file after the archive as the disk spells it, so where the archive is there as spelled here, the lock file is
/// looked for in that spelling alone: looking for it in every spelling lists the whole folder, at each look at one
/// archive, however many archives lie beside it.
bool MayHaveLockFile(const std::string& archive, const std::string& lockFile) {
    return files::ExistsAsSpelled(lockFile) || !files::ExistsAsSpelled(archive);
}

/// An archive without its opening section, which holds the locks and symbolic names.
std::string_view RevisionsOf(std::string_view archive) {
    std::size_t lineEnd = archive.find('\n');
    while (lineEnd != std::string_view::npos && lineEnd + 1 < archive.size() && !IsDigit(archive[lineEnd + 1])) {
        lineEnd = archive.find('\n', lineEnd + 1);
    }
    return lineEnd == std::string_view::npos ? archive : archive.substr(lineEnd);
}

}  // namespace

void RawRcsFileActions::InitStaticData() {
    useImprovedCheckTime = RCSSetup::GetUserKey("UseImprovedCheckTime", 1) != 0;
}

bool RawRcsFileActions::UseImprovedCheckTime() {
    return useImprovedCheckTime;
}

bool RawRcsFileActions::CreateArchiveDir() {
    return InitDirectory(GetFolderOfPath(GetArchiveName()));
}

bool RawRcsFileActions::BeginCreate() {
    // A rename to this name that was cut short before its copy had an archive made nothing that is a document; this
    // one takes the name, and what the rename had made of its copy goes with its note.
    if (!files::Exists(GetArchiveName()) && RenameJournal::IsNoted(GetArchiveName())) {
        RemoveArchiveCopy(GetArchiveName());
        RenameJournal::End(GetArchiveName());
    }
    return true;
}

OperationReturnState RawRcsFileActions::CreateArchive(bool binary, bool force) {
    if (!force && !binary && RCSSetup::SuffixLength() > 0) return OperationReturnState::AlreadyDone;

    Arguments arguments{"rcs", "-q", "-i", "-t-"};
    if (binary) arguments.emplace_back("-kb");
    arguments.insert(arguments.end(), {GetWorkName(), GetArchiveName()});
    const OperationReturnState result = RCSSetup::CallGnu(arguments);
    // The runner writes its scratch copies elsewhere, on a disk whose want of room some other step tells; only the
    // archive's own is this step's to tell.
    if (!Succeeded(result)) TellIfNoRoom(false);
    return result;
}

std::time_t RawRcsFileActions::GetArchiveTime() {
    if (!UseImprovedCheckTime()) {
        if (const std::string lockFile = GetLockFileName(); MayHaveLockFile(GetArchiveName(), lockFile))
            AwaitedStockWriter(lockFile);
        return ExamineArchive(GetArchiveName(), seenSize_);
    }

    const auto [folder, name] = SplitPathView(GetArchiveName());
    LsFileCache& listings = GetFileCache();
    if (invalidated_ && listings.InfoExpired(folder)) {
        if (const std::string lockFile = GetLockFileName(); MayHaveLockFile(GetArchiveName(), lockFile))
            AwaitedStockWriter(lockFile);
        return ExamineArchive(GetArchiveName(), seenSize_);
    }
    // The listing that tells the archive's time tells whether a lock file lies beside it. The lock file's name is made
    // from the archive's name alone, as it is asked for each archive of a folder.
    const std::string lockName = rcs::LockFileName(name, RCSSetup::TheSetup().sysParam.rcsSuffix);
    const auto [listed, lockListed] = listings.LookupExBeside(folder, name, lockName, &seenSize_);
    if (lockListed != LsFileCache::NoSuchFile && AwaitedStockWriter(GetLockFileName())) {
        InvalidateFile(false);
        return ExamineArchive(GetArchiveName(), seenSize_);
    }
    return listed == LsFileCache::AskTheFile ? ExamineArchive(GetArchiveName(), seenSize_) : listed;
}

void RawRcsFileActions::InvalidateFile(bool removed) {
    invalidated_ = true;
    GetFileCache().InvalidateFile(GetArchiveName(), removed);
}

OperationReturnState RawRcsFileActions::Rlog(std::string_view outFile) {
    return RCSSetup::CallGnu({"rlog", "-zLT", GetArchiveName(), std::string(outFile)});
}

OperationReturnState RawRcsFileActions::Admin(std::string_view option1, std::string_view option2) {
    Arguments arguments{"rcs", "-q"};
    AddIfGiven(arguments, {}, option1);
    AddIfGiven(arguments, {}, option2);
    arguments.push_back(GetArchiveName());
    return RCSSetup::CallGnu(arguments);
}

OperationReturnState RawRcsFileActions::SetLock(bool lock) {
    return Admin(Concat(lock ? "-l" : "-u", GetBranch()), "-M");
}

OperationReturnState RawRcsFileActions::CheckOut(const CheckOutRequest& request) {
    const ProjectPrm& prm = Owner().GetPrm();
    Arguments arguments{"co", "-q", "-f"};
    if (request.changeLock) arguments.emplace_back(request.lock ? "-l" : "-u");
    if (request.revision.starts_with('-')) {
        if (!SelectsRevision(request.revision)) return OperationReturnState::Failure;
        arguments.emplace_back(request.revision);
    } else {
        AddIfGiven(arguments, "-r", request.revision.empty() ? GetBranch() : request.revision);
    }
    AddIfGiven(arguments, "-O", request.outFile);
    if (request.timeMode.value_or(prm.coTimeMode) == TimeMode::ArchiveTime) arguments.emplace_back("-M");
    if (!request.expandKeywords && !Owner().IsBinary()) arguments.emplace_back("-kk");
    if (prm.keyExpandLT) arguments.emplace_back("-zLT");
    if (request.unixLineEnds) arguments.emplace_back("--lf");
    arguments.insert(arguments.end(), {GetWorkName(), GetArchiveName()});
    return RCSSetup::CallGnu(arguments);
}

std::optional<std::vector<std::string>> RawRcsFileActions::StoredTexts(const std::vector<std::string>& revisions) {
    std::vector<std::string> names = revisions;
    for (std::string& name : names) {
        if (name.starts_with('-')) return std::nullopt;
        if (name.empty()) name = GetBranch();
    }
    return rcs::StoredTexts(GetArchiveName(), names);
}

OperationReturnState RawRcsFileActions::CheckIn(const CheckInRequest& request, bool newArchive) {
    return CheckInArchive(GetWorkName(), request, newArchive);
}

OperationReturnState RawRcsFileActions::CheckInArchive(std::string_view work, const CheckInRequest& request,
                                                       bool newArchive) {
    // RCS expands the keywords of whatever it checks in, so a project that wants none gets its text back afterwards.
    // "$Log$" is the exception: what it adds to the text cannot be taken back.
    const bool keepKeywords = !Owner().GetPrm().keyExpand && !Owner().IsBinary() && Owner().HasKeywords(work, {}) &&
                              !Owner().HasKeywords(work, "Log");
    const std::optional<std::string> text = keepKeywords ? files::Read(work) : std::nullopt;

    const OperationReturnState result = RCSSetup::CallGnu(CheckInArguments(work, request, newArchive));
    if (!Succeeded(result)) {
        TellIfNoRoom();
        return result;
    }

    // Only what the check-in wrote is taken back: a work file that differs in more than its keywords' values was saved
    // by someone since, and stays as it was saved.
    if (text) {
        const std::optional<std::string> now = files::Read(work);
        if (now && now != text && rcs::SameButForKeywordValues(*now, *text)) {
            Verify(files::Replace(work, *text));
        }
    }
    // Only this name is new to a listing of its folder: the others keep their times.
    if (newArchive) GetFileCache().InvalidateFile(GetArchiveName(), false);
    return result;
}

void RawRcsFileActions::StageFirstRevision(const CheckInRequest& request) {
    // Without a suffix the archive is made empty first, and the check-in then changes it.
    if (RCSSetup::SuffixLength() == 0) return;
    Arguments arguments = CheckInArguments(GetWorkName(), request, true);
    arguments.front() = "stage";
    RCSSetup::CallGnu(arguments);
}

std::vector<std::string> RawRcsFileActions::CheckInArguments(std::string_view work, const CheckInRequest& request,
                                                             bool newArchive) {
    const ProjectPrm& prm = Owner().GetPrm();
    Arguments arguments{"ci", "-q", request.lock ? "-l" : "-u"};
    arguments.push_back(Concat("-m", request.message.empty() ? RCSFile::EmptyDescrMark : request.message));
    AddIfGiven(arguments, "-N", request.symbolicName);
    AddIfGiven(arguments, "-s", request.state);
    AddIfGiven(arguments, "-w", request.author);
    if (!request.revision.empty()) {
        arguments.push_back(Concat("-f", request.revision));
    } else if (!request.state.empty()) {
        arguments.push_back("-f" + GetBranch());
    } else {
        AddIfGiven(arguments, "-r", GetBranch());
    }
    if (prm.keyExpandLT) arguments.emplace_back("-zLT");
    if (request.useFileTime) arguments.emplace_back("-d");
    if (prm.coTimeMode == TimeMode::ArchiveTime) arguments.emplace_back("-M");
    if (newArchive && !Owner().IsBinary()) arguments.emplace_back("-t-");
    arguments.insert(arguments.end(), {std::string(work), GetArchiveName()});
    return arguments;
}

std::optional<BranchHeads> RawRcsFileActions::GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) {
    const ReplySlot slot(StatusMailslotName(GetArchiveName()));
    const Arguments arguments{"brstatus", GetArchiveName(), slot.Name(), std::string(branch),
                              FormatRcsDate(lastMergeTime)};
    try {
        if (Succeeded(RCSSetup::CallGnu(arguments))) return ReplyReader(slot.Reply()).ReadBranchStatus();
    } catch (const MalformedReply& error) {
        TraceAssertion(error.what());
    }
    return std::nullopt;
}

OperationReturnState RawRcsFileActions::Rename(std::string_view newWork, bool move) {
    const std::string newArchive = ToBackslashes(RCSFile::GetRCSName(newWork));
    if (move) return SuccessIf(MoveArchiveAndWork(newWork, newArchive));
    if (!files::Exists(GetArchiveName()) || IsSamePath(newArchive, GetArchiveName())) {
        return OperationReturnState::Failure;
    }

    // The new name's archive is made here, and no other may be made of a name alike meanwhile.
    if (!CreateFolderOfFile(newArchive)) return OperationReturnState::Failure;
    const std::optional<ArchiveNameClaim> claim = ArchiveNameClaim::Take(newArchive);
    if (!claim || !claim->NamedAlike(GetNameOfPath(GetArchiveName())).empty()) return OperationReturnState::Failure;
    // A copy that a rename cut short left is taken up, and its note stays with it until the rename ends. One made
    // before this archive went on is made anew: it holds nothing that this one does not.
    bool resuming = files::Exists(newArchive);
    if (resuming && !HoldsSameRevisions(newArchive) && HoldsEarlierRevisions(newArchive)) {
        const std::optional<std::string> source = RenameJournal::SourceOf(newArchive);
        if (source && IsSamePath(*source, GetArchiveName())) {
            RemoveArchiveCopy(newArchive);
            resuming = files::Exists(newArchive);
        }
    }
    // What a rename to the name cut short before its archive left, a binary's side folder, is no document's.
    if (!resuming && RenameJournal::IsNoted(newArchive)) RemoveArchiveCopy(newArchive);
    if (!resuming && !RenameJournal::Begin(GetArchiveName(), newArchive, GetFileCache()))
        return OperationReturnState::Failure;
    const auto undo = [&] {
        if (resuming) return OperationReturnState::Failure;
        RemoveArchiveCopy(newArchive);
        RenameJournal::End(newArchive);
        return OperationReturnState::Failure;
    };
    if (!(resuming ? HoldsSameRevisions(newArchive) : CopyArchiveTo(newArchive))) return undo();
    // The note names the new document as seen from the old one's folder, which holds on any workstation and reads
    // in the stock tools' log beside the archive; only a document moved to another drive is named by its archive.
    const std::string seen = RelativePath(GetFolderOfPath(GetWorkName()), ToBackslashes(newWork));
    if (!Succeeded(SoftDelete(true, ReplaceAll(Text::RenamedTo.text, "%1", seen.empty() ? newArchive : seen))))
        return undo();
    RenameJournal::End(newArchive);
    return OperationReturnState::Success;
}

std::optional<std::string> RawRcsFileActions::RenamedFrom() {
    if (!RenameJournal::MayHaveBegun(GetArchiveName(), GetFileCache())) return std::nullopt;
    const std::optional<std::string> source = RenameJournal::SourceOf(GetArchiveName());
    if (!source || !files::Exists(*source)) return std::nullopt;
    std::string work = RCSFile::GetWorkName(*source);
    return work.empty() ? std::nullopt : std::optional(std::move(work));
}

void RawRcsFileActions::EndRenamedFrom() {
    RenameJournal::End(GetArchiveName());
}

bool RawRcsFileActions::HoldsSameRevisions(std::string_view other) {
    const std::optional<std::string> ours = files::Read(GetArchiveName());
    const std::optional<std::string> theirs = files::Read(other);
    return ours && theirs && RevisionsOf(*ours) == RevisionsOf(*theirs);
}

void RawRcsFileActions::TellIfNoRoom(bool scratchToo) const {
    // What a failed write left is gone before the volume is looked at, so a little room is none.
    constexpr std::uint64_t LeastRoom = 64 * 1024;
    const bool diskFull = scratchToo && files::LastError() == files::Error::DiskFull;
    const std::string archives = GetFolderOfPath(GetArchiveName());
    const std::string full = scratchToo ? files::FullestFolder({archives, GetSystemTempFolder()}) : archives;
    if (full.empty() || (!diskFull && files::FreeSpace(full).value_or(LeastRoom) >= LeastRoom)) return;
    // The runner's words name the file that it could not write; these name the disk, and what to do.
    rcs::TakeLastFailure();
    ShowError(Text::NoRoomToStore, GetWorkName(), full);
}

bool RawRcsFileActions::HoldsEarlierRevisions(std::string_view other) const {
    return RenameJournal::HoldsOnlyRevisionsOf(other, GetArchiveName());
}

bool RawRcsFileActions::CopyArchiveTo(std::string_view newArchive) {
    if (!CreateFolderOfFile(newArchive) || !files::Copy(GetArchiveName(), newArchive, files::Existing::Keep)) {
        return false;
    }
    Verify(files::Touch(newArchive));
    return true;
}

void RawRcsFileActions::RemoveArchiveCopy(std::string_view newArchive) {
    ForceDeleteFile(newArchive);
}

OperationReturnState RawRcsFileActions::SoftDelete(bool deleted, std::string_view message) {
    RCSFile& file = Owner();
    const bool mustLock = !file.IsLocked();
    if (mustLock && !Succeeded(file.SetLock(true, false))) return OperationReturnState::Failure;

    // The work file holds the head as it was before the lock. Checking it in over a later one would undo that one.
    const std::optional<HeadInfo> head = file.ReadHeadRevisionInfo();
    const std::string state = deleted ? std::string(RCSFile::SoftDeleteState) : file.GetNormalState();
    if (head && head->revision == file.GetHeadRevNum() &&
        Succeeded(file.CheckIn({.message = message, .state = state}))) {
        return OperationReturnState::Success;
    }
    if (mustLock) file.SetLock(false, false);
    return OperationReturnState::Failure;
}

bool RawRcsFileActions::DeleteArchive() {
    return RCSSetup::TheSetup().recycleArchives ? files::Recycle(GetArchiveName()) : ForceDeleteFile(GetArchiveName());
}

bool RawRcsFileActions::RemoveLockFile() {
    ReleaseLockFile();
    return true;
}

bool RawRcsFileActions::Annotate(std::string_view outFile, std::string_view revision, AnnotateColumns columns) {
    const std::string flags = fmt::format("{:d}{:d}{:d}r{}", columns.author, columns.revision, columns.date, revision);
    return Succeeded(RCSSetup::CallGnu({"ann", GetArchiveName(), std::string(outFile), flags}));
}

OperationReturnState RawRcsFileActions::CreateRevisionInfoFile(std::string_view outFile, bool detailed) {
    Arguments arguments{"log", GetArchiveName(), std::string(outFile)};
    if (detailed) arguments.emplace_back("Y");
    return RCSSetup::CallGnu(arguments);
}

OperationReturnState RawRcsFileActions::RequestStatus(std::string_view mailslot) {
    if (!files::Exists(GetArchiveName())) return OperationReturnState::Failure;
    return RCSSetup::CallGnu({"status", GetArchiveName(), std::string(mailslot), GetBranch()});
}

}  // namespace orvane
