/*
 * Manages the folder beside an archive through two kinds of change that may be cut short. Files of
 * one revision are written to a staging subfolder and then moved up; if a move fails, uninstalled_
 * makes Locate look among the staged files first. A replacement folder waits under the name ending
 * in ".new", and the constructor completes it or, failing that, works on it where it lies.
 * IsSettled combines the flags for both, and no new change begins until it is true.
 */
#include "orvcore/core/binary/SideFolder.h"

#include <algorithm>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr std::string_view LockName = "lock";
constexpr std::string_view StagingName = "staged";

std::string ReplacementOf(std::string_view archive) {
    return SideFolder::PathOf(archive) + ".new";
}

/// A replacement counts from the moment at which its archive leaves it for the old one's place.
std::string WaitingArchiveOf(std::string_view archive) {
    return JoinPath(ReplacementOf(archive), "archive");
}

/// Someone who may only read the repository locks too, if there is a lock file.
std::optional<File> Lock(const std::string& path) {
    auto file = File::Open(path, File::Mode::Append);
    if (!file) file = File::Open(path, File::Mode::Read);
    if (file) Verify(file->Lock(true));
    return file;
}

// Stops at the first failure, leaving the remaining entries in `from`, so a repeated call picks up
// where this one ended. Existing files are replaced, since a staged delta has the same name as the
// whole payload it supersedes.
bool MoveContents(const std::string& from, const std::string& to) {
    const auto entries = files::List(from);
    return entries && files::CreateDirectory(to) && std::ranges::all_of(*entries, [&](const files::Entry& entry) {
               const std::string source = JoinPath(from, entry.name), target = JoinPath(to, entry.name);
               return entry.isFolder ? MoveContents(source, target)
                                     : files::Move(source, target, files::Existing::ReplaceReadOnly);
           });
}

bool IsContainedIn(std::string_view folder, std::string_view other) {
    const auto entries = files::List(folder);
    return entries && std::ranges::all_of(*entries, [&](const files::Entry& entry) {
               const std::string mine = JoinPath(folder, entry.name), theirs = JoinPath(other, entry.name);
               // Skipped before any comparison, at each depth: these entries belong to the running
               // of the folder, not to its content.
               if (entry.name == LockName || entry.name == StagingName) return true;
               return entry.isFolder ? IsContainedIn(mine, theirs) : files::SameContent(mine, theirs);
           });
}

/// Moved away first: a removal that broke off might take just the waiting archive, and so make the rest count.
bool DiscardReplacement(std::string_view archive) {
    if (!files::Exists(ReplacementOf(archive))) return true;
    const Scratch discarded(MarkedScratchName(GetFolderOfPath(archive), ".discarded"));
    return files::Move(ReplacementOf(archive), discarded.Path());
}

}  // namespace

std::string SideFolder::PathOf(std::string_view archive) {
    return Concat(archive, ",f");
}

void SideFolder::RemoveScratchOfEndedProcesses(std::string_view archive) {
    const std::string staging = JoinPath(PathOf(archive), StagingName);
    for (const files::Entry& staged : files::Find(staging, "*")) {
        if (staged.isFolder) RemoveScratchOfEndedProcessesIn(JoinPath(staging, staged.name));
    }
}

std::string SideFolder::BackupPathOf(std::string_view archive) {
    return PathOf(archive) + ".bak";
}

SideFolder::SideFolder(std::string_view archive, bool create) : archive_(archive), path_(PathOf(archive)) {
    // The lock file lies inside the folder, so a decided replacement is moved into place first; a
    // lock taken earlier would be on the folder that becomes the backup.
    const bool inPlace = !ReplacementIsDecided() || FinishReplacement();
    // Nothing is created while a replacement still waits: a fresh folder would occupy the place
    // that FinishReplacement has to move it to.
    if (inPlace && create) files::CreateDirectory(path_);
    lock_ = Lock(JoinPath(path_, LockName));
    // What a killed writer left among a staged revision's files goes, before they are installed or dropped.
    if (const std::string staged = StagedRevision(); !staged.empty()) {
        RemoveScratchOfEndedProcessesIn(JoinPath(JoinPath(path_, StagingName), staged));
    }
    // Asked again because another process may have begun or finished a replacement while this one
    // waited for the lock.
    replacementPending_ = ReplacementIsDecided();
    if (replacementPending_) path_ = ReplacementOf(archive);
}

std::string SideFolder::Locate(std::string_view name) const {
    // Staged files count here only after an installation that failed part way. The folder may then
    // still hold the superseded file of the same name, so the staged one wins.
    return uninstalled_ && files::Exists(Staged(name)) ? Staged(name) : JoinPath(path_, name);
}

std::string SideFolder::StagedRevision() const {
    const std::vector<files::Entry> staged = files::Find(JoinPath(path_, StagingName), "*");
    // BeginStaging clears the staging folder before it adds a revision, so one entry is all there
    // is to expect.
    return staged.empty() ? std::string() : staged.front().name;
}

bool SideFolder::BeginStaging(std::string_view revision) {
    // The order matters: dropping files that are still uninstalled would destroy content whose
    // revision is already in the archive.
    if (!IsSettled() || !lock_ || !DropStaged()) return false;
    staging_ = JoinPath(JoinPath(path_, StagingName), revision);
    return files::CreateDirectory(staging_);
}

std::string SideFolder::Staged(std::string_view name) const {
    return JoinPath(staging_, name);
}

void SideFolder::InstallStaged(std::string_view revision) {
    // Set again here because Open installs files that an earlier process staged, without a
    // BeginStaging on this object.
    staging_ = JoinPath(JoinPath(path_, StagingName), revision);
    uninstalled_ = !Verify(MoveContents(staging_, path_));
    if (!uninstalled_) DropStaged();
}

bool SideFolder::DropStaged() {
    return files::RemoveDirectory(JoinPath(path_, StagingName));
}

bool SideFolder::HoldsSameAs(std::string_view other) const {
    if (!files::Exists(path_)) return true;
    return IsSettled() && IsContainedIn(path_, other);
}

void SideFolder::RemoveIfEmpty() {
    const auto entries = files::List(path_);
    if (entries && std::ranges::all_of(*entries, [](const files::Entry& entry) { return entry.name == LockName; }))
        files::RemoveDirectory(path_);
}

bool SideFolder::ReplaceWith(std::string_view newArchive) {
    const std::string newFolder = PathOf(newArchive);
    const std::string waiting = WaitingArchiveOf(archive_);
    // For doc,v and new,v, the file new,v becomes new,v,f/archive, and then new,v,f becomes
    // doc,v,f.new. The archive goes in before the folder gets its final name, because a ".new"
    // folder without it would pass for a decided replacement.
    const bool prepared = IsSettled() && DiscardReplacement(archive_) && files::CreateDirectory(newFolder) &&
                          files::Move(newArchive, JoinPath(newFolder, GetNameOfPath(waiting))) &&
                          files::Move(newFolder, ReplacementOf(archive_));
    if (!prepared) return false;
    if (!files::Move(waiting, archive_, files::Existing::ReplaceReadOnly)) {
        DiscardReplacement(archive_);
        return false;
    }
    // The new archive is in place by now, so the result is true even if the folders cannot be
    // renamed; a later constructor tries again.
    replacementPending_ = !Verify(FinishReplacement());
    return true;
}

bool SideFolder::ReplacementIsDecided() const {
    if (!files::Exists(ReplacementOf(archive_))) return false;
    // An archive that merely cannot be looked at does not count as gone.
    return !files::Exists(WaitingArchiveOf(archive_)) && files::LastError() == files::Error::NotFound;
}

bool SideFolder::FinishReplacement() const {
    const std::string place = PathOf(archive_);
    // After a crash between the two renames the place is already free, and just the second one is
    // left to do.
    if (files::Exists(place) && !files::Move(place, BackupPathOf(archive_))) return false;
    return files::Move(ReplacementOf(archive_), place);
}

}  // namespace orvane
