#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

    int descriptor_;
    std::string hostPath_;
};

/// New content for a file, written beside it and put in its place in one step. Dropped unless committed.
class StagedFile {
public:
    /// The target need not exist; its folder must.
    static std::optional<StagedFile> For(std::string_view target);
    /// For the rest of `platform/`. `permissions` are those of a target that does not exist yet.
    static std::optional<StagedFile> ForHostPath(std::string target, unsigned permissions = 0666);
    /// Written in `staged`, which must not exist yet: creating it may be what keeps other writers away. Empty when it
    /// exists. `staged` is named after the target, beside it, as a lock file is.
    static std::optional<StagedFile> At(std::string_view target, std::string_view staged);

    StagedFile(StagedFile&& other) noexcept;
    ~StagedFile();

    File& Content() { return file_; }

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

private:
    /// `staged` is a new name beside the target when empty.
    static std::optional<StagedFile> Beside(std::string target, std::string staged, unsigned permissions);
    StagedFile(File file, std::string staged, std::string target);

    File file_;
    std::string staged_;
    std::string target_;
};

}  // namespace orvane
