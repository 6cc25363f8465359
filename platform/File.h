#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Claim.h"
#include "platform/Files.h"

namespace orvane {

/// An open file, for content that is streamed or changed in place. Unbuffered. Failures set `files::LastError`.
class File {
public:
    enum class Mode {
        Read,
        Update,     ///< Read and write an existing file.
        Create,     ///< Create or truncate.
        CreateNew,  ///< Fail if the name exists, in any spelling; exactly one of several racing callers succeeds.
        Append,     ///< Create if missing; every write goes to the end.
    };

    /// A good size for the pieces in which a file is streamed.
    static constexpr std::size_t ChunkSize = 256 * 1024;

    static std::optional<File> Open(std::string_view path, Mode mode = Mode::Read);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    /// Fills the buffer unless the file ends first. Gives the count, which is 0 at the end.
    std::optional<std::size_t> Read(std::span<char> buffer);
    /// All from the position to the end.
    std::optional<std::string> ReadRest();
    /// Writes all of `bytes`, or fails.
    bool Write(std::string_view bytes);
    /// Writes all that is left of `source`.
    bool WriteFrom(File& source);
    bool Seek(std::uint64_t position);
    bool Truncate(std::uint64_t size);
    std::uint64_t Size() const;
    /// Returns once what was written is on disk.
    bool Sync();
    /// Sets the disk to work on what was written, without waiting: a `Sync` that follows, even of another file,
    /// then waits less. Only a hint.
    void StartWriting();
    /// Closes before the destructor would, to learn of a write that failed late.
    bool Close();

    /// Takes the advisory lock on this file, which is held until it is closed or the process ends. It keeps out other
    /// processes and other `File` objects of this one. False when `wait` is false and another holds it.
    bool Lock(bool wait);

    /// For the rest of `platform/`.
    int Descriptor() const { return descriptor_; }
    static std::optional<File> OpenHostPath(std::string hostPath, Mode mode, unsigned permissions = 0666);

private:
    File(int descriptor, std::string hostPath) : descriptor_(descriptor), hostPath_(std::move(hostPath)) {}

    friend class Syncs;
    friend class StagedFile;

    int descriptor_;
    std::string hostPath_;
};

/// `File::Sync` of many files, on helper threads, begun at once: the waits overlap, and each file's is waited for on
/// its own, so that work on the first need not wait for the last. The files must stay open until they are waited for.
class Syncs {
public:
    /// Makes a file on a helper thread, and gives it to be synced; or nothing, with `errno` set, when it cannot.
    using Maker = std::function<File*()>;

    /// Begins. The seam is asked for each file here.
    explicit Syncs(std::vector<File*> files);
    /// Begins with files yet to be made, each made on a helper thread just before its sync, so that making the files
    /// overlaps their syncs and the caller's own work. The seam is asked for each file once it is made.
    explicit Syncs(std::vector<Maker> makers);
    /// Waits for those not waited for.
    ~Syncs();
    Syncs(const Syncs&) = delete;
    Syncs& operator=(const Syncs&) = delete;

    /// Returns once the file at `index` of those given is made and on disk, or its making or sync failed; false then.
    bool Wait(std::size_t index);

private:
    void Start();
    void Work();
    /// Makes the file at `index` where it is still to be made, and syncs it. Gives the outcome.
    int Finish(std::size_t index);

    std::vector<Maker> makers_;
    std::vector<File*> files_;
    /// Of each file: 0 while its sync runs, -1 once it is done, or the error.
    std::vector<int> outcomes_;
    std::size_t next_ = 0;
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<std::jthread> helpers_;
};

/// New content for a file, written beside it and put in its place in one step. Dropped unless committed.
class StagedFile {
public:
    /// The target need not exist; its folder must.
    static std::optional<StagedFile> For(std::string_view target);
    /// For the rest of `platform/`. `permissions` are those of a target that does not exist yet.
    static std::optional<StagedFile> ForHostPath(std::string target, unsigned permissions = 0666);
    /// Written in `staged`, which must not exist yet: creating it may be what keeps other writers away, and it is held
    /// as a `Claim`, so that a writer that ends leaves it to the next at once. Empty when another holds it (`holder`,
    /// where given, says who). `staged` is named after the target, beside it, as a lock file is.
    static std::optional<StagedFile> At(std::string_view target, std::string_view staged,
                                        ClaimHolder* holder = nullptr);
    /// Written in `folder`, which exists, for a target whose own folder may not exist yet: it is made before the
    /// commit. Both lie on one file system, or the commit fails. The content has no name until it is committed, so
    /// that the folder never lists it and a killed process leaves nothing; it holds a descriptor until then. Where
    /// the file system cannot do that, or many such files are open already, it gets a scratch name that carries this
    /// process, as `IsScratchOfEndedProcess` reads it.
    static std::optional<StagedFile> InFolder(std::string_view target, std::string_view folder);
    /// The paths of `InFolder` looked up ahead, for content to be made on another thread without looking them up
    /// there, where that would wait for this thread's lookups.
    struct Place {
        std::string target;
        std::string folder;
    };
    static std::optional<Place> PlaceInFolder(std::string_view target, std::string_view folder);
    static std::optional<StagedFile> InFolder(Place place);

    StagedFile(StagedFile&& other) noexcept;
    ~StagedFile();

    File& Content() { return file_; }
    /// Ends the writing. Named content is closed now, to learn of a write that failed late and to hold no descriptor;
    /// content without a name stays open, as it must until its commit, which closes it.
    bool EndWriting();

    /// Syncs, then renames over the target, even a read-only one. An existing target keeps its mode; `readOnly` and
    /// `modified`, where given, are in force from the moment the new content appears. `Remakeable` content is not
    /// synced: after a power cut the target may hold the old content, none, or a part of the new.
    bool Commit(std::optional<bool> readOnly = std::nullopt, std::optional<std::time_t> modified = std::nullopt,
                files::Durability durability = files::Durability::Synced);
    /// The time that the kernel gave the content written so far; 0 when it cannot be read.
    std::time_t WrittenAt() const;
    /// Renames without the sync, for content that can be made again: after a power cut the target may hold the old
    /// content, none, or a part of the new.
    bool CommitWithoutSync();
    /// The same where the target does not exist; false, having changed nothing, where it does, or where the file
    /// system can name the content only in ways that might replace it.
    bool CommitAsNew();

    /// Gives the content its mode and time ahead of `Commit`, so that a sync takes them along.
    void Settle(std::optional<bool> readOnly, std::optional<std::time_t> modified = std::nullopt);
    /// Gives the content a second name, `holder`, which must not exist. Taking that name keeps other writers away, as
    /// creating it would, and it is held as a `Claim` is. False when another holds it.
    bool HoldAs(std::string_view holder);
    /// Renames the holder over the target, without a sync: for content synced already. The scratch name goes.
    bool CommitHeld();

private:
    /// `staged` is a new name in `folder` when empty, or beside the target when that is empty too.
    static std::optional<StagedFile> Beside(std::string target, std::string staged, unsigned permissions,
                                            std::string_view folder = {});
    /// Content without a name in `folder`; nothing where the file system or the count of open files does not allow it.
    /// `named` is set where it is to be named instead; failures otherwise set `files::LastError`.
    static std::optional<StagedFile> Unnamed(const std::string& target, const std::string& folder, bool& named);
    StagedFile(File file, std::string staged, std::string target);

    /// Gives unnamed content a scratch name in its folder, for the commits that rename it.
    bool Name();
    /// Closes the content, and gives back its place among the unnamed files that may be open.
    bool Close();
    /// Lets go of the claimed name once the content has taken the target's place under it.
    void Unclaim();

    File file_;
    std::string staged_;
    std::string target_;
    std::string holder_;
    /// The folder of content that has no name yet; empty once it has one.
    std::string unnamedIn_;
    /// Whether the descriptor counts among those that unnamed content holds.
    bool holdsUnnamed_ = false;
    /// The hold on a staged name or a holder that keeps other writers away, until the content has taken the target's
    /// place or is dropped.
    std::optional<Claim> claim_;
};

}  // namespace orvane
