// The lock file that keeps two writers of an archive apart, and the quick lock that is made under it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/file/RcsFile.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/FileTexts.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "runners/rcs/LockFile.h"

namespace orvane {
namespace {

/// The lines between an archive's "locks" line and the semicolon that ends the list: entries and blank slots.
struct LockList {
    std::uint64_t offset = 0;
    std::string lines;
};

/// Reads no further than the list. It is empty in an archive that has all its locks on the "locks" line.
std::optional<LockList> ReadLockList(File& archive) {
    constexpr std::size_t BlockSize = 4096;
    std::string header;
    std::size_t keyword = std::string::npos;
    std::size_t end = std::string::npos;
    while (end == std::string::npos) {
        std::string block(std::max(BlockSize, header.size()), '\0');
        const std::optional<std::size_t> count = archive.Read(block);
        if (!count || *count == 0) return std::nullopt;
        header.append(block, 0, *count);
        // A symbolic name may begin with "locks" too, but never at the start of a line.
        keyword = header.find("\nlocks");
        if (keyword != std::string::npos) end = header.find(';', keyword);
    }
    const std::size_t first = header.find('\n', keyword + 1);
    if (first > end) return LockList{};
    return LockList{first + 1, header.substr(first + 1, end - first - 1)};
}

/// Where the first line that begins with `start` lies in the archive.
std::optional<std::uint64_t> FindLine(const LockList& list, std::string_view start) {
    constexpr int MaxLines = 20;
    std::size_t position = 0;
    for (int line = 0; line < MaxLines; ++line) {
        if (std::string_view(list.lines).substr(position).starts_with(start)) return list.offset + position;
        position = list.lines.find('\n', position);
        if (position == std::string::npos) break;
        ++position;
    }
    return std::nullopt;
}

/// Writes `entry` over a blank slot, or blanks over `entry`. The archive keeps its length and its line feeds.
bool RewriteEntry(const std::string& path, std::string_view entry, bool lock) {
    std::optional<File> archive = File::Open(path, File::Mode::Update);
    const std::optional<LockList> list = archive ? ReadLockList(*archive) : std::nullopt;
    if (!list) return false;

    const std::string blanks(entry.size() - 1, ' ');
    const std::optional<std::uint64_t> place = FindLine(*list, lock ? blanks : entry);
    return place && archive->Seek(*place) && archive->Write(lock ? entry : blanks) && archive->Close();
}

}  // namespace

std::string GnuRcsFileActions::GetLockFileName() {
    return rcs::LockFileName(GetArchiveName(), RCSSetup::TheSetup().sysParam.rcsSuffix);
}

bool GnuRcsFileActions::TryCreateLockFile(ClaimHolder& holder) {
    const std::string name = GetLockFileName();
    // Every writer names the lock file after the archive. Where that is spelled as on disk, so is every lock file, and
    // no other spelling is looked for, which in a large folder would list it.
    std::optional<Claim> claim = files::ExistsAsSpelled(GetArchiveName())
                                     ? Claim::TakeAsSpelled(name, &holder)
                                     : Claim::Take(name, Claim::MakeEmpty, &holder);
    if (!claim) return false;
    lockFile_ = std::move(claim);
    files::SetReadOnly(name, true);
    return true;
}

bool GnuRcsFileActions::CreateLockFile() {
    for (ClaimHolder holder; !TryCreateLockFile(holder);) {
        // A lock file whose writer has ended, or one that has not changed for long, is taken over by the claim itself;
        // one that stays says whose it is, and when it will be taken over.
        const bool retry =
            files::LastError() == files::Error::AlreadyExists
                ? Ask(Text::ArchiveInUseBy, GetArchiveName(), Claim::Describe(holder, GetNameOfPath(GetLockFileName())))
                : Ask(Text::CannotCreateLockFile, GetArchiveName());
        if (!retry || RCSSetup::IsExternalUser()) return false;
    }
    return true;
}

void GnuRcsFileActions::ReleaseLockFile() {
    if (lockFile_) {
        lockFile_.reset();
    } else {
        rcs::RemoveIfLeft(GetLockFileName());
    }
}

GnuRcsFileActions::QuickLock GnuRcsFileActions::EditLocks(bool lock) {
    if (!UseLockFile() || owner_.GetHeadRevNum().empty()) return QuickLock::LeftToSetLock;
    if (!CreateLockFile()) return QuickLock::Refused;
    const bool edited = EditLocksUnderLockFile(lock);
    ReleaseLockFile();
    return edited ? QuickLock::Done : QuickLock::LeftToSetLock;
}

bool GnuRcsFileActions::EditLocksUnderLockFile(bool lock) {
    // What the owner knows may be old. What is read now holds until the lock file is released.
    ArchiveFacts facts;
    const std::optional<HeadInfo> head = GetHeadInfo(facts);
    if (!head || head->revision != owner_.GetHeadRevNum()) return false;
    if (!head->locker.empty() && head->locker != user_) return false;

    const std::string& archive = GetArchiveName();
    if (!files::SetReadOnly(archive, false)) return false;
    const bool lockedAlready = lock && head->locker == user_;
    const bool edited = lockedAlready || RewriteEntry(archive, Concat("\t", user_, ":", head->revision, "\n"), lock);
    if (edited) files::Touch(archive);
    files::SetReadOnly(archive, true);
    return edited;
}

}  // namespace orvane
