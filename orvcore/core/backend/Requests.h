#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "orvcore/projects/ProjectOptions.h"

// The arguments of the operations that have many: `file.CheckIn({.lock = true, .message = "Second draft"})`.
// An empty text means that none is given. A request only refers to its texts, so it should not outlive the call.
namespace orvane {

struct CheckOutRequest {
    /// A number or a symbolic name, or a whole "-r..." or "-d..." option. None: the head of the file's branch.
    std::string_view revision{};
    std::string_view outFile{};          ///< None: the work file.
    bool changeLock = false;             ///< Take or release the lock, as `lock` says.
    bool lock = false;                   ///< Also makes an output file writable.
    std::optional<TimeMode> timeMode{};  ///< None: the project's `coTimeMode`.
    bool unixLineEnds = false;           ///< LF for text, whatever the project says; see `WritesUnixLineEnds`.
    bool expandKeywords = true;
    /// A copy kept only to spare work later, such as a cached head: a disk too full for it loses nothing, and is not
    /// told.
    bool remakeable = false;
};

struct CheckInRequest {
    bool lock = false;  ///< Keep the lock, on the new revision.
    std::string_view message{};
    std::string_view symbolicName{};
    std::string_view revision{};  ///< None: the next one of the file's branch.
    std::string_view state{};     ///< None: the project's normal state.
    bool useFileTime = false;     ///< Date the revision by the work file.
    std::string_view author{};    ///< None: the current user. Only a local repository takes another.
    /// Called once the file has noted what it is about to store, just before the archive changes: a host that keeps
    /// records of its files saves this one's here, and a check-in cut short from then on leaves that note in it
    /// (`RCSFile::Serialize`).
    std::function<void()> beforeStoring{};
};

struct CreateRequest {
    std::string_view description{};  ///< Of the document as a whole.
    std::string_view message{};
    std::string_view symbolicName{};
    std::string_view revision{};  ///< None: the project's initial number.
    bool lock = false;
    bool useFileTime = false;
};

/// What stands before each line of an annotated revision.
struct AnnotateColumns {
    bool author = false;
    bool revision = false;
    bool date = false;
};

}  // namespace orvane
