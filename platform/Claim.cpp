#include "platform/Claim.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/FileSeam.h"
#include "platform/Host.h"
#include "platform/Posix.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

constexpr int Closed = -1;
constexpr std::string_view RecordPrefix = ".orvane=";
constexpr std::string_view RecordHeading = "orvane claim 1";
/// More than a record ever holds.
constexpr std::size_t LargestRecord = 4096;

std::string RecordOf(const std::string& hostPath) {
    const std::size_t name = hostPath.rfind('/') + 1;
    return Concat(std::string_view(hostPath).substr(0, name), RecordPrefix, std::string_view(hostPath).substr(name));
}

/// What a record file says. `file` is empty until the name has been made: it tells that name from one that another
/// program made in its place. Until then, `making` is when its maker went to make it, in nanoseconds since 1970.
struct Record {
    std::string machine, boot, user, computer, start;
    long process = 0;
    std::time_t since = 0;
    std::string file;
    std::int64_t making = 0;
    /// The program that makes and removes the name for its maker; see `Claim::TakeForProgram`.
    std::string program;
};

constexpr std::int64_t NanosecondsInASecond = 1'000'000'000;

std::int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * NanosecondsInASecond + time.tv_nsec;
}

/// The kernel's own clock, which stamps the files, unlike `Now`, which tests set.
std::int64_t NanosecondsNow() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

/// The file's number is used again once it is deleted; the time of its making, where the file system keeps it, tells
/// the files that had it apart.
std::string FileIdOf(const std::string& hostPath, const struct stat& status) {
    std::string id = Concat(std::to_string(status.st_dev), ":", std::to_string(status.st_ino));
    struct statx made {};
    if (::statx(AT_FDCWD, hostPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &made) == 0 &&
        (made.stx_mask & STATX_BTIME) != 0) {
        id += Concat(":", std::to_string(made.stx_btime.tv_sec), ".", std::to_string(made.stx_btime.tv_nsec));
    }
    return id;
}

std::string FileIdOfStatx(const struct statx& made) {
    std::string id =
        Concat(std::to_string(makedev(made.stx_dev_major, made.stx_dev_minor)), ":", std::to_string(made.stx_ino));
    if ((made.stx_mask & STATX_BTIME) != 0) {
        id += Concat(":", std::to_string(made.stx_btime.tv_sec), ".", std::to_string(made.stx_btime.tv_nsec));
    }
    return id;
}

/// The same of a name just made, in one look; empty when it is not there.
std::optional<std::string> FileIdOfMade(const std::string& hostPath) {
    struct statx made {};
    if (::statx(AT_FDCWD, hostPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &made) != 0) {
        return std::nullopt;
    }
    return FileIdOfStatx(made);
}

/// This process's start time, as `posix::ProcessStart` reads it, read once: an add of many documents takes two claims
/// for each. A child that a fork made is another process, which reads its own.
std::string MyStart(long process) {
    static std::mutex mutex;
    static long readFor = 0;
    static std::string start;
    const std::lock_guard lock(mutex);
    if (readFor != process) {
        start = posix::ProcessStart(std::to_string(process)).value_or("");
        readFor = start.empty() ? 0 : process;
    }
    return start;
}

std::optional<std::string> FileIdOfDescriptor(int descriptor) {
    struct statx made {};
    if (::statx(descriptor, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &made) != 0) return std::nullopt;
    return FileIdOfStatx(made);
}

Record Mine() {
    const long process = ::getpid();
    return {.machine = host::MachineId(),
            .boot = host::BootSession(),
            .user = host::LogonName(),
            .computer = host::ComputerName(),
            .start = MyStart(process),
            .process = process,
            .since = Now()};
}

std::string Format(const Record& record) {
    return Concat(RecordHeading, "\nmachine ", record.machine, "\nboot ", record.boot, "\nprocess ",
                  std::to_string(record.process), " ", record.start, "\nuser ", record.user, "\ncomputer ",
                  record.computer, "\nsince ", std::to_string(record.since), "\nfile ", record.file, "\nmaking ",
                  std::to_string(record.making), "\n", record.program.empty() ? "" : "program ", record.program,
                  record.program.empty() ? "" : "\n");
}

std::optional<Record> Parse(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || lines.front() != RecordHeading) return std::nullopt;
    Record record;
    for (const std::string_view line : lines) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, blank);
        const std::string_view value = line.substr(blank + 1);
        if (key == "machine") record.machine = value;
        if (key == "boot") record.boot = value;
        if (key == "user") record.user = value;
        if (key == "computer") record.computer = value;
        if (key == "file") record.file = value;
        if (key == "program") record.program = value;
        if (key == "since") record.since = ParseNumber<std::time_t>(value).value_or(0);
        if (key == "making") record.making = ParseNumber<std::int64_t>(value).value_or(0);
        if (key == "process") {
            const std::vector<std::string_view> fields = Tokens(value, " ");
            record.process = fields.empty() ? 0 : ParseNumber<long>(fields[0]).value_or(0);
            if (fields.size() > 1) record.start = fields[1];
        }
    }
    if (record.process <= 0 || record.machine.empty()) return std::nullopt;
    return record;
}

std::optional<Record> ReadRecord(int descriptor) {
    std::string text(LargestRecord, '\0');
    const ssize_t count = TEMP_FAILURE_RETRY(::pread(descriptor, text.data(), text.size(), 0));
    if (count <= 0) return std::nullopt;
    text.resize(static_cast<std::size_t>(count));
    return Parse(text);
}

/// The record is the claim's own bookkeeping, which the seam is not asked about: a failure here leaves a name that
/// others can only age, as a stock program's.
void WriteRecord(int descriptor, const Record& record) {
    const std::string text = Format(record);
    // Written over and then cut to its length: a file emptied first is written out by the file system when it is
    // closed, and each claim would wait for the disk.
    const ssize_t written = ::pwrite(descriptor, text.data(), text.size(), 0);
    if (written == static_cast<ssize_t>(text.size())) ::ftruncate(descriptor, static_cast<off_t>(text.size()));
}

/// The record file opened and flocked. `busy` says that another process holds the flock.
struct OpenedRecord {
    int descriptor = Closed;
    bool locked = false;
};

std::optional<OpenedRecord> OpenRecord(const std::string& record, bool& busy) {
    // A record that its holder deleted while we waited for it is no longer the one that others lock: open it again.
    constexpr int Attempts = 8;
    busy = false;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // Others who share the folder must be able to lock it and write their own record in it.
        int descriptor = TEMP_FAILURE_RETRY(::open(record.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        if (descriptor == Closed) descriptor = TEMP_FAILURE_RETRY(::open(record.c_str(), O_RDONLY | O_CLOEXEC));
        if (descriptor == Closed) {
            posix::Fail(errno);
            return std::nullopt;
        }
        bool locked = true;
        if (TEMP_FAILURE_RETRY(::flock(descriptor, LOCK_EX | LOCK_NB)) != 0) {
            if (errno == EWOULDBLOCK) {
                ::close(descriptor);
                busy = true;
                return std::nullopt;
            }
            // A file system without flocks: the process number and its start time have to tell.
            locked = false;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(descriptor, &opened) == 0 && ::stat(record.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev) {
            return OpenedRecord{descriptor, locked};
        }
        ::close(descriptor);
    }
    busy = true;
    return std::nullopt;
}

/// A file's time comes from a clock that may lag the kernel's by a tick.
constexpr std::int64_t TickAtMost = NanosecondsInASecond / 20;

/// A program that the maker runs makes the name soon after the record, which cannot say which file that will be. A name
/// made before the record, or long after it, is another program's. What counts is when the file was made, where the
/// file system keeps that, since the program goes on writing it.
bool MadeByItsProgram(const Record& record, const std::string& hostPath, const struct stat& name) {
    constexpr std::int64_t StartsWithin = 10 * NanosecondsInASecond;
    struct statx made {};
    const bool kept = ::statx(AT_FDCWD, hostPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &made) == 0 &&
                      (made.stx_mask & STATX_BTIME) != 0;
    const std::int64_t madeAt =
        kept ? static_cast<std::int64_t>(made.stx_btime.tv_sec) * NanosecondsInASecond + made.stx_btime.tv_nsec
             : Nanoseconds(name.st_mtim);
    return record.making != 0 && madeAt >= record.making - TickAtMost && madeAt <= record.making + StartsWithin;
}

/// Whether the record is of the name as it is now. A maker killed after it made the name, and before it could write
/// down which file that is, leaves a record without one: the name is then its own where it was made at once. A stock
/// program that made it later, and may be writing it still, is not taken for it, unless the maker ran that program.
bool Describes(const Record& record, const std::string& hostPath, const struct stat& name) {
    if (!record.file.empty()) return record.file == FileIdOf(hostPath, name);
    if (!record.program.empty()) return MadeByItsProgram(record, hostPath, name);
    // A maker may wait for the processor a while.
    constexpr std::int64_t WaitAtMost = NanosecondsInASecond / 2;
    const std::int64_t made = Nanoseconds(name.st_mtim);
    return record.making != 0 && made >= record.making - TickAtMost && made <= record.making + WaitAtMost;
}

/// Judges the holder of an existing name from what its record says. `lockedByOther` is true when another process holds
/// the record's flock.
ClaimHolder Judge(const std::optional<Record>& record, const std::string& hostPath, const struct stat& name,
                  bool lockedByOther) {
    ClaimHolder holder{.since = name.st_mtime, .takenOverAt = name.st_mtime + ClaimsAgeAfterSeconds};
    if (!record || !Describes(*record, hostPath, name)) return holder;

    holder.user = record->user;
    holder.computer = record->computer;
    holder.process = record->process;
    holder.since = record->since;
    holder.takenOverAt = 0;
    holder.program = record->program;
    const bool here = record->machine == host::MachineId();
    const bool thisRun = here && record->boot == host::BootSession();
    if (lockedByOther || (thisRun && posix::ProcessStart(std::to_string(record->process)) == record->start)) {
        holder.kind = ClaimHolder::Kind::Running;
    } else if (here && !record->program.empty() && posix::InUseBelow(hostPath).contains(hostPath)) {
        // Both have ended, yet a process here writes the name: another program made it in their place.
        return ClaimHolder{.since = name.st_mtime, .takenOverAt = name.st_mtime + ClaimsAgeAfterSeconds};
    } else if (here) {
        holder.kind = ClaimHolder::Kind::Ended;
    } else {
        holder.kind = ClaimHolder::Kind::Elsewhere;
        holder.takenOverAt = record->since + ClaimsAgeAfterSeconds;
    }
    return holder;
}

std::string TimeOfDay(std::time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    std::array<char, 16> text{};
    return {text.data(), std::strftime(text.data(), text.size(), "%H:%M:%S", &local)};
}

std::string Duration(std::time_t seconds) {
    constexpr std::time_t Minute = 60;
    if (seconds == 1) return "1 second";
    if (seconds < 2 * Minute) return Concat(std::to_string(seconds), " seconds");
    return Concat(std::to_string(seconds / Minute), " minutes");
}

/// A time that lies ahead was set by a clock that is wrong, here or where the file was made.
bool LiesAhead(std::time_t time) {
    return time > Now();
}

std::string Ahead(std::time_t time) {
    return Concat(Duration(time - Now()), " ahead of this computer's clock");
}

/// ", for 3 minutes", as long as it is since `since`.
std::string For(std::time_t since) {
    return LiesAhead(since) ? Concat(", a time ", Ahead(since)) : Concat(", for ", Duration(Now() - since));
}

/// When a name without a holder that can be told is taken over.
std::string TakenOverAt(const ClaimHolder& holder) {
    return Concat(" is taken over at ", TimeOfDay(holder.takenOverAt),
                  LiesAhead(holder.since) ? ", five minutes after that time" : ", once it is five minutes old");
}

/// A self-recorded name opened for a look, with its flock taken where nobody else holds it.
struct OpenedName {
    int descriptor = Closed;
    bool lockedByOther = false;
    struct stat status {};
    ~OpenedName() {
        if (descriptor != Closed) ::close(descriptor);
    }
};

/// Opens the name that is at `hostPath` now; false where there is none, or it was replaced while it was opened.
bool OpenName(const std::string& hostPath, OpenedName& opened) {
    opened.descriptor = TEMP_FAILURE_RETRY(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (opened.descriptor == Closed) return false;
    opened.lockedByOther =
        TEMP_FAILURE_RETRY(::flock(opened.descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EWOULDBLOCK;
    struct stat named {};
    return ::fstat(opened.descriptor, &opened.status) == 0 && ::lstat(hostPath.c_str(), &named) == 0 &&
           named.st_ino == opened.status.st_ino && named.st_dev == opened.status.st_dev;
}

/// The files of ended claims that are kept aside while a `Claim::Reuse` lives, each still open and flocked.
struct Spares {
    struct Spare {
        std::string folder;  ///< Host paths.
        std::string path;
        int descriptor = Closed;
    };
    /// An add takes its claims one document after another, in one folder, so that a few serve.
    static constexpr std::size_t MostKept = 4;

    std::mutex mutex;
    int scopes = 0;
    /// The process that opened the scopes; a child that a fork made has none.
    pid_t owner = 0;
    std::size_t named = 0;
    std::vector<Spare> kept;

    bool Open() const { return scopes > 0 && owner == ::getpid(); }

    static void Drop(const Spare& spare) {
        ::unlink(spare.path.c_str());
        ::close(spare.descriptor);
    }
};

Spares& TheSpares() {
    // Never destroyed: a claim may end in the destructor of another static object.
    static Spares& spares = *new Spares;
    // The child's copy was the parent's, whose lock another thread may have held.
    static const bool forgetsInChildren = ::pthread_atfork(nullptr, nullptr, [] {
                                              new (&spares.mutex) std::mutex;
                                              spares.scopes = 0;
                                          }) == 0;
    static_cast<void>(forgetsInChildren);
    return spares;
}

/// A file kept aside in `folder`, taken out of the spares; empty where there is none.
std::optional<Spares::Spare> TakeSpare(const std::string& folder) {
    Spares& spares = TheSpares();
    const std::lock_guard lock(spares.mutex);
    if (!spares.Open()) return std::nullopt;
    const auto found = std::ranges::find(spares.kept, folder, &Spares::Spare::folder);
    if (found == spares.kept.end()) return std::nullopt;
    Spares::Spare spare = std::move(*found);
    spares.kept.erase(found);
    return spare;
}

/// Gives back a spare that a claim did not use, or deletes it where it is not to be kept.
void PutBack(Spares::Spare spare, bool keep) {
    Spares& spares = TheSpares();
    const std::lock_guard lock(spares.mutex);
    if (keep && spares.Open() && spares.kept.size() < Spares::MostKept) {
        spares.kept.push_back(std::move(spare));
    } else {
        Spares::Drop(spare);
    }
}

/// Keeps the claim's file at `path`, open as `descriptor`, aside for the next claim in its folder, renamed to a name
/// that carries this process. False where it is not kept, and the caller deletes it.
bool KeepAside(const std::string& path, int descriptor) {
    Spares& spares = TheSpares();
    const std::lock_guard lock(spares.mutex);
    if (!spares.Open()) return false;
    std::string folder = posix::ParentOf(path);
    // The claims of an add move on from folder to folder, and come back to none.
    std::erase_if(spares.kept, [&](const Spares::Spare& spare) {
        if (spare.folder == folder) return false;
        Spares::Drop(spare);
        return true;
    });
    if (spares.kept.size() >= Spares::MostKept) return false;
    std::string spare = Concat(folder, "/.orvane-spare", ProcessMark(), std::to_string(++spares.named));
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, spare.c_str(), RENAME_NOREPLACE) != 0) return false;
    spares.kept.push_back({std::move(folder), std::move(spare), descriptor});
    return true;
}

/// Renames a spare to `path`, where nothing may be: true where it now has that name.
bool Rename(const Spares::Spare& spare, const std::string& path) {
    return ::renameat2(AT_FDCWD, spare.path.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
}

bool IsSelfRecorded(const std::string& hostPath) {
    return std::string_view(hostPath).substr(hostPath.rfind('/') + 1).starts_with(Claim::SelfRecordedPrefix);
}

std::optional<ClaimHolder> HolderOfHostPath(const std::string& hostPath);

/// Who holds a self-recorded name; empty where it holds no record of its own.
std::optional<ClaimHolder> HolderOfSelfRecorded(const std::string& hostPath) {
    OpenedName seen;
    if (!OpenName(hostPath, seen)) return std::nullopt;
    const std::optional<Record> record = ReadRecord(seen.descriptor);
    if (!record) return std::nullopt;
    return Judge(record, hostPath, seen.status, seen.lockedByOther);
}

std::optional<ClaimHolder> HolderOfHostPath(const std::string& hostPath) {
    struct stat name {};
    if (::lstat(hostPath.c_str(), &name) != 0) return std::nullopt;
    const int descriptor = TEMP_FAILURE_RETRY(::open(RecordOf(hostPath).c_str(), O_RDONLY | O_CLOEXEC));
    if (descriptor == Closed) return Judge(std::nullopt, hostPath, name, false);
    // A look, not a claim: the flock is let go at once.
    const bool lockedByOther = TEMP_FAILURE_RETRY(::flock(descriptor, LOCK_SH | LOCK_NB)) != 0 && errno == EWOULDBLOCK;
    const std::optional<Record> record = ReadRecord(descriptor);
    ::close(descriptor);
    return Judge(record, hostPath, name, lockedByOther);
}

}  // namespace

bool ClaimHolder::IsLeft() const {
    switch (kind) {
    case Kind::Running: return false;
    case Kind::Ended: return true;
    case Kind::Elsewhere:
    case Kind::Foreign: return Now() > takenOverAt;
    }
    return false;
}

bool Claim::MakeEmpty(const std::string& hostPath) {
    if (!MayChange(FileChange::Create, hostPath)) return false;
    const int descriptor = TEMP_FAILURE_RETRY(::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (descriptor == Closed) return posix::Fail(errno);
    ::close(descriptor);
    return true;
}

std::optional<Claim> Claim::Take(std::string_view path, const Make& make, ClaimHolder* holder) {
    std::optional<std::string> hostPath = posix::Resolve(path);
    if (!hostPath) return std::nullopt;
    return TakeHostPath(std::move(*hostPath), make, holder);
}

std::optional<Claim> Claim::TakeAsSpelled(std::string_view path, ClaimHolder* holder) {
    std::optional<std::string> hostPath = posix::ResolveMadeUpName(path);
    if (!hostPath) return std::nullopt;
    return TakeHostPath(std::move(*hostPath), MakeEmpty, holder);
}

std::optional<Claim> Claim::TakeHostPath(std::string hostPath, const Make& make, ClaimHolder* holder) {
    // A killed claimant's name and record go when the next process reads its journal.
    NoteScratchIn(posix::ParentOf(hostPath));
    const std::string record = RecordOf(hostPath);
    const auto refuse = [&](const ClaimHolder& found) {
        if (holder != nullptr) *holder = found;
        posix::Fail(EEXIST);
        return std::nullopt;
    };
    // Another claimant holds the record's flock for no longer than it takes to look at the name and make it, and then
    // for as long as it holds the name: a short wait tells which.
    constexpr int Looks = 20;
    constexpr auto Pause = std::chrono::milliseconds(5);
    std::optional<OpenedRecord> opened;
    // A record of an ended claim of ours, kept aside, is as good as one just made, and its flock is held.
    bool reused = false;
    if (std::optional<Spares::Spare> spare = TakeSpare(posix::ParentOf(hostPath))) {
        reused = Rename(*spare, record);
        if (reused) {
            opened = OpenedRecord{spare->descriptor, true};
        } else {
            PutBack(std::move(*spare), errno == EEXIST);
        }
    }
    for (int look = 0; !opened; ++look) {
        bool busy = false;
        opened = OpenRecord(record, busy);
        if (opened) break;
        if (!busy) return std::nullopt;
        const std::optional<ClaimHolder> found = HolderOfHostPath(hostPath);
        if (found && (found->kind == ClaimHolder::Kind::Running || look + 1 == Looks)) return refuse(*found);
        if (look + 1 == Looks) return refuse(ClaimHolder{.kind = ClaimHolder::Kind::Running, .since = Now()});
        std::this_thread::sleep_for(Pause);
    }
    Claim claim(hostPath, record, opened->descriptor);
    // From here on the record's flock keeps every other claimant of ours out, until the claim goes.
    std::optional<Record> before = reused ? std::nullopt : ReadRecord(opened->descriptor);
    Record mine = Mine();
    constexpr int Rounds = 2;
    for (int round = 0;; ++round) {
        struct stat name {};
        if (::lstat(hostPath.c_str(), &name) == 0) {
            const ClaimHolder found = Judge(before, hostPath, name, false);
            claim.gone_ = true;
            if (!found.IsLeft()) {
                // A record that describes the name is its holder's, which others need to judge it.
                if (found.kind != ClaimHolder::Kind::Foreign) claim.record_.clear();
                return refuse(found);
            }
            if (!MayChange(FileChange::Delete, hostPath) || !posix::Check(::unlink(hostPath.c_str()))) {
                return std::nullopt;
            }
            claim.gone_ = false;
        }
        mine.making = NanosecondsNow();
        WriteRecord(opened->descriptor, mine);
        before = mine;
        if (make(hostPath)) break;
        // A stock program may have made the name since it was looked at. That name is not ours, however soon after
        // the record it was made.
        const bool madeByAnother = files::LastError() == files::Error::AlreadyExists;
        mine.making = 0;
        WriteRecord(opened->descriptor, mine);
        before = mine;
        if (!madeByAnother || round + 1 == Rounds) {
            claim.gone_ = true;
            return std::nullopt;
        }
    }
    if (std::optional<std::string> made = FileIdOfMade(hostPath)) mine.file = std::move(*made);
    WriteRecord(opened->descriptor, mine);
    // A record that does not name its file could describe another name made soon after, and is not kept.
    claim.own_ = opened->locked && !mine.file.empty();
    return claim;
}

std::optional<Claim> Claim::TakeSelfRecorded(std::string_view path, ClaimHolder* holder) {
    std::optional<std::string> hostPath = posix::Resolve(path);
    if (!hostPath) return std::nullopt;
    const std::string folder = posix::ParentOf(*hostPath);
    NoteScratchIn(folder);
    const auto refuse = [&](const ClaimHolder& found) {
        if (holder != nullptr) *holder = found;
        posix::Fail(EEXIST);
        return std::nullopt;
    };
    // A name taken over, or replaced while it was looked at, is made again; a third time it counts as another's.
    constexpr int Rounds = 3;
    for (int round = 0; round < Rounds; ++round) {
        if (!MayChange(FileChange::Create, *hostPath)) return std::nullopt;
        // The name of an ended claim of ours, kept aside: its flock is held, and it needs only its record.
        std::optional<Spares::Spare> spare = TakeSpare(folder);
        const int made = spare ? spare->descriptor
                               : TEMP_FAILURE_RETRY(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
        if (made == Closed) {
            // Refused by a file system without unnamed files, or a kernel that does not know them.
            if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
                return TakeHostPath(std::move(*hostPath), MakeEmpty, holder);
            }
            posix::Fail(errno);
            return std::nullopt;
        }
        Claim claim(*hostPath, {}, made);
        claim.gone_ = true;
        // Nobody else can reach it before it has its name, which it gets with its record written and its flock held.
        // Without flocks, the process number and its start time tell.
        const bool locked = spare || ::flock(made, LOCK_EX | LOCK_NB) == 0;
        Record mine = Mine();
        mine.file = FileIdOfDescriptor(made).value_or("");
        WriteRecord(made, mine);
        bool named = false;
        if (spare) {
            named = Rename(*spare, *hostPath);
            if (!named) {
                const int error = errno;
                claim.descriptor_ = Closed;
                PutBack(std::move(*spare), error == EEXIST);
                errno = error;
                // Where the name is free but the spare cannot take it, a file is made for it, as without a spare.
                if (error != EEXIST) {
                    --round;
                    continue;
                }
            }
        } else {
            const std::string descriptor = Concat("/proc/self/fd/", std::to_string(made));
            named = ::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, hostPath->c_str(), AT_SYMLINK_FOLLOW) == 0;
        }
        if (named) {
            claim.gone_ = false;
            claim.own_ = locked;
            return claim;
        }
        if (errno != EEXIST) {
            posix::Fail(errno);
            return std::nullopt;
        }

        OpenedName seen;
        if (!OpenName(*hostPath, seen)) {
            if (seen.descriptor == Closed && errno != ENOENT) {
                posix::Fail(errno);
                return std::nullopt;
            }
            continue;
        }
        const std::optional<Record> record = ReadRecord(seen.descriptor);
        if (!record) {
            // Made by a build that keeps the record beside the name, or being made by one: that record judges it.
            const std::optional<ClaimHolder> found = HolderOfHostPath(*hostPath);
            if (!found) continue;
            if (!found->IsLeft() || !RemoveIfLeftHostPath(*hostPath)) return refuse(*found);
            continue;
        }
        const ClaimHolder found = Judge(record, *hostPath, seen.status, seen.lockedByOther);
        if (!found.IsLeft()) return refuse(found);
        // Under its flock no claimant of ours can take it over too.
        if (!MayChange(FileChange::Delete, *hostPath) || (::unlink(hostPath->c_str()) != 0 && errno != ENOENT)) {
            posix::Fail(errno);
            return std::nullopt;
        }
    }
    return refuse(ClaimHolder{.kind = ClaimHolder::Kind::Running, .since = Now()});
}

std::optional<Claim> Claim::TakeForProgram(std::string_view path, std::string_view program) {
    std::optional<std::string> hostPath = posix::ResolveMadeUpName(path);
    if (!hostPath) return std::nullopt;
    // What both leave, when they are killed, goes when the next process reads the journal.
    NoteScratchIn(posix::ParentOf(*hostPath));
    const std::string record = RecordOf(*hostPath);
    bool busy = false;
    const std::optional<OpenedRecord> opened = OpenRecord(record, busy);
    if (!opened) {
        if (busy) posix::Fail(EEXIST);
        return std::nullopt;
    }
    Claim claim(*hostPath, record, opened->descriptor);
    // The name is the program's to make and to remove.
    claim.gone_ = true;
    struct stat name {};
    if (::lstat(hostPath->c_str(), &name) == 0) {
        const ClaimHolder found = Judge(ReadRecord(opened->descriptor), *hostPath, name, false);
        if (!found.IsLeft()) {
            if (found.kind != ClaimHolder::Kind::Foreign) claim.record_.clear();
            posix::Fail(EEXIST);
            return std::nullopt;
        }
        if (!MayChange(FileChange::Delete, *hostPath) || !posix::Check(::unlink(hostPath->c_str()))) {
            return std::nullopt;
        }
    }
    // Without flocks the program's end cannot be told from here.
    if (!opened->locked) return std::nullopt;
    Record mine = Mine();
    mine.program = program;
    mine.making = NanosecondsNow();
    WriteRecord(opened->descriptor, mine);
    return claim;
}

void Claim::RemoveSelfRecordedIfEnded(const std::string& hostPath) {
    OpenedName seen;
    if (!OpenName(hostPath, seen) || seen.lockedByOther) return;
    const std::optional<Record> record = ReadRecord(seen.descriptor);
    if (!record || Judge(record, hostPath, seen.status, false).kind != ClaimHolder::Kind::Ended) return;
    if (MayChange(FileChange::Delete, hostPath)) ::unlink(hostPath.c_str());
}

std::optional<ClaimHolder> Claim::HolderOf(std::string_view path) {
    const std::optional<std::string> hostPath = posix::Resolve(path);
    if (!hostPath) return std::nullopt;
    if (IsSelfRecorded(*hostPath)) {
        if (std::optional<ClaimHolder> found = HolderOfSelfRecorded(*hostPath)) return found;
    }
    return HolderOfHostPath(*hostPath);
}

bool Claim::RemoveIfLeft(std::string_view path) {
    const std::optional<std::string> hostPath = posix::Resolve(path);
    return hostPath && RemoveIfLeftHostPath(*hostPath);
}

bool Claim::RemoveIfLeftHostPath(const std::string& hostPath) {
    const std::string record = RecordOf(hostPath);
    bool busy = false;
    const std::optional<OpenedRecord> opened = OpenRecord(record, busy);
    if (!opened) return false;
    // Under the record's flock no claimant of ours can make the name anew meanwhile.
    Claim claim(hostPath, record, opened->descriptor);
    struct stat name {};
    claim.gone_ = true;
    if (::lstat(hostPath.c_str(), &name) != 0) return false;
    const ClaimHolder found = Judge(ReadRecord(opened->descriptor), hostPath, name, false);
    if (!found.IsLeft()) {
        if (found.kind != ClaimHolder::Kind::Foreign) claim.record_.clear();
        return false;
    }
    return MayChange(FileChange::Delete, hostPath) && posix::Check(::unlink(hostPath.c_str()));
}

void Claim::RemoveIfEnded(const std::string& hostPath) {
    const std::string record = RecordOf(hostPath);
    bool busy = false;
    const std::optional<OpenedRecord> opened = OpenRecord(record, busy);
    if (!opened) return;
    Claim claim(hostPath, record, opened->descriptor);
    claim.gone_ = true;
    struct stat name {};
    if (::lstat(hostPath.c_str(), &name) != 0) return;
    const ClaimHolder found = Judge(ReadRecord(opened->descriptor), hostPath, name, false);
    if (found.kind != ClaimHolder::Kind::Ended) {
        if (found.kind != ClaimHolder::Kind::Foreign) claim.record_.clear();
        return;
    }
    claim.gone_ = false;
}

std::string Claim::Describe(const ClaimHolder& holder, std::string_view name) {
    const std::string through = holder.program.empty() ? "" : Concat(", and the ", holder.program, " that it runs");
    const std::string by = Concat(" by ", holder.user, " (process ", std::to_string(holder.process), " on ",
                                  holder.computer, through, ") since ", TimeOfDay(holder.since), For(holder.since));
    switch (holder.kind) {
    case ClaimHolder::Kind::Running:
        return Concat(by, holder.program.empty() ? "; it is free as soon as that process ends"
                                                 : "; it is free as soon as both have ended");
    case ClaimHolder::Kind::Ended:
        return Concat(": its lock file ", name, " was left by ", holder.user, " (process ",
                      std::to_string(holder.process), " on ", holder.computer,
                      holder.program.empty() ? "), which has ended"
                                             : Concat(", and the ", holder.program, " that it ran), which have ended"),
                      "; the next command takes it over");
    case ClaimHolder::Kind::Elsewhere:
        return Concat(by, "; another machine's process cannot be seen from here, so its lock file ", name,
                      TakenOverAt(holder));
    case ClaimHolder::Kind::Foreign: break;
    }
    const std::string when = LiesAhead(holder.since) ? Ahead(holder.since) : Duration(Now() - holder.since) + " ago";
    return Concat(": its lock file ", name, " was made by another program at ", TimeOfDay(holder.since), ", ", when,
                  ", and", TakenOverAt(holder));
}

Claim::Claim(Claim&& other) noexcept
    : hostPath_(std::exchange(other.hostPath_, {})),
      record_(std::exchange(other.record_, {})),
      descriptor_(std::exchange(other.descriptor_, Closed)),
      gone_(std::exchange(other.gone_, true)),
      own_(std::exchange(other.own_, false)) {}

Claim& Claim::operator=(Claim&& other) noexcept {
    if (this != &other) {
        Release();
        hostPath_ = std::exchange(other.hostPath_, {});
        record_ = std::exchange(other.record_, {});
        descriptor_ = std::exchange(other.descriptor_, Closed);
        gone_ = std::exchange(other.gone_, true);
        own_ = std::exchange(other.own_, false);
    }
    return *this;
}

Claim::~Claim() {
    Release();
}

void Claim::Release() {
    if (descriptor_ == Closed) return;
    // A self-recorded name is its own file, which may be kept aside as a whole.
    const bool ownName = own_ && record_.empty();
    if (!gone_ && MayChange(FileChange::Delete, hostPath_)) {
        if (ownName && KeepAside(hostPath_, descriptor_)) {
            descriptor_ = Closed;
            return;
        }
        ::unlink(hostPath_.c_str());
    }
    // Deleted, or renamed aside, while it is still locked, so that whoever waits for it opens it anew.
    if (!record_.empty()) {
        if (own_ && KeepAside(record_, descriptor_)) {
            descriptor_ = Closed;
            return;
        }
        ::unlink(record_.c_str());
    }
    ::close(std::exchange(descriptor_, Closed));
}

Claim::Reuse::Reuse() {
    Spares& spares = TheSpares();
    const std::lock_guard lock(spares.mutex);
    if (spares.owner != ::getpid()) {
        // A child's copies of its parent's spares are not its own: they stay open until it ends or runs a program.
        spares.owner = ::getpid();
        spares.scopes = 0;
        spares.kept.clear();
    }
    ++spares.scopes;
}

Claim::Reuse::~Reuse() {
    Spares& spares = TheSpares();
    const std::lock_guard lock(spares.mutex);
    if (!spares.Open() || --spares.scopes > 0) return;
    for (const Spares::Spare& spare : spares.kept) Spares::Drop(spare);
    spares.kept.clear();
}

}  // namespace orvane
