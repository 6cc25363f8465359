/*
 * Examines, reads, writes, copies, moves and deletes files by path. Public functions turn the
 * caller's path into a host path, and the helpers for copying, renaming and deleting mostly work
 * on host paths alone. New content goes either straight into the target or into a staged file that
 * takes the target's name on commit. A failure comes back as false or an empty optional with its
 * reason in `errno`, so a clean-up that could disturb `errno` saves it first and restores it
 * through `Fail`. Deletions, renames and attribute changes ask `MayChange` before the system call,
 * except for the clean-up after a failure.
 */
#include "platform/Files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "platform/Checksum.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/FileSeam.h"
#include "platform/Posix.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane::files {

using posix::Check;
using posix::Fail;
using posix::Resolve;

namespace {

// Closing counts towards the result, because a file system may report a failed write only then.
// Nothing is taken back on failure: the file keeps whatever reached it.
bool WriteInMode(std::string_view path, File::Mode mode, std::string_view content) {
    auto file = File::Open(path, mode);
    return file && file->Write(content) && file->Close();
}

// A failed `stat` counts as nothing in the way, and the operation that follows reports the real
// trouble, such as a missing folder. `stat` follows links, so a link is judged by what it leads
// to.
bool MayOverwrite(const std::string& target, Existing existing) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) return true;
    // This comes before the look at the kind, so a folder in the way gives `EEXIST` under `Keep`
    // and `EISDIR` under the other two.
    if (existing == Existing::Keep) return Fail(EEXIST);
    if (S_ISDIR(status.st_mode)) return Fail(EISDIR);
    if (posix::IsSpecial(status.st_mode)) return Fail(EINVAL);
    // `Fail` is reached only when both earlier terms are false: a read-only target under plain
    // `Replace`.
    return existing == Existing::ReplaceReadOnly || !posix::IsReadOnly(status.st_mode) || Fail(EACCES);
}

// Mode and time are read from the open descriptor, so they belong to the very file whose bytes are
// copied, even if its name passes to another file meanwhile. For a source of mode 0750 the mode
// asked for is 0666 | 0750 = 0776, which carries over the execute bits. The target is untouched
// until `Commit`, which also gets the read-only attribute and the time.
bool CopyOnHost(const std::string& from, const std::string& to) {
    auto source = File::OpenHostPath(from, File::Mode::Read);
    struct stat status {};
    if (!source || !Check(::fstat(source->Descriptor(), &status))) return false;
    // A new copy is as open to others as any new file in its folder, whoever could read the source.
    auto staged = StagedFile::ForHostPath(to, DEFFILEMODE | (status.st_mode & ACCESSPERMS));
    return staged && staged->Content().WriteFrom(*source) &&
           staged->Commit(posix::IsReadOnly(status.st_mode), status.st_mtime);
}

bool Unlink(const std::string& hostPath) {
    return MayChange(FileChange::Delete, hostPath) && Check(::unlink(hostPath.c_str()));
}

// Without `replace`, the kernel checks and renames in one step, so a file that appears at `to` at
// the last moment is not lost. Only `EINVAL` leads on to the plain rename, which does replace;
// other errors, `EXDEV` among them, go back to the caller, and `Move` depends on finding that one
// in `errno`.
bool Rename(const std::string& from, const std::string& to, bool replace) {
    if (!MayChange(FileChange::Rename, to)) return false;
    if (!replace) {
        if (Check(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE))) return true;
        // Network file systems lack the flag; there the caller's look at the target has to do.
        if (errno != EINVAL) return false;
    }
    return Check(::rename(from.c_str(), to.c_str()));
}

bool SyncOnHost(const std::string& hostPath) {
    auto file = File::OpenHostPath(hostPath, File::Mode::Read);
    return file && file->Sync();
}

// Deleting the source needs write permission on its folder, so that is asked first. Otherwise a
// large file would be copied, and perhaps an old target replaced, before the move turned out to be
// impossible.
bool MoveAcrossVolumes(const std::string& from, const std::string& to, bool replaces) {
    if (!Check(::access(posix::ParentOf(from).c_str(), W_OK)) || !CopyOnHost(from, to)) return false;
    // Once the old target is gone the move has happened, even if its source lingers.
    if (Unlink(from) || replaces) return true;
    // Here the target is a new file made by this call, so removing it puts both names back as they
    // were. The `unlink` may change `errno`, hence the saved value.
    const int error = errno;
    ::unlink(to.c_str());
    return Fail(error);
}

// Serves a move whose two paths resolve to the same host path. If `Readme` is on disk and the new
// path ends in `README`, only the last part of the new path is used, beside the file's present
// folder.
bool ChangeSpelling(const std::string& hostPath, std::string_view newPath) {
    const std::string respelled = Concat(posix::ParentOf(hostPath), "/", Tokens(newPath, "\\/").back());
    return Rename(hostPath, respelled, true);
}

}  // namespace

std::optional<Info> Examine(std::string_view path) {
    struct stat status {};
    if (!posix::Stat(path, status)) return std::nullopt;
    return posix::ToInfo(status);
}

bool Exists(std::string_view path) {
    return Examine(path).has_value();
}

bool ExistsAsSpelled(std::string_view path) {
    const auto hostPath = posix::ResolveMadeUpName(path);
    struct stat status {};
    return hostPath && ::stat(hostPath->c_str(), &status) == 0;
}

std::optional<std::vector<std::string>> NamesAlike(std::string_view path) {
    // Without a separator `find_last_of` gives `npos`, and adding 1 wraps to 0, so the whole path
    // is the name. For `C:\dir\Name` the result is 7, which leaves `C:\dir\` as the folder.
    const std::size_t name = path.find_last_of("\\/") + 1;
    const auto folder = posix::Resolve(path.substr(0, name));
    return folder ? posix::Spellings(*folder, path.substr(name)) : std::nullopt;
}

bool IsFile(std::string_view path) {
    const auto info = Examine(path);
    return info && !info->isFolder;
}

bool IsFolder(std::string_view path) {
    return Examine(path).value_or(Info{}).isFolder;
}

bool IsLink(std::string_view path) {
    const auto hostPath = Resolve(path);
    struct stat status {};
    // `lstat` is needed here: `stat` would describe what the link leads to, and `S_ISLNK` would
    // never hold.
    return hostPath && ::lstat(hostPath->c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool IsReadOnly(std::string_view path) {
    return Examine(path).value_or(Info{}).readOnly;
}

std::time_t ModifiedTime(std::string_view path) {
    return Examine(path).value_or(Info{}).modified;
}

bool SetReadOnly(std::string_view path, bool readOnly) {
    std::optional<ModeChange> change;
    return SetReadOnly(path, readOnly, change);
}

// `change` is emptied before anything can fail, so a caller never sees a value from an earlier
// call. When the attribute is already as wanted, no `chmod` is made, which keeps the file's stamp
// where it was.
bool SetReadOnly(std::string_view path, bool readOnly, std::optional<ModeChange>& change) {
    change.reset();
    const auto hostPath = Resolve(path);
    struct stat status {};
    if (!hostPath || !Check(::stat(hostPath->c_str(), &status))) return false;
    // Windows ignores the attribute on a folder; here it would lock everybody out.
    if (S_ISDIR(status.st_mode) || posix::IsReadOnly(status.st_mode) == readOnly) return true;
    if (!MayChange(FileChange::SetAttributes, *hostPath) ||
        !Check(::chmod(hostPath->c_str(), posix::WithReadOnly(status.st_mode, readOnly)))) {
        return false;
    }
    struct stat changed {};
    // If this second look fails, the mode has still changed: the call returns true and `change`
    // stays empty.
    if (::stat(hostPath->c_str(), &changed) == 0) change = ModeChange{posix::ToInfo(status), posix::ToInfo(changed)};
    return true;
}

bool SetModifiedTime(std::string_view path, std::time_t time) {
    const auto hostPath = Resolve(path);
    if (!hostPath || !MayChange(FileChange::SetAttributes, *hostPath)) return false;
    const std::array<timespec, 2> times{{{time, 0}, {time, 0}}};
    if (Check(::utimensat(AT_FDCWD, hostPath->c_str(), times.data(), 0))) return true;

    // Only its owner may give a file a chosen time. In a shared folder, the others can still put a copy in its place.
    if (errno != EPERM) return false;
    // The file is copied onto its own name. The source stays open while the staged file is filled,
    // and only `Commit` puts the copy, with the chosen time, in its place.
    auto source = File::OpenHostPath(*hostPath, File::Mode::Read);
    auto staged = source ? StagedFile::ForHostPath(*hostPath) : std::nullopt;
    return staged && staged->Content().WriteFrom(*source) && staged->Commit(std::nullopt, time);
}

bool Touch(std::string_view path) {
    return SetModifiedTime(path, Now());
}

std::optional<std::string> Read(std::string_view path) {
    auto file = File::Open(path);
    return file ? file->ReadRest() : std::nullopt;
}

std::optional<std::string> ReadText(std::string_view path) {
    const auto bytes = Read(path);
    return bytes ? std::optional(ToLf(*bytes)) : std::nullopt;
}

bool Write(std::string_view path, std::string_view content) {
    return WriteInMode(path, File::Mode::Create, content);
}

bool WriteText(std::string_view path, std::string_view text) {
    return Write(path, ToCrLf(text));
}

bool Append(std::string_view path, std::string_view content) {
    return WriteInMode(path, File::Mode::Append, content);
}

bool Replace(std::string_view path, std::string_view content) {
    auto staged = StagedFile::For(path);
    return staged && staged->Content().Write(content) && staged->Commit();
}

// `Update` opens the file without emptying it, so the surplus must be cut off afterwards: 10 new
// bytes over 25 old ones leave bytes 10 to 24 until `Truncate`. Only a missing file leads to
// `Create`; a refused one fails the call.
bool Overwrite(std::string_view path, std::string_view content) {
    std::optional<File> file = File::Open(path, File::Mode::Update);
    if (!file && LastError() == Error::NotFound) file = File::Open(path, File::Mode::Create);
    return file && file->Write(content) && file->Truncate(content.size());
}

bool SameContent(std::string_view a, std::string_view b) {
    auto fileA = File::Open(a);
    auto fileB = File::Open(b);
    if (!fileA || !fileB || fileA->Size() != fileB->Size()) return false;

    // One byte more than the file's size lets a small file finish in one pass: 100 bytes read into
    // a buffer of 101 come up short, which marks the end. An empty file gets a buffer of 1 and
    // reads 0.
    std::string chunkA(std::min<std::uint64_t>(fileA->Size() + 1, File::ChunkSize), '\0');
    std::string chunkB = chunkA;
    for (;;) {
        const auto count = fileA->Read(chunkA);
        // Whole buffers are compared even after a short read. That works because both began as
        // zeros and matched after every earlier round, so the bytes behind the count are equal
        // too.
        if (!count || count != fileB->Read(chunkB) || chunkA != chunkB) return false;
        if (*count < chunkA.size()) return true;
    }
}

bool Copy(std::string_view from, std::string_view to, Existing existing) {
    const auto source = Resolve(from);
    const auto target = Resolve(to);
    return source && target && MayOverwrite(*target, existing) && CopyOnHost(*source, *target);
}

namespace {

/// Writes what is left of `source` into `copy`, and adds each piece to `digest` where one is given.
bool CopyContent(File& source, File& copy, ContentDigest* digest) {
    if (!digest) return copy.WriteFrom(source);
    // The buffer starts uninitialised, so only the first `*count` bytes may be used. A file that
    // is an exact multiple of `ChunkSize` takes one more round, which reads 0 bytes and ends the
    // loop.
    const auto chunk = std::make_unique_for_overwrite<char[]>(File::ChunkSize);
    for (;;) {
        const auto count = source.Read({chunk.get(), File::ChunkSize});
        if (!count || !copy.Write({chunk.get(), *count})) return false;
        digest->Add({chunk.get(), *count});
        if (*count < File::ChunkSize) return true;
    }
}

bool CopyToNew(std::string_view from, std::string_view to, Durability durability, ContentDigest* digest) {
    const auto source = Resolve(from);
    const auto target = posix::ResolveMadeUpName(to);
    if (!source || !target) return false;
    auto input = File::OpenHostPath(*source, File::Mode::Read);
    struct stat status {};
    if (!input || !Check(::fstat(input->Descriptor(), &status))) return false;
    auto copy = File::OpenHostPath(*target, File::Mode::CreateNew, DEFFILEMODE | (status.st_mode & ACCESSPERMS));
    // Nothing is removed here, since the name may belong to somebody else's file. From the next
    // step on the file is this call's own, and a failure deletes it.
    if (!copy) return false;

    const std::array<timespec, 2> times{{{0, UTIME_OMIT}, {status.st_mtime, 0}}};
    // The order matters: writing moves the modification time, so it is set after the content, and
    // the sync comes last so that it covers the time as well. The access time is left alone
    // through `UTIME_OMIT`.
    if (CopyContent(*input, *copy, digest) && Check(::futimens(copy->Descriptor(), times.data())) &&
        (durability == Durability::Remakeable || copy->Sync()) && copy->Close()) {
        return true;
    }
    const int error = errno;
    ::unlink(target->c_str());
    return Fail(error);
}

}  // namespace

bool CopyToNew(std::string_view from, std::string_view to, Durability durability) {
    return CopyToNew(from, to, durability, nullptr);
}

// `digest` is assigned only after the copy has succeeded; on failure the caller's string is
// unchanged.
bool CopyToNew(std::string_view from, std::string_view to, Durability durability, std::string& digest) {
    ContentDigest copied;
    if (!CopyToNew(from, to, durability, &copied)) return false;
    digest = copied.Finish();
    return true;
}

bool Move(std::string_view from, std::string_view to, Existing existing) {
    const auto source = Resolve(from);
    const auto target = Resolve(to);
    if (!source || !target) return false;
    // This must come before `MayOverwrite`, which would find the file itself at the target and
    // refuse with `EEXIST`.
    if (*source == *target) return ChangeSpelling(*source, to);
    if (!MayOverwrite(*target, existing)) return false;

    const bool replaces = existing != Existing::Keep && ::access(target->c_str(), F_OK) == 0;
    // What leaves the temporary folder was never synced there, so it is copied as if from another volume.
    if (posix::IsTemporary(*source) && !posix::IsTemporary(*target) && IsFile(from)) {
        return MoveAcrossVolumes(*source, *target, replaces);
    }
    // The source's bytes must be on disk before the rename drops the old target, or a power cut
    // could leave neither content. A move that replaces nothing skips the wait.
    if (replaces && !SyncOnHost(*source)) return false;
    return Rename(*source, *target, replaces) || (errno == EXDEV && MoveAcrossVolumes(*source, *target, replaces));
}

bool Delete(std::string_view path) {
    // `unlink` asks for rights on the folder and not on the file, so the read-only rule has to be
    // kept here. A missing file counts as not read-only, and `ForceDelete` then reports it.
    return IsReadOnly(path) ? Fail(EACCES) : ForceDelete(path);
}

bool ForceDelete(std::string_view path) {
    const auto hostPath = Resolve(path);
    return hostPath && Unlink(*hostPath);
}

// `condition` may run twice, the second time on the file under its scratch name. It should not
// rest on `changed`, which a new name moves. When it does not hold, the call returns false without
// setting an error.
bool ForceDeleteIf(std::string_view path, const std::function<bool(const Info&)>& condition) {
    const auto hostPath = Resolve(path);
    struct stat seen {};
    if (!hostPath || !Check(::lstat(hostPath->c_str(), &seen)) || !condition(posix::ToInfo(seen))) return false;

    // Between the look and the deletion another process may replace the file. A rename takes one file away from the
    // name, whichever it is, and it is deleted only if it meets the condition too; another goes back, unless a third
    // has taken the name by then. Its inode number cannot tell, since a new file may get that of one just deleted.
    NoteScratchIn(posix::ParentOf(*hostPath));
    // The scratch name lies in the same folder, so the rename cannot cross volumes.
    const std::string taken = Concat(posix::ParentOf(*hostPath), "/.orvane", ProcessMark(), posix::RandomName());
    if (!Rename(*hostPath, taken, false)) return false;
    struct stat now {};
    if (::lstat(taken.c_str(), &now) == 0 && condition(posix::ToInfo(now))) return Unlink(taken);
    if (!Rename(taken, *hostPath, false)) ::unlink(taken.c_str());
    return false;
}

}  // namespace orvane::files
