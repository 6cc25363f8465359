/*
 * Names, takes and examines the lock file beside an archive, and puts the blank slots back into
 * the archive's list of locks. Where a function is given the archive, it gets the lock file's path
 * from `LockFileName`, so that a writer and whoever asks about the holder look at the same file.
 * Holders are looked up, taken and removed through `Claim`; `RestoreLockSlots` instead stages a
 * new archive under the lock file's name, and the commit puts it in the archive's place.
 */
#include "runners/rcs/LockFile.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Trace.h"
#include "runners/CommandError.h"
#include "runners/rcs/Archive.h"

namespace orvane::rcs {

using runners::Checked;

namespace {

constexpr std::size_t SlotCount = 4;
constexpr std::size_t SlotWidth = 64;

/// `padded` is the stock program's lock file, so it becomes the archive as it would for that program.
void RewriteLocks(std::string_view path, StagedFile& padded) {
    const Archive archive = Archive::Read(path, Extent::Header);
    File old = *Checked(File::Open(path), path);
    // Reading exactly `locksEnd` bytes leaves `old` just behind the locks, from where `WriteFrom`
    // copies the rest unparsed.
    std::string head(archive.locksEnd, '\0');
    Checked(old.Read(head) == head.size(), path);
    // One blank slot that is still there is enough to leave the archive alone.
    if (head.find(std::string(SlotWidth, ' '), archive.locksBegin) != std::string::npos) return;

    head.replace(archive.locksBegin, std::string::npos, LocksWithSlots(archive.locks));
    Checked(padded.Content().Write(head) && padded.Content().WriteFrom(old) && padded.Commit(), path);
}

}  // namespace

std::string LocksWithSlots(const std::vector<Archive::Lock>& locks) {
    std::string text = "\n";
    for (const Archive::Lock& lock : locks) text += Concat("\t", lock.user, ":", lock.number, "\n");
    // Without locks the result has 262 characters: the first line end, four slots of 64 spaces and
    // a line end each, and the last tab.
    for (std::size_t slot = 0; slot < SlotCount; ++slot) text += std::string(SlotWidth, ' ') + '\n';
    return text + '\t';
}

std::string LockFileName(std::string_view archive, std::string_view suffix) {
    std::string name(archive.substr(0, archive.size() - 1));
    if (suffix.empty()) return name + '_';
    // "dir/a.txt,v" has become "dir/a.txt," by now, and the comma goes in behind the last
    // separator: "dir/,a.txt,". Without a folder `npos + 1` is 0, the front of the name.
    return name.insert(name.find_last_of("\\/") + 1, 1, suffix.front());
}

// A lock file for which no holder is found does not count as left.
bool IsLeft(std::string_view lockFile) {
    const std::optional<ClaimHolder> holder = Claim::HolderOf(lockFile);
    return holder && holder->IsLeft();
}

bool RemoveIfLeft(std::string_view path) {
    return Claim::RemoveIfLeft(path);
}

std::string InUse(std::string_view archive, std::string_view suffix) {
    const std::string lockFile = LockFileName(archive, suffix);
    const std::optional<ClaimHolder> holder = Claim::HolderOf(lockFile);
    return Concat(DisplayPath(archive), " is in use",
                  holder ? Claim::Describe(*holder, lockFile.substr(lockFile.find_last_of("\\/") + 1)) : "");
}

std::optional<LockFile> LockFile::TryAcquire(std::string_view archive, std::string_view suffix) {
    std::optional<Claim> claim = Claim::Take(LockFileName(archive, suffix));
    if (!claim) return std::nullopt;
    return LockFile(std::move(*claim));
}

void RestoreLockSlots(std::string_view archive, std::string_view suffix) {
    // A writer that has taken the archive in the meantime restores the slots itself.
    std::optional<StagedFile> lock = StagedFile::At(archive, LockFileName(archive, suffix));
    if (!lock) return;
    try {
        RewriteLocks(archive, *lock);
    } catch (const runners::CommandError& error) {
        TraceAssertion(error.what());
    }
}

}  // namespace orvane::rcs
