#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvane::rcs {

/// The file that a writer holds beside an archive, named as the stock program names it: ",a.txt," for "a.txt,v", and
/// with an empty suffix "a.tx_" for "a.txt".
std::string LockFileName(std::string_view archive, std::string_view suffix);

/// Keeps other writers away from an archive for as long as it lives.
class LockFile {
public:
    /// Empty when another writer holds the archive or its folder cannot be written.
    static std::optional<LockFile> TryAcquire(std::string_view archive, std::string_view suffix);

    LockFile(LockFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    ~LockFile();

private:
    explicit LockFile(std::string path) : path_(std::move(path)) {}

    std::string path_;
};

/// The library's quick lock overwrites blank lines in an archive's list of locks, and the stock program drops those
/// lines whenever it writes. This puts them back. When it cannot, the archive stays as it is, which costs only speed.
void RestoreLockSlots(std::string_view archive, std::string_view suffix);

}  // namespace orvane::rcs
