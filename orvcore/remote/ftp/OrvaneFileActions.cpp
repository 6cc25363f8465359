/*
 * Runs the archive operations of RawRcsFileActions on a downloaded copy and brings changes back to
 * the FTP server. Read fetches when the copy may be stale, Change locks, fetches and uploads, and
 * Start uploads an archive made from nothing. All three go through OnLocalCopy, which points the
 * owner at the copy while the base class works. `localCopyOf_` ties the copy to a listed server
 * time and goes back to 0 before the copy is overwritten or changed. Renames work on the server's
 * files directly.
 */
#include "orvcore/remote/ftp/OrvaneFileActions.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <fmt/format.h>

#include "orvcore/core/backend/RenameJournal.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/remote/ftp/RemoteArchive.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Names.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

using enum OperationReturnState;

/// A listing shows minutes, so an archive that was stored in the present one can change again and keep its time.
/// The server lists in UTC or in the zone of its users.
bool IsOfThisMinute(std::time_t listed) {
    // The window reaches 120 seconds each way: at 10:31:30 a time of 10:30 is 90 seconds old and
    // counts, at 10:32:00 it no longer does.
    constexpr std::time_t MinuteAndDrift = 120;
    // Taking off the standard bias gives the listed clock time as if it were UTC; adding the
    // present bias reads the same clock as local time. Where standard time is one hour ahead of
    // UTC and summer time two, a listed 14:30 in summer gives the readings 14:30 and 12:30 UTC.
    const std::time_t shown = listed - GetStandardZoneBias();
    const std::array readings{shown, shown + GetZoneBias()};
    return std::ranges::any_of(readings, [](std::time_t time) { return std::abs(Now() - time) < MinuteAndDrift; });
}

// An archive begins with its head revision: "head 1.1;" names one, "head ;" names none. A file
// that cannot be read counts as holding revisions, so it is neither filled nor deleted as an empty
// one.
bool HasNoRevisions(std::string_view archive) {
    const std::string content = files::Read(archive).value_or("");
    return content.starts_with("head") && TrimLeft(std::string_view(content).substr(4)).starts_with(';');
}

}  // namespace

OrvaneFileActions::OrvaneFileActions(RCSFile& owner) : RawRcsFileActions(owner) {}
OrvaneFileActions::~OrvaneFileActions() = default;

std::string OrvaneFileActions::ArchiveNameToRcsName(std::string_view name) {
    const std::string& suffix = RCSSetup::TheSetup().sysParam.rcsSuffix;
    if (!name.ends_with(RemoteSuffix) || suffix.empty()) return {};
    return Concat(name.substr(0, name.size() - RemoteSuffix.size()), suffix);
}

MyFTPClient& OrvaneFileActions::Client() const {
    return dynamic_cast<MyFTPClient&>(Owner().GetPrm().GetFtpClient());
}

std::string OrvaneFileActions::RemoteName(std::string_view work) const {
    const std::string root = GetProjectData().WorkstationWorkRoot();
    if (!PathStartsWith(work, root)) return {};
    // With the root C:\work, the file C:\work\src\a.c becomes src\a.c.ORV, a path from the module.
    return Concat(TrimLeft(work.substr(root.size()), "\\"), RemoteSuffix);
}

RemoteArchive& OrvaneFileActions::Remote() {
    if (remote_ && Owner().HasStandIn()) return *remote_;
    std::string name = RemoteName(GetWorkName());
    if (!remote_ || remote_->Name() != name) {
        remote_ = std::make_unique<RemoteArchive>(Client(), std::move(name));
        localCopyOf_ = 0;
    }
    return *remote_;
}

std::string OrvaneFileActions::LocalArchive() {
    if (!localFolder_ && files::CreateDirectory(RCSSetup::GetCacheDir())) {
        localFolder_ = Scratch::NewFolder(fmt::format("{:x}", Now()), RCSSetup::GetCacheDir());
    }
    return localFolder_ / (GetNameOfPath(GetWorkName()) + RCSSetup::TheSetup().sysParam.rcsSuffix);
}

OperationReturnState OrvaneFileActions::OnLocalCopy(const Operation& operation) {
    // The inherited operations find the archive by the owner's name for it. Inside `operation`,
    // GetArchiveName() therefore gives the local copy, which the checks in CheckIn rely on.
    const std::string archive = GetArchiveName();
    Owner().SetRcsFileName(LocalArchive());
    const OperationReturnState result = operation();
    Owner().SetRcsFileName(archive);
    return result;
}

OperationReturnState OrvaneFileActions::Read(const Operation& operation) {
    // The time is taken before the download. If the archive changes in between, the next listed
    // time differs from the noted one and the copy is fetched again.
    const std::time_t listed = GetArchiveTime();
    if (listed < 1 || listed != localCopyOf_ || !files::Exists(LocalArchive())) {
        // Cleared first, because a download that fails may leave a damaged copy.
        localCopyOf_ = 0;
        if (!Remote().Download(LocalArchive())) return Failure;
        localCopyOf_ = listed;
    }
    return OnLocalCopy(operation);
}

OperationReturnState OrvaneFileActions::Change(const Operation& operation, bool ask) {
    RemoteArchive& remote = Remote();
    // The lock comes before the download, so the operation starts from the newest archive and the
    // upload does not overwrite another client's change.
    if (!(ask ? remote.Lock() : remote.TryLock())) return Failure;
    localCopyOf_ = 0;
    const OperationReturnState result = remote.Download(LocalArchive()) ? OnLocalCopy(operation) : Failure;
    // Unlock is called here only when the download or the operation fails; once Store has been
    // tried, it is not.
    if (Succeeded(result)) return SuccessIf(Store());
    remote.Unlock();
    return result;
}

OperationReturnState OrvaneFileActions::Start(const Operation& operation) {
    localCopyOf_ = 0;
    // A copy left by an earlier operation would be taken for an existing archive, so it has to go
    // first.
    if (LocalArchive().empty() || !ForceDeleteFile(LocalArchive())) return Failure;
    const OperationReturnState result = OnLocalCopy(operation);
    return Succeeded(result) ? SuccessIf(Store()) : result;
}

bool OrvaneFileActions::Store() {
    if (!Remote().Upload(LocalArchive())) return false;
    localCopyOf_ = GetArchiveTime();
    return true;
}

bool OrvaneFileActions::CreateArchiveDir() {
    const std::string folder = GetFolderOfPath(Remote().Name());
    return folder.empty() || Client().MkDir(folder);
}

OperationReturnState OrvaneFileActions::CreateArchive(bool binary, bool /*force*/) {
    const auto listed = Remote().Look();
    if (!listed || !listed->IsFree()) return Failure;
    // `true` concerns the local copy only, which Start has just deleted, so it can replace nothing
    // on the server.
    return Start([&] { return RawRcsFileActions::CreateArchive(binary, true); });
}

std::time_t OrvaneFileActions::GetArchiveTime() {
    const std::time_t listed = Client().GetFileTime(Remote().Name(), false);
    return listed > 0 && IsOfThisMinute(listed) ? ArchiveTime::MustBeRead : listed;
}

void OrvaneFileActions::InvalidateFile(bool removed) {
    Client().InvalidateFileCache(Remote().Name(), removed);
}

OperationReturnState OrvaneFileActions::Rlog(std::string_view outFile) {
    return Read([&] { return RawRcsFileActions::Rlog(outFile); });
}

OperationReturnState OrvaneFileActions::Admin(std::string_view option1, std::string_view option2) {
    return Change([&] { return RawRcsFileActions::Admin(option1, option2); });
}

OperationReturnState OrvaneFileActions::CheckOut(const CheckOutRequest& request) {
    const Operation checkOut = [&] { return RawRcsFileActions::CheckOut(request); };
    // A check-out that changes the lock writes to the archive, so its result has to be stored on
    // the server.
    return request.changeLock ? Change(checkOut) : Read(checkOut);
}

std::optional<std::vector<std::string>> OrvaneFileActions::StoredTexts(const std::vector<std::string>& revisions) {
    std::optional<std::vector<std::string>> texts;
    // If the archive cannot be fetched, the lambda does not run and `texts` stays without a value.
    Read([&] {
        texts = RawRcsFileActions::StoredTexts(revisions);
        return SuccessIf(texts.has_value());
    });
    return texts;
}

OperationReturnState OrvaneFileActions::CheckIn(const CheckInRequest& request, bool newArchive) {
    const Operation checkIn = [&] { return RawRcsFileActions::CheckIn(request, newArchive); };
    if (!newArchive) return Change(checkIn);

    // A file also looks new while another client has its archive locked.
    const auto listed = Remote().Look();
    if (listed && listed->IsFree()) return Start(checkIn);
    // Past this line the name has an archive, which may still be the empty one of an unfinished
    // add. The first look, without a lock, turns away an archive with revisions. Change looks
    // again under the lock, because another client may have filled it in between.
    if (!listed || listed->archive == 0) return Failure;
    // One that another writer has filled is seen so without its lock, which would hide it from everyone meanwhile.
    if (Succeeded(Read([&] { return SuccessIf(!HasNoRevisions(GetArchiveName())); }))) return Failure;
    // Whoever holds its lock meanwhile is filling it: there is nothing to wait for.
    return Change([&] { return HasNoRevisions(GetArchiveName()) ? checkIn() : Failure; }, false);
}

std::optional<BranchHeads> OrvaneFileActions::GetMergeInfo(std::string_view branch, std::time_t lastMergeTime) {
    std::optional<BranchHeads> heads;
    Read([&] {
        heads = RawRcsFileActions::GetMergeInfo(branch, lastMergeTime);
        return SuccessIf(heads.has_value());
    });
    return heads;
}

OperationReturnState OrvaneFileActions::Rename(std::string_view newWork, bool move) {
    return SuccessIf(!RemoteName(newWork).empty() && (move ? Move(newWork) : CopyAndOutdate(newWork)));
}

bool OrvaneFileActions::IsFreeToTake(const std::string& newName) {
    // A name alike to the archive's own is the document's already.
    if (NameKey(Remote().Name()) == NameKey(newName)) return true;
    RemoteArchive other(Client(), newName);
    const auto listed = other.Look();
    return listed && listed->IsFree() && !other.IsNameAlikeListed();
}

bool OrvaneFileActions::Move(std::string_view newWork) {
    const std::string oldName = Remote().Name();
    const std::string newName = RemoteName(newWork);
    if (!IsFreeToTake(newName)) return false;
    // The archive is renamed before the work file is moved, so a failed local move can be undone
    // by renaming the archive back.
    if (!Client().RenameFile(oldName, newName)) return false;
    Client().InvalidateFileCache(oldName, false);
    Client().InvalidateFileCache(newName, false);

    if (!files::Exists(GetWorkName())) return true;
    if (files::Move(GetWorkName(), newWork)) {
        Verify(files::SetReadOnly(newWork, false));
        return true;
    }
    Verify(Client().RenameFile(newName, oldName));
    return false;
}

// The order lets a rename that was cut short be taken up again: the note is written, the archive
// copied, the old one ended, and the note deleted last. A repeated call finds the note and makes
// the copy anew. Where the note names another archive, the new name must be free.
bool OrvaneFileActions::CopyAndOutdate(std::string_view newWork) {
    RemoteArchive copy(Client(), RemoteName(newWork));
    // A copy that a rename of this archive left, cut short, is made anew: the archive may have gone on since.
    const bool resuming = NotedRenameSource(copy.Name()) == Remote().Name();
    if (!resuming && !IsFreeToTake(copy.Name())) return false;

    const std::string folder = GetFolderOfPath(copy.Name());
    if (!(folder.empty() || Client().MkDir(folder))) return false;
    // Until the old archive has ended, the copy would pass for a second document but for this note.
    if (!resuming && !WriteRenameNote(copy.Name(), Remote().Name())) return false;
    // Gives false in each case, for use in the return statements below. A resumed rename keeps its
    // note, so the next try can resume again. A first attempt removes the note, and the copy too
    // once its upload had succeeded.
    const auto undo = [&](bool copied) {
        if (resuming) return false;
        if (copied) {
            Verify(Client().DeleteFileA(copy.Name()));
            Client().InvalidateFileCache(copy.Name(), true);
        }
        DeleteRenameNote(copy.Name());
        return false;
    };
    const Scratch archive = Scratch::NewFile("ftp");
    if (!Remote().Download(archive.Path())) return undo(false);
    // The cache may still hold what was true before the break, so a fresh listing is asked for.
    if (resuming && Client().GetFileTime(copy.Name(), true) > 0) {
        if (!Client().DeleteFileA(copy.Name())) return false;
        Client().InvalidateFileCache(copy.Name(), true);
    }
    if (!copy.Upload(archive.Path())) return undo(false);
    if (!Succeeded(SoftDelete(true, ReplaceAll(Text::RenamedTo.text, "%1", copy.Name())))) return undo(true);
    DeleteRenameNote(copy.Name());
    return true;
}

std::string OrvaneFileActions::RenameNoteOf(std::string_view archive) {
    const auto [folder, name] = SplitPathView(archive);
    return JoinPath(folder, RenameJournal::NoteName(name));
}

std::optional<std::string> OrvaneFileActions::NotedRenameSource(std::string_view archive) {
    const std::string note = RenameNoteOf(archive);
    if (Client().GetFileTime(note, false) <= 0) return std::nullopt;
    const Scratch local = Scratch::NewFile("ftp");
    if (!local || !Client().ReceiveFile(note, local.Path())) return std::nullopt;
    // A note is written whole or not at all as far as its readers go: one cut short does not name an archive.
    std::optional<std::string> source = files::Read(local.Path());
    // A note cut to "src\a.c.OR" lacks the suffix and is ignored.
    if (!source || !source->ends_with(RemoteSuffix)) return std::nullopt;
    return source;
}

bool OrvaneFileActions::WriteRenameNote(std::string_view archive, std::string_view source) {
    const Scratch local = Scratch::NewFile("ftp");
    const std::string note = RenameNoteOf(archive);
    const bool written = local && files::Replace(local.Path(), source) && Client().SendFile(local.Path(), note);
    // Done after a failed send as well, since part of the note may have reached the server.
    Client().InvalidateFileCache(note, false);
    return written;
}

void OrvaneFileActions::DeleteRenameNote(std::string_view archive) {
    const std::string note = RenameNoteOf(archive);
    if (Client().GetFileTime(note, false) <= 0) return;
    Verify(Client().DeleteFileA(note));
    Client().InvalidateFileCache(note, true);
}

std::optional<std::string> OrvaneFileActions::RenamedFrom() {
    const std::optional<std::string> source = NotedRenameSource(Remote().Name());
    if (!source) return std::nullopt;
    // The module mirrors the work root.
    const std::string_view name = std::string_view(*source).substr(0, source->size() - RemoteSuffix.size());
    // The note "src\a.c.ORV" under the work root C:\work gives C:\work\src\a.c. NotedRenameSource
    // has made sure of the suffix, so the subtraction above cannot fall below zero.
    return JoinPath(GetProjectData().WorkstationWorkRoot(), name);
}

void OrvaneFileActions::EndRenamedFrom() {
    DeleteRenameNote(Remote().Name());
}

bool OrvaneFileActions::BeginCreate() {
    return Remote().Claim();
}

void OrvaneFileActions::EndCreate() {
    Remote().Unclaim();
}

bool OrvaneFileActions::DeleteArchive() {
    // Only the archive that an add made and could not fill, and only while it holds no revision: another
    // workstation's add of the name may have filled it meanwhile.
    RemoteArchive& remote = Remote();
    if (!remote.TryLock()) return false;
    localCopyOf_ = 0;
    // The check for revisions is made under the lock, so that no other client fills the archive
    // between the check and the deletion. Unlock follows only if one of the three steps fails.
    if (remote.Download(LocalArchive()) && HasNoRevisions(LocalArchive()) && remote.DeleteLocked()) return true;
    remote.Unlock();
    return false;
}

bool OrvaneFileActions::RemoveLockFile() {
    Remote().Unlock();
    return true;
}

bool OrvaneFileActions::Annotate(std::string_view outFile, std::string_view revision, AnnotateColumns columns) {
    return Succeeded(Read([&] { return SuccessIf(RawRcsFileActions::Annotate(outFile, revision, columns)); }));
}

OperationReturnState OrvaneFileActions::CreateRevisionInfoFile(std::string_view outFile, bool detailed) {
    return Read([&] { return RawRcsFileActions::CreateRevisionInfoFile(outFile, detailed); });
}

std::string OrvaneFileActions::GetLockFileName() {
    return Remote().LockName();
}

bool OrvaneFileActions::CreateLockFile() {
    return Remote().Lock();
}

OperationReturnState OrvaneFileActions::RequestStatus(std::string_view mailslot) {
    return Read([&] { return RawRcsFileActions::RequestStatus(mailslot); });
}

}  // namespace orvane
