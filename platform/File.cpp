#include "platform/File.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/Access.h"
#include "platform/FileSeam.h"
#include "platform/HostPath.h"
#include "platform/Posix.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {

using posix::Check;
using posix::Fail;

namespace {

constexpr int Closed = -1;

int OpenFlags(File::Mode mode) {
    switch (mode) {
    case File::Mode::Read: return O_RDONLY;
    case File::Mode::Update: return O_RDWR;
    case File::Mode::Create: return O_RDWR | O_CREAT | O_TRUNC;
    case File::Mode::CreateNew: return O_RDWR | O_CREAT | O_EXCL;
    case File::Mode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

/// The kernel lets root write to a read-only file and anyone open a folder; Windows allows neither.
bool MayOpen(const std::string& hostPath, File::Mode mode) {
    struct stat status {};
    if (mode != File::Mode::CreateNew && ::stat(hostPath.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return Fail(EISDIR);
        if (S_ISFIFO(status.st_mode)) return Fail(EINVAL);  // Opening it would wait for the other end.
        if (mode != File::Mode::Read && posix::IsReadOnly(status.st_mode)) return Fail(EACCES);
    }
    return mode == File::Mode::Read || MayChange(FileChange::Create, hostPath);
}

/// A file system without owners or modes still takes the content, so no failure counts.
void GiveAccess(const File& file, const struct stat& model) {
    constexpr auto sameOwner = static_cast<uid_t>(-1);
    for (const uid_t owner : {model.st_uid, sameOwner}) {
        if (::fchown(file.Descriptor(), owner, model.st_gid) == 0) break;
    }
    ::fchmod(file.Descriptor(), model.st_mode & (S_ISDIR(model.st_mode) ? DEFFILEMODE : ACCESSPERMS));
}

/// Content without a name holds a descriptor until its commit; only a small share of what the process may open is
/// held so, and the rest is named at once.
std::atomic<std::size_t> unnamedOpen = 0;

std::size_t MostUnnamed() {
    static const std::size_t most = [] {
        constexpr std::size_t Most = 1024;
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::size_t{0};
        return limit.rlim_cur == RLIM_INFINITY ? Most : std::min<std::size_t>(limit.rlim_cur / 4, Most);
    }();
    return most;
}

/// The name under which the kernel shows an open file, through which content without a name gets one.
std::string DescriptorPath(const File& file) {
    return Concat("/proc/self/fd/", std::to_string(file.Descriptor()));
}

bool CanNameDescriptors() {
    static const bool can = ::access("/proc/self/fd", F_OK) == 0;
    return can;
}

bool LinkAs(const File& file, const std::string& name) {
    return Check(::linkat(AT_FDCWD, DescriptorPath(file).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW));
}

/// Renames `from` to `to`, which must not exist. A file system that takes no flags for a rename, as network ones and
/// many in user space do not, is given a second name instead, which fails as well where `to` exists; the first name
/// then goes.
bool RenameAsNew(const std::string& from, const std::string& to) {
    const bool flagged = Installed<FileSeam>().RenamesWithoutReplacing(to);
    if (flagged && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (flagged && errno != EINVAL) return Fail(errno);
    if (!Check(::link(from.c_str(), to.c_str()))) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

void ShareLike(const File& file, std::string_view model) {
    if (struct stat status{}; posix::Stat(model, status)) GiveAccess(file, status);
}

void TakeModeOf(const File& file, std::string_view model) {
    if (struct stat status{}; posix::Stat(model, status)) ::fchmod(file.Descriptor(), status.st_mode & ACCESSPERMS);
}

std::optional<File> File::Open(std::string_view path, Mode mode) {
    auto hostPath = posix::Resolve(path);
    if (!hostPath) return std::nullopt;
    return OpenHostPath(std::move(*hostPath), mode);
}

std::optional<File> File::OpenHostPath(std::string hostPath, Mode mode, unsigned permissions) {
    if (!MayOpen(hostPath, mode)) return std::nullopt;
    const int descriptor = TEMP_FAILURE_RETRY(::open(hostPath.c_str(), OpenFlags(mode) | O_CLOEXEC, permissions));
    if (!Check(descriptor)) return std::nullopt;
    return File(descriptor, std::move(hostPath));
}

File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, Closed)), hostPath_(std::move(other.hostPath_)) {}

File& File::operator=(File&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    std::swap(hostPath_, other.hostPath_);
    return *this;
}

File::~File() {
    Close();
}

std::optional<std::size_t> File::Read(std::span<char> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::read(descriptor_, buffer.data() + filled, buffer.size() - filled));
        if (!Check(count)) return std::nullopt;
        if (count == 0) break;
        filled += count;
    }
    return filled;
}

std::optional<std::string> File::ReadRest() {
    // One byte more than the size shows the end without another round. The size may be 0, or grow meanwhile.
    std::string bytes(Size() + 1, '\0');
    for (std::size_t filled = 0;; bytes.resize(2 * filled + 1024)) {
        const auto count = Read(std::span(bytes).subspan(filled));
        if (!count) return std::nullopt;
        filled += *count;
        if (filled < bytes.size()) {
            bytes.resize(filled);
            return bytes;
        }
    }
}

bool File::Write(std::string_view bytes) {
    if (!MayChange(FileChange::Write, hostPath_)) return false;
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::write(descriptor_, bytes.data(), bytes.size()));
        if (!Check(count)) return false;
        bytes.remove_prefix(count);
    }
    return true;
}

bool File::WriteFrom(File& source) {
    const auto chunk = std::make_unique_for_overwrite<char[]>(ChunkSize);
    for (;;) {
        const auto count = source.Read({chunk.get(), ChunkSize});
        if (!count || !Write({chunk.get(), *count})) return false;
        if (*count < ChunkSize) return true;
    }
}

bool File::Seek(std::uint64_t position) {
    return Check(::lseek(descriptor_, static_cast<off_t>(position), SEEK_SET));
}

bool File::Truncate(std::uint64_t size) {
    return MayChange(FileChange::Write, hostPath_) && Check(::ftruncate(descriptor_, static_cast<off_t>(size)));
}

std::uint64_t File::Size() const {
    struct stat status {};
    return ::fstat(descriptor_, &status) == 0 ? status.st_size : 0;
}

bool File::Sync() {
    return MayChange(FileChange::Sync, hostPath_) && (posix::IsTemporary(hostPath_) || Check(::fsync(descriptor_)));
}

namespace {

constexpr int Running = 0;
constexpr int Synced = -1;

}  // namespace

Syncs::Syncs(std::vector<File*> files) : files_(std::move(files)), outcomes_(files_.size(), Running) {
    for (std::size_t at = 0; at < files_.size(); ++at) {
        if (!MayChange(FileChange::Sync, files_[at]->hostPath_)) {
            outcomes_[at] = errno;
        } else if (posix::IsTemporary(files_[at]->hostPath_)) {
            outcomes_[at] = Synced;
        }
    }
    Start();
}

Syncs::Syncs(std::vector<Maker> makers)
    : makers_(std::move(makers)), files_(makers_.size(), nullptr), outcomes_(makers_.size(), Running) {
    Start();
}

void Syncs::Start() {
    constexpr std::size_t AtOnce = 16;
    // Each sync waits for the disk to flush its cache; many at once share a flush.
    try {
        for (std::size_t count = 0; files_.size() > 1 && count < std::min(AtOnce, files_.size()); ++count) {
            helpers_.emplace_back([this] { Work(); });
        }
    } catch (const std::system_error&) {
        // Fewer helpers, or none: then each file is made and synced when it is waited for.
    }
}

Syncs::~Syncs() {
    {
        const std::lock_guard lock(mutex_);
        next_ = files_.size();
    }
    helpers_.clear();
}

int Syncs::Finish(std::size_t at) {
    File* file = files_[at];
    if (!file) {
        errno = 0;
        file = files_[at] = makers_[at]();
        if (!file) return errno != 0 ? errno : EIO;
        if (!MayChange(FileChange::Sync, file->hostPath_)) return errno;
        if (posix::IsTemporary(file->hostPath_)) return Synced;
    }
    return ::fsync(file->descriptor_) == 0 ? Synced : errno;
}

void Syncs::Work() {
    for (;;) {
        std::size_t at = 0;
        {
            const std::lock_guard lock(mutex_);
            while (next_ < files_.size() && outcomes_[next_] != Running) ++next_;
            if (next_ == files_.size()) return;
            at = next_++;
        }
        const int outcome = Finish(at);
        {
            const std::lock_guard lock(mutex_);
            outcomes_[at] = outcome;
        }
        done_.notify_all();
    }
}

bool Syncs::Wait(std::size_t at) {
    std::unique_lock lock(mutex_);
    if (outcomes_[at] == Running && helpers_.empty()) {
        // No helper would take it.
        lock.unlock();
        const int outcome = Finish(at);
        lock.lock();
        outcomes_[at] = outcome;
    }
    done_.wait(lock, [&] { return outcomes_[at] != Running; });
    return outcomes_[at] == Synced || Fail(outcomes_[at]);
}

void File::StartWriting() {
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool File::Close() {
    return descriptor_ == Closed || Check(::close(std::exchange(descriptor_, Closed)));
}

bool File::Lock(bool wait) {
    return Check(TEMP_FAILURE_RETRY(::flock(descriptor_, LOCK_EX | (wait ? 0 : LOCK_NB))));
}

std::optional<StagedFile> StagedFile::For(std::string_view target) {
    auto hostPath = posix::Resolve(target);
    if (!hostPath) return std::nullopt;
    return ForHostPath(std::move(*hostPath));
}

std::optional<StagedFile> StagedFile::ForHostPath(std::string target, unsigned permissions) {
    return Beside(std::move(target), {}, permissions);
}

std::optional<StagedFile> StagedFile::At(std::string_view target, std::string_view staged, ClaimHolder* holder) {
    auto hostTarget = posix::Resolve(target);
    // Every writer names the staged file after the target. Where that is spelled as on disk, so is every staged name,
    // and no other spelling is looked for, which in a large folder would list it.
    auto hostStaged = files::ExistsAsSpelled(target) ? posix::ResolveMadeUpName(staged) : posix::Resolve(staged);
    if (!hostTarget || !hostStaged) return std::nullopt;
    std::optional<StagedFile> made;
    const auto make = [&](const std::string& path) {
        made.reset();
        if (std::optional<StagedFile> staged = Beside(*hostTarget, path, DEFFILEMODE)) made.emplace(std::move(*staged));
        return made.has_value();
    };
    std::optional<Claim> claim = Claim::TakeHostPath(std::move(*hostStaged), make, holder);
    if (!claim) return std::nullopt;
    made->claim_ = std::move(claim);
    return made;
}

std::optional<StagedFile> StagedFile::InFolder(std::string_view target, std::string_view folder) {
    auto place = PlaceInFolder(target, folder);
    return place ? InFolder(std::move(*place)) : std::nullopt;
}

std::optional<StagedFile::Place> StagedFile::PlaceInFolder(std::string_view target, std::string_view folder) {
    auto hostTarget = posix::Resolve(target);
    auto hostFolder = posix::Resolve(folder);
    if (!hostTarget || !hostFolder) return std::nullopt;
    return Place{std::move(*hostTarget), std::move(*hostFolder)};
}

std::optional<StagedFile> StagedFile::InFolder(Place place) {
    bool named = false;
    if (auto unnamed = Unnamed(place.target, place.folder, named); unnamed || !named) return unnamed;
    return Beside(std::move(place.target), {}, DEFFILEMODE, place.folder);
}

std::optional<StagedFile> StagedFile::Unnamed(const std::string& target, const std::string& folder, bool& named) {
    // An existing target lends the content its owner and mode, as `Beside` has it; and a link leads elsewhere.
    struct stat existing {};
    named = ::lstat(target.c_str(), &existing) == 0 || errno != ENOENT || !CanNameDescriptors() ||
            !Installed<FileSeam>().TakesUnnamedFiles(folder);
    if (named) return std::nullopt;
    if (unnamedOpen.fetch_add(1) >= MostUnnamed()) {
        unnamedOpen.fetch_sub(1);
        named = true;
        return std::nullopt;
    }
    const int descriptor = MayChange(FileChange::Create, folder)
                               ? TEMP_FAILURE_RETRY(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, DEFFILEMODE))
                               : Closed;
    if (descriptor == Closed) {
        const int error = errno;
        unnamedOpen.fetch_sub(1);
        // Refused by a file system without unnamed files, or a kernel that does not know them.
        named = error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
        Fail(error);
        return std::nullopt;
    }
    StagedFile staged(File(descriptor, target), {}, target);
    staged.unnamedIn_ = folder;
    staged.holdsUnnamed_ = true;
    return staged;
}

std::optional<StagedFile> StagedFile::Beside(std::string target, std::string staged, unsigned permissions,
                                             std::string_view folder) {
    struct stat existing {};
    bool replaces = ::lstat(target.c_str(), &existing) == 0;
    // A link stays a link: the new content goes where it leads.
    if (replaces && S_ISLNK(existing.st_mode)) {
        std::error_code error;
        if (const auto resolved = std::filesystem::canonical(target, error); !error) target = resolved;
        replaces = ::stat(target.c_str(), &existing) == 0;
    }
    if (replaces && posix::IsSpecial(existing.st_mode)) {
        Fail(EINVAL);
        return std::nullopt;
    }
    if (replaces) permissions = existing.st_mode & ACCESSPERMS;

    // What a killed process was writing is its scratch, which the next process removes from the folders that its
    // journal names. The temporary folder has a sweep of its own, which spares what tools still use.
    if (staged.empty()) {
        const std::string in = folder.empty() ? posix::ParentOf(target) : std::string(folder);
        NoteScratchIn(in);
        staged = Concat(in, "/.orvane", ProcessMark(), posix::RandomName());
    }
    auto file = File::OpenHostPath(staged, File::Mode::CreateNew, permissions);
    if (!file) return std::nullopt;
    // Creation applied this user's umask and group, either of which could shut the others out of a shared file.
    if (replaces) GiveAccess(*file, existing);
    return StagedFile(std::move(*file), std::move(staged), std::move(target));
}

StagedFile::StagedFile(File file, std::string staged, std::string target)
    : file_(std::move(file)), staged_(std::move(staged)), target_(std::move(target)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : file_(std::move(other.file_)),
      staged_(std::exchange(other.staged_, {})),
      target_(std::move(other.target_)),
      holder_(std::exchange(other.holder_, {})),
      unnamedIn_(std::exchange(other.unnamedIn_, {})),
      holdsUnnamed_(std::exchange(other.holdsUnnamed_, false)),
      claim_(std::exchange(other.claim_, std::nullopt)) {}

StagedFile::~StagedFile() {
    // Content that never got a name goes with its descriptor.
    Close();
    // A claimed name goes with its claim, which deletes it while it still holds it.
    if (claim_) {
        if (claim_->HostPath() == holder_) holder_.clear();
        if (claim_->HostPath() == staged_) staged_.clear();
        claim_.reset();
    }
    if (!holder_.empty()) ::unlink(holder_.c_str());
    if (!staged_.empty()) ::unlink(staged_.c_str());
}

bool StagedFile::Close() {
    const bool closed = file_.Close();
    if (std::exchange(holdsUnnamed_, false)) unnamedOpen.fetch_sub(1);
    return closed;
}

bool StagedFile::EndWriting() {
    return !unnamedIn_.empty() || Close();
}

bool StagedFile::Name() {
    if (unnamedIn_.empty()) return true;
    NoteScratchIn(unnamedIn_);
    std::string staged = Concat(unnamedIn_, "/.orvane", ProcessMark(), posix::RandomName());
    if (!MayChange(FileChange::Create, staged) || !LinkAs(file_, staged)) return false;
    staged_ = std::move(staged);
    unnamedIn_.clear();
    return true;
}

std::time_t StagedFile::WrittenAt() const {
    struct stat status {};
    return ::fstat(file_.Descriptor(), &status) == 0 ? status.st_mtime : 0;
}

void StagedFile::Settle(std::optional<bool> readOnly, std::optional<std::time_t> modified) {
    // A file system without modes or times still takes the content.
    struct stat status {};
    if (readOnly && ::fstat(file_.Descriptor(), &status) == 0) {
        ::fchmod(file_.Descriptor(), posix::WithReadOnly(status.st_mode, *readOnly));
    }
    if (modified) {
        const std::array<timespec, 2> times{{{0, UTIME_OMIT}, {*modified, 0}}};
        ::futimens(file_.Descriptor(), times.data());
    }
}

bool StagedFile::Commit(std::optional<bool> readOnly, std::optional<std::time_t> modified,
                        files::Durability durability) {
    Settle(readOnly, modified);
    return (durability == files::Durability::Remakeable || file_.Sync()) && CommitWithoutSync();
}

bool StagedFile::HoldAs(std::string_view holder) {
    if (!holder_.empty()) return Fail(EEXIST);
    auto hostHolder = posix::Resolve(holder);
    if (!hostHolder) return false;
    // Content without a name takes the holder as its first: a scratch name would only be made and deleted again.
    const auto make = [&](const std::string& path) {
        if (!MayChange(FileChange::Create, path)) return false;
        return unnamedIn_.empty() ? Check(::link(staged_.c_str(), path.c_str())) : LinkAs(file_, path);
    };
    std::optional<Claim> claim = Claim::TakeHostPath(*hostHolder, make);
    if (!claim) return false;
    unnamedIn_.clear();
    holder_ = std::move(*hostHolder);
    claim_ = std::move(claim);
    return true;
}

void StagedFile::Unclaim() {
    if (!claim_) return;
    claim_->Gone();
    claim_.reset();
}

bool StagedFile::CommitHeld() {
    if (holder_.empty() || !Close()) return false;
    if (!MayChange(FileChange::Rename, target_) || !Check(::rename(holder_.c_str(), target_.c_str()))) return false;
    holder_.clear();
    Unclaim();
    // The content has its name; a scratch name that stays behind is only a name too many.
    if (!staged_.empty() && MayChange(FileChange::Delete, staged_)) ::unlink(staged_.c_str());
    staged_.clear();
    return true;
}

bool StagedFile::CommitAsNew() {
    if (!unnamedIn_.empty()) {
        // The first name of content without one fails where the target exists, as a rename that replaces nothing does.
        if (!MayChange(FileChange::Rename, target_) || !LinkAs(file_, target_)) return false;
        unnamedIn_.clear();
        if (Close()) return true;
        // A write that failed late leaves no work file behind.
        const int error = errno;
        ::unlink(target_.c_str());
        return Fail(error);
    }
    if (!Close() || !MayChange(FileChange::Rename, target_) || !RenameAsNew(staged_, target_)) return false;
    staged_.clear();
    Unclaim();
    return true;
}

bool StagedFile::CommitWithoutSync() {
    if (!Name() || !Close()) return false;
    if (!MayChange(FileChange::Rename, target_) || !Check(::rename(staged_.c_str(), target_.c_str()))) return false;
    staged_.clear();
    Unclaim();
    return true;
}

}  // namespace orvane
